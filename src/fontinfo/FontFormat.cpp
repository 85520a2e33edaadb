#include "fontinfo/FontFormat.h"

#include "fontinfo/SfntFile.h"
#include "fontinfo/SourceWindow.h"

#include <algorithm>
#include <vector>

namespace quillmere {

namespace {

const std::string kCutShort = "The file is cut short (it ends inside its tables)";

constexpr std::uint32_t tagValue(const char (&tag)[5])
{
    return (std::uint32_t(std::uint8_t(tag[0])) << 24) | (std::uint32_t(std::uint8_t(tag[1])) << 16)
           | (std::uint32_t(std::uint8_t(tag[2])) << 8) | std::uint32_t(std::uint8_t(tag[3]));
}

bool isSfntVersion(std::uint32_t version)
{
    return version == 0x00010000 || version == tagValue("OTTO") || version == tagValue("true");
}

std::uint32_t u32At(SourceWindow &window, std::uint64_t offset)
{
    sfnt::BE32 value;
    return window.read(offset, value) == sizeof value ? value.value() : 0;
}

std::uint16_t u16At(SourceWindow &window, std::uint64_t offset)
{
    sfnt::BE16 value;
    return window.read(offset, value) == sizeof value ? value.value() : 0;
}

// Whether the font whose offset table is at base is whole: a known version,
// at least one table, and every table inside the file. *end is where its
// directory ends.
bool sfntIsWhole(SourceWindow &window, std::uint64_t base, std::uint64_t *end, std::string *problem)
{
    sfnt::OffsetTable header;
    if (window.read(base, header) < sizeof header) {
        *problem = kCutShort;
        return false;
    }
    if (!isSfntVersion(header.sfntVersion.value()) || header.numTables.value() == 0) {
        *problem = "The file is damaged: a font in it has no table directory";
        return false;
    }
    const std::uint64_t count = header.numTables.value();
    const std::uint64_t first = base + sizeof header;
    *end = first + count * sizeof(sfnt::TableRecord);
    if (*end > window.size()) {
        *problem = kCutShort;
        return false;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        sfnt::TableRecord record;
        if (window.read(first + i * sizeof record, record) < sizeof record
            || std::uint64_t(record.offset.value()) + record.length.value() > window.size()) {
            *problem = kCutShort;
            return false;
        }
    }
    return true;
}

FontFileKind sniffSfnt(SourceWindow &window, FontFormat format)
{
    FontFileKind kind{format, 0, 0, {}};
    const std::uint32_t declared = format == FontFormat::Collection ? u32At(window, 8) : 1;
    if (declared == 0) {
        kind.problem = "The collection holds no fonts";
        return kind;
    }
    if (declared > SfntFile::kMaxFaces) {
        kind.problem = "The collection claims more fonts than any font file holds";
        return kind;
    }
    // faceCount() counts only the offsets that lie inside the file.
    if (SfntFile::faceCount(window) < declared) {
        kind.problem = kCutShort;
        return kind;
    }
    // Only the faces shown are checked, each directory once (a face may be
    // listed many times). Directories that overlap without being the same
    // are damage: so every record read lies in bytes of its own, and the
    // work is bounded by the file's size.
    const std::uint32_t shown = std::min(declared, kMaxShownFaces);
    std::vector<std::uint64_t> bases;
    for (std::uint32_t face = 0; face < shown; ++face) {
        const auto base = SfntFile::faceOffset(window, face);
        if (!base) {
            kind.problem = kCutShort;
            return kind;
        }
        bases.push_back(*base);
    }
    std::ranges::sort(bases);
    bases.erase(std::unique(bases.begin(), bases.end()), bases.end());
    std::uint64_t previousEnd = 0;
    for (const std::uint64_t base : bases) {
        if (base < previousEnd) {
            kind.problem = "The file is damaged: the table directories of its fonts overlap";
            return kind;
        }
        if (!sfntIsWhole(window, base, &previousEnd, &kind.problem))
            return kind;
    }
    kind.faceCount = shown;
    kind.declaredFaces = declared;
    return kind;
}

// WOFF 1.0: a 44-byte header whose length field is the file's size, then
// 20-byte table entries (tag, offset, compLength, origLength, checksum).
FontFileKind sniffWoff(SourceWindow &window)
{
    FontFileKind kind{FontFormat::Woff, 0, 0, {}};
    constexpr std::uint64_t header = 44, entry = 20;
    const std::uint64_t count = u16At(window, 12);
    if (window.size() < header + count * entry || u32At(window, 8) > window.size()) {
        kind.problem = kCutShort;
        return kind;
    }
    if (count == 0 || !isSfntVersion(u32At(window, 4))) {
        kind.problem = "The file is damaged: its header names no font tables";
        return kind;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = header + i * entry;
        if (std::uint64_t(u32At(window, at + 4)) + u32At(window, at + 8) > window.size()) {
            kind.problem = kCutShort;
            return kind;
        }
    }
    kind.faceCount = kind.declaredFaces = 1;
    return kind;
}

// WOFF 2.0: the table directory is packed with variable-length numbers and
// the tables are one compressed stream, so only the header's length and
// the collection's font count are checked here; the font engine does the rest.
FontFileKind sniffWoff2(SourceWindow &window)
{
    FontFileKind kind{FontFormat::Woff2, 0, 0, {}};
    constexpr std::uint64_t header = 48;
    if (window.size() < header || u32At(window, 8) > window.size()) {
        kind.problem = kCutShort;
        return kind;
    }
    const std::uint32_t flavor = u32At(window, 4);
    if (!isSfntVersion(flavor) && flavor != tagValue("ttcf")) {
        kind.problem = "The file is damaged: its header names no font";
        return kind;
    }
    kind.faceCount = kind.declaredFaces = 1;
    return kind;
}

} // namespace

FontFileKind sniffFontFile(RandomAccessSource &source)
{
    SourceWindow window(source);
    if (window.size() < 12)
        return {FontFormat::NotAFont, 0, 0, "The file is too short to be a font"};
    const std::uint32_t tag = u32At(window, 0);
    if (isSfntVersion(tag))
        return sniffSfnt(window, FontFormat::Sfnt);
    if (tag == tagValue("ttcf"))
        return sniffSfnt(window, FontFormat::Collection);
    if (tag == tagValue("wOFF"))
        return sniffWoff(window);
    if (tag == tagValue("wOF2"))
        return sniffWoff2(window);
    return {FontFormat::NotAFont, 0, 0, "The file is not a font (not TrueType, OpenType, a collection or WOFF)"};
}

std::string formatName(FontFormat format)
{
    switch (format) {
    case FontFormat::Sfnt:
        return "TrueType or OpenType font";
    case FontFormat::Collection:
        return "font collection";
    case FontFormat::Woff:
        return "WOFF font";
    case FontFormat::Woff2:
        return "WOFF2 font";
    case FontFormat::NotAFont:
        break;
    }
    return "not a font";
}

} // namespace quillmere
