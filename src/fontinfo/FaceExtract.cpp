#include "fontinfo/FaceExtract.h"

#include "base/RandomAccessSource.h"
#include "fontinfo/SfntFile.h"
#include "fontinfo/SourceWindow.h"

#include <algorithm>
#include <cstring>

namespace quillmere {

namespace {

void putU32(std::vector<std::byte> &out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + std::size_t(i)] = std::byte(value >> (24 - 8 * i));
}

} // namespace

std::vector<std::byte> extractFace(std::span<const std::byte> file, std::uint32_t faceIndex)
{
    MemorySource source(file);
    SourceWindow window(source);
    if (!SfntFile::isCollection(window))
        return faceIndex == 0 ? std::vector<std::byte>(file.begin(), file.end()) : std::vector<std::byte>();
    const auto base = SfntFile::faceOffset(window, faceIndex);
    sfnt::OffsetTable header;
    if (!base || window.read(*base, header) < sizeof header)
        return {};
    const std::size_t count = header.numTables.value();
    const std::uint64_t first = *base + sizeof header;
    if (count == 0 || first + count * sizeof(sfnt::TableRecord) > file.size())
        return {};

    // The offset table as it is, then the records, then each table 4-aligned.
    std::vector<std::byte> out(file.begin() + std::ptrdiff_t(*base),
                               file.begin() + std::ptrdiff_t(first + count * sizeof(sfnt::TableRecord)));
    for (std::size_t i = 0; i < count; ++i) {
        sfnt::TableRecord record;
        window.read(first + i * sizeof record, record);
        const std::uint64_t offset = record.offset.value();
        const std::uint64_t length = record.length.value();
        if (offset + length > file.size())
            return {};
        putU32(out, sizeof header + i * sizeof record + offsetof(sfnt::TableRecord, offset), std::uint32_t(out.size()));
        out.insert(out.end(), file.begin() + std::ptrdiff_t(offset), file.begin() + std::ptrdiff_t(offset + length));
        out.resize((out.size() + 3) / 4 * 4, std::byte{0});
    }
    return out;
}

} // namespace quillmere
