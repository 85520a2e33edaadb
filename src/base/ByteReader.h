#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quillmere {

// The one way binary input is read. A cursor over bytes that never reads
// past its data: a read that would overrun returns nothing, leaves the
// cursor where it was and sets a sticky overrun flag, so a caller can read a
// run of fields and check once. Offsets are computed in 64 bits, so an offset
// near 2^32 cannot wrap to a valid-looking one. Font tables are read as
// declared big-endian layouts through clippedSlice (fontinfo/SfntLayout.h);
// the settings record reads its little-endian fields with the cursor.
class ByteReader
{
public:
    explicit ByteReader(std::span<const std::byte> data) : m_data(data) {}

    [[nodiscard]] std::size_t size() const { return m_data.size(); }
    [[nodiscard]] std::size_t pos() const { return m_pos; }
    [[nodiscard]] std::size_t remaining() const { return m_data.size() - m_pos; }
    [[nodiscard]] bool overrun() const { return m_overrun; }

    bool seek(std::uint64_t offset);

    // Little-endian (the settings record).
    std::optional<std::uint16_t> u16le();
    std::optional<std::uint32_t> u32le();

    // The next count bytes, or nothing when fewer remain.
    std::optional<std::span<const std::byte>> bytes(std::uint64_t count);

    // A sub-range by absolute offset, clipped to the data: the part that lies
    // inside (possibly empty). Does not move the cursor.
    [[nodiscard]] std::span<const std::byte> clippedSlice(std::uint64_t offset, std::uint64_t length) const;

private:
    template<typename T>
    std::optional<T> littleEndian();

    std::span<const std::byte> m_data;
    std::size_t m_pos = 0;
    bool m_overrun = false;
};

} // namespace quillmere
