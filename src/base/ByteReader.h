#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quillmere {

// The one way binary input is read. A cursor over bytes that never reads
// past its data: every read that would overrun returns nothing, leaves the
// cursor where it was and sets a sticky overrun flag, so a caller can read a
// run of fields and check once. Offsets are computed in 64 bits, so an offset
// near 2^32 cannot wrap to a valid-looking one.
class ByteReader
{
public:
    explicit ByteReader(std::span<const std::byte> data) : m_data(data) {}

    [[nodiscard]] std::size_t size() const { return m_data.size(); }
    [[nodiscard]] std::size_t pos() const { return m_pos; }
    [[nodiscard]] std::size_t remaining() const { return m_data.size() - m_pos; }
    [[nodiscard]] bool overrun() const { return m_overrun; }

    bool seek(std::uint64_t offset);
    bool skip(std::uint64_t count);

    // Big-endian (font files).
    std::optional<std::uint8_t> u8();
    std::optional<std::uint16_t> u16();
    std::optional<std::uint32_t> u32();

    // Little-endian (the settings record).
    std::optional<std::uint16_t> u16le();
    std::optional<std::uint32_t> u32le();
    std::optional<std::int16_t> i16le();
    std::optional<std::int32_t> i32le();

    // The next count bytes, or nothing when fewer remain.
    std::optional<std::span<const std::byte>> bytes(std::uint64_t count);

    // A sub-range by absolute offset, clipped to the data: the part that lies
    // inside (possibly empty). Does not move the cursor.
    [[nodiscard]] std::span<const std::byte> clippedSlice(std::uint64_t offset, std::uint64_t length) const;

private:
    std::optional<std::span<const std::byte>> take(std::uint64_t count);

    std::span<const std::byte> m_data;
    std::size_t m_pos = 0;
    bool m_overrun = false;
};

} // namespace quillmere
