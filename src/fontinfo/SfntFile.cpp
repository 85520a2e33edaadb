#include "fontinfo/SfntFile.h"

#include <algorithm>

namespace quillmere::SfntFile {

bool isCollection(SourceWindow &window)
{
    sfnt::CollectionHeader header;
    return window.read(0, header) >= sizeof(sfnt::Tag) && header.ttcTag.is("ttcf");
}

std::uint32_t faceCount(SourceWindow &window)
{
    sfnt::CollectionHeader header;
    if (window.read(0, header) < sizeof(sfnt::Tag) || !header.ttcTag.is("ttcf"))
        return 1;
    const std::uint64_t listed = header.numFonts.value();
    const std::uint64_t inside = window.size() > sizeof header ? (window.size() - sizeof header) / 4 : 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>({listed, inside, kMaxFaces}));
}

std::optional<std::uint64_t> faceOffset(SourceWindow &window, std::uint32_t faceIndex)
{
    if (!isCollection(window))
        return faceIndex == 0 ? std::optional<std::uint64_t>(0) : std::nullopt;
    if (faceIndex >= faceCount(window))
        return std::nullopt;
    sfnt::BE32 offset;
    if (window.read(sizeof(sfnt::CollectionHeader) + 4 * std::uint64_t(faceIndex), offset) < sizeof offset)
        return std::nullopt;
    return offset.value();
}

std::optional<TableLocation> findTable(SourceWindow &window, std::uint32_t faceIndex, std::string_view tag)
{
    const auto base = faceOffset(window, faceIndex);
    if (!base)
        return std::nullopt;
    sfnt::OffsetTable header;
    if (window.read(*base, header) < offsetof(sfnt::OffsetTable, searchRange))
        return std::nullopt;
    // Only a font starts so: any other file's bytes could pass for a table
    // directory that happens to hold the tag looked for.
    const std::uint32_t version = header.sfntVersion.value();
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */
        && version != 0x74797031 /* typ1 */)
        return std::nullopt;
    const std::uint64_t count = header.numTables.value();
    const std::uint64_t first = *base + sizeof header;
    // The whole directory at once (at most 1 MiB); a record cut by the end
    // of the file is used if its offset field is inside.
    const ByteReader directory(window.get(first, count * sizeof(sfnt::TableRecord)));
    for (std::uint64_t i = 0; i < count; ++i) {
        sfnt::TableRecord record;
        const std::size_t inside = sfnt::readLayout(directory, i * sizeof record, record);
        if (inside < offsetof(sfnt::TableRecord, length))
            break;
        if (record.tableTag.is(tag))
            return TableLocation{record.offset.value(), record.length.value()};
    }
    return std::nullopt;
}

} // namespace quillmere::SfntFile
