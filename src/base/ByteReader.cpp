#include "base/ByteReader.h"

namespace quillmere {

bool ByteReader::seek(std::uint64_t offset)
{
    if (offset > m_data.size()) {
        m_overrun = true;
        return false;
    }
    m_pos = static_cast<std::size_t>(offset);
    return true;
}

bool ByteReader::skip(std::uint64_t count)
{
    return take(count).has_value();
}

std::optional<std::span<const std::byte>> ByteReader::take(std::uint64_t count)
{
    if (count > remaining()) {
        m_overrun = true;
        return std::nullopt;
    }
    auto result = m_data.subspan(m_pos, static_cast<std::size_t>(count));
    m_pos += static_cast<std::size_t>(count);
    return result;
}

std::optional<std::span<const std::byte>> ByteReader::bytes(std::uint64_t count)
{
    return take(count);
}

std::optional<std::uint8_t> ByteReader::u8()
{
    auto b = take(1);
    if (!b)
        return std::nullopt;
    return std::to_integer<std::uint8_t>((*b)[0]);
}

namespace {
template<typename T, bool BigEndian>
T assemble(std::span<const std::byte> b)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const std::size_t shift = BigEndian ? (b.size() - 1 - i) * 8 : i * 8;
        v |= std::uint64_t(std::to_integer<std::uint8_t>(b[i])) << shift;
    }
    return static_cast<T>(v);
}
} // namespace

std::optional<std::uint16_t> ByteReader::u16()
{
    auto b = take(2);
    return b ? std::optional(assemble<std::uint16_t, true>(*b)) : std::nullopt;
}

std::optional<std::uint32_t> ByteReader::u32()
{
    auto b = take(4);
    return b ? std::optional(assemble<std::uint32_t, true>(*b)) : std::nullopt;
}

std::optional<std::uint16_t> ByteReader::u16le()
{
    auto b = take(2);
    return b ? std::optional(assemble<std::uint16_t, false>(*b)) : std::nullopt;
}

std::optional<std::uint32_t> ByteReader::u32le()
{
    auto b = take(4);
    return b ? std::optional(assemble<std::uint32_t, false>(*b)) : std::nullopt;
}

std::optional<std::int16_t> ByteReader::i16le()
{
    auto v = u16le();
    return v ? std::optional(static_cast<std::int16_t>(*v)) : std::nullopt;
}

std::optional<std::int32_t> ByteReader::i32le()
{
    auto v = u32le();
    return v ? std::optional(static_cast<std::int32_t>(*v)) : std::nullopt;
}

std::span<const std::byte> ByteReader::clippedSlice(std::uint64_t offset, std::uint64_t length) const
{
    if (offset >= m_data.size())
        return {};
    const std::uint64_t available = m_data.size() - offset;
    return m_data.subspan(static_cast<std::size_t>(offset),
                          static_cast<std::size_t>(length < available ? length : available));
}

} // namespace quillmere
