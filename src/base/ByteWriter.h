#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillmere {

// Little-endian stores into a fixed buffer at a declared offset. The caller
// owns the layout; an out-of-range store is a programming error and is
// ignored rather than written past the buffer.
inline void storeLE(std::span<std::byte> buffer, std::size_t offset, std::uint64_t value, std::size_t width)
{
    if (offset > buffer.size() || width > buffer.size() - offset)
        return;
    for (std::size_t i = 0; i < width; ++i)
        buffer[offset + i] = static_cast<std::byte>((value >> (8 * i)) & 0xff);
}

} // namespace quillmere
