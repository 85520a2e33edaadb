/*
 * Reads the fields of one font table through a shared SourceWindow, turning offsets in the table
 * into offsets in the file. Each accessor goes through read, which asks fits first and then checks
 * that every byte arrived.
 */
#include "fontinfo/TableView.h"

namespace quillmere {

TableView::TableView(SourceWindow &window, const TableLocation &location)
    : m_window(window)
    , m_location(location)
    // 64-bit sum: an offset near 2^32 cannot wrap into the file.
    , m_damaged(location.offset + std::uint64_t(location.length) > window.size())
{
}

bool TableView::fits(std::uint64_t at, std::uint64_t bytes)
{
    // Subtracting cannot wrap once at is within the length: in a 20-byte table, 4 bytes at 16 pass
    // and 5 fail.
    if (m_damaged || at > m_location.length || bytes > m_location.length - at) {
        m_damaged = true;
        return false;
    }
    return true;
}

std::optional<std::uint16_t> TableView::u16(std::uint64_t at)
{
    sfnt::BE16 v;
    return read(at, v) ? std::optional<std::uint16_t>(v.value()) : std::nullopt;
}

std::optional<std::uint32_t> TableView::u32(std::uint64_t at)
{
    sfnt::BE32 v;
    return read(at, v) ? std::optional<std::uint32_t>(v.value()) : std::nullopt;
}

std::optional<std::int32_t> TableView::fixed(std::uint64_t at)
{
    const auto v = u32(at);
    return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : std::nullopt;
}

std::optional<std::string> TableView::tag(std::uint64_t at)
{
    sfnt::Tag v;
    return read(at, v) ? std::optional<std::string>(std::in_place, v.c.data(), v.c.size()) : std::nullopt;
}

} // namespace quillmere
