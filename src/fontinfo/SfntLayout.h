#pragma once

// The sfnt structures the name reader touches, each declared once. Fields
// are big-endian byte arrays, so a struct has no padding and its size is
// its size in the file; readLayout() fills one from a ByteReader.

#include "base/ByteReader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillmere::sfnt {

struct BE16
{
    std::array<std::byte, 2> b;
    [[nodiscard]] constexpr std::uint16_t value() const
    {
        return static_cast<std::uint16_t>((std::to_integer<unsigned>(b[0]) << 8) | std::to_integer<unsigned>(b[1]));
    }
};

struct BE32
{
    std::array<std::byte, 4> b;
    [[nodiscard]] constexpr std::uint32_t value() const
    {
        return (std::uint32_t(std::to_integer<unsigned>(b[0])) << 24)
               | (std::uint32_t(std::to_integer<unsigned>(b[1])) << 16)
               | (std::uint32_t(std::to_integer<unsigned>(b[2])) << 8) | std::to_integer<unsigned>(b[3]);
    }
};

struct Tag
{
    std::array<char, 4> c;
    [[nodiscard]] constexpr bool is(std::string_view tag) const
    {
        return tag.size() == 4 && c[0] == tag[0] && c[1] == tag[1] && c[2] == tag[2] && c[3] == tag[3];
    }
};

// At the start of every font (of every face in a collection).
struct OffsetTable
{
    BE32 sfntVersion;
    BE16 numTables;
    BE16 searchRange;
    BE16 entrySelector;
    BE16 rangeShift;
};

// numTables of these follow the offset table.
struct TableRecord
{
    Tag tableTag;
    BE32 checksum;
    BE32 offset; // from the start of the file, in a collection too
    BE32 length;
};

// At byte 0 of a collection (.ttc, .otc); numFonts offsets (BE32) follow.
struct CollectionHeader
{
    Tag ttcTag; // "ttcf"
    BE16 majorVersion;
    BE16 minorVersion;
    BE32 numFonts;
};

// The naming table's header; count records follow, then (version 1) the
// language-tag records, which are never read.
struct NameHeader
{
    BE16 version;
    BE16 count;
    BE16 storageOffset; // from the table's start
};

struct NameRecord
{
    BE16 platformId;
    BE16 encodingId;
    BE16 languageId;
    BE16 nameId;
    BE16 length;
    BE16 stringOffset; // from the table's start + storageOffset
};

static_assert(sizeof(BE16) == 2 && sizeof(BE32) == 4 && sizeof(Tag) == 4);
static_assert(sizeof(OffsetTable) == 12);
static_assert(sizeof(TableRecord) == 16);
static_assert(sizeof(CollectionHeader) == 12);
static_assert(sizeof(NameHeader) == 6);
static_assert(sizeof(NameRecord) == 12);

// Reads one T at absolute offset: the bytes that lie inside the data, and
// zeros for any part that lies past its end. Returns how many bytes were
// inside, so a caller can tell a whole structure from a cut one.
template<typename T>
std::size_t readLayout(const ByteReader &reader, std::uint64_t offset, T &out)
{
    out = T{};
    const auto part = reader.clippedSlice(offset, sizeof(T));
    if (!part.empty())
        std::memcpy(&out, part.data(), part.size());
    return part.size();
}

} // namespace quillmere::sfnt
