/*
 * Cursor reads all go through bytes(), which makes the one bounds check and moves the position;
 * the integer reads only assemble what it returns. clippedSlice works from absolute offsets and
 * touches neither the position nor the overrun flag.
 */
#include "base/ByteReader.h"

namespace quillmere {

bool ByteReader::seek(std::uint64_t offset)
{
    // An offset equal to the size is accepted and leaves nothing remaining.
    if (offset > m_data.size()) {
        m_overrun = true;
        return false;
    }
    m_pos = static_cast<std::size_t>(offset);
    return true;
}

std::optional<std::span<const std::byte>> ByteReader::bytes(std::uint64_t count)
{
    // Comparing with what remains, instead of adding count to the position, cannot wrap.
    if (count > remaining()) {
        m_overrun = true;
        return std::nullopt;
    }
    auto result = m_data.subspan(m_pos, static_cast<std::size_t>(count));
    m_pos += static_cast<std::size_t>(count);
    return result;
}

template<typename T>
std::optional<T> ByteReader::littleEndian()
{
    const auto b = bytes(sizeof(T));
    if (!b)
        return std::nullopt;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= std::uint64_t(std::to_integer<std::uint8_t>((*b)[i])) << (8 * i);
    return static_cast<T>(v);
}

std::optional<std::uint16_t> ByteReader::u16le()
{
    return littleEndian<std::uint16_t>();
}

std::optional<std::uint32_t> ByteReader::u32le()
{
    return littleEndian<std::uint32_t>();
}

std::span<const std::byte> ByteReader::clippedSlice(std::uint64_t offset, std::uint64_t length) const
{
    if (offset >= m_data.size())
        return {};
    // With 10 bytes, offset 8 and length 5 yield the last 2.
    const std::uint64_t available = m_data.size() - offset;
    return m_data.subspan(static_cast<std::size_t>(offset),
                          static_cast<std::size_t>(length < available ? length : available));
}

} // namespace quillmere
