#pragma once

#include "base/ByteReader.h"
#include "base/RandomAccessSource.h"
#include "fontinfo/SfntLayout.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quillmere {

// Serves byte ranges of a source from one buffered window and reads again
// only when a range falls outside it, so reading a font's directory, name
// records and strings usually costs two reads. A source already in memory
// is used in place.
class SourceWindow
{
public:
    explicit SourceWindow(RandomAccessSource &source, std::size_t blockSize = 4096);

    [[nodiscard]] std::uint64_t size() const { return m_size; }

    // The part of [offset, offset + length) that lies inside the source:
    // shorter than length, or empty, near or past its end. Valid until the
    // next call.
    [[nodiscard]] std::span<const std::byte> get(std::uint64_t offset, std::uint64_t length);

    // Makes the window cover [offset, offset + length) (up to a bound) unless
    // it already does: the caller knows a table's extent and wants it in one read.
    void prefetch(std::uint64_t offset, std::uint64_t length);

    // One structure at offset: bytes past the end of the source read as 0.
    // Returns how many of its bytes lay inside.
    template<typename T>
    std::size_t read(std::uint64_t offset, T &out)
    {
        const ByteReader reader(get(offset, sizeof(T)));
        return sfnt::readLayout(reader, 0, out);
    }

private:
    [[nodiscard]] bool covers(std::uint64_t offset, std::uint64_t end) const;
    void fill(std::uint64_t offset, std::uint64_t length, std::uint64_t atLeast);

    RandomAccessSource &m_source;
    std::span<const std::byte> m_memory;
    std::uint64_t m_size;
    std::size_t m_blockSize;
    // Not a vector: growing one zero-fills bytes that are about to be read over.
    std::unique_ptr<std::byte[]> m_buffer;
    std::size_t m_capacity = 0;
    std::uint64_t m_start = 0;
    std::size_t m_filled = 0;
};

} // namespace quillmere
