#pragma once

// Builds small but complete TrueType fonts (glyf outlines) in memory, so each
// test carries exactly the naming records its case needs. Standard library
// only: the std-only libraries' tests and the fuzzer's seed writer use it too.

#include "TestFiles.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmere::test {

using FontBytes = std::vector<std::byte>;

// One naming record; bytes are stored in the string storage exactly as given.
struct NameRecord
{
    uint16_t platformId = 3;
    uint16_t encodingId = 1;
    uint16_t languageId = 0x0409;
    uint16_t nameId = 0;
    std::string bytes;
};

namespace NameId {
inline constexpr uint16_t Copyright = 0;
inline constexpr uint16_t Family = 1;
inline constexpr uint16_t Subfamily = 2;
inline constexpr uint16_t UniqueId = 3;
inline constexpr uint16_t FullName = 4;
inline constexpr uint16_t Version = 5;
inline constexpr uint16_t PostScriptName = 6;
inline constexpr uint16_t TypographicFamily = 16;
inline constexpr uint16_t TypographicSubfamily = 17;
} // namespace NameId

class SfntBuilder
{
public:
    SfntBuilder();

    // A font with the usual English records: family (1), subfamily (2),
    // full name (4, "family subfamily" or just family for "Regular") and
    // PostScript name (6). Weight and italic follow the subfamily's words.
    [[nodiscard]] static SfntBuilder withFamily(std::string_view family,
                                                std::string_view subfamily = "Regular");

    // English (United States) Windows record, text stored as UTF-16BE.
    // Encoding 1, or 0 when the font has a symbol cmap (as symbol fonts do).
    SfntBuilder &addName(uint16_t nameId, std::string_view utf8);
    // Any record, bytes as given. Records keep the order in which they are added.
    SfntBuilder &addRawName(NameRecord record)
    {
        m_names.push_back({std::move(record), false});
        return *this;
    }
    // Version 1 appends one language-tag record ("en-US"); languageId 0x8000
    // refers to it.
    SfntBuilder &setNameTableVersion(uint16_t version) { m_nameVersion = version; return *this; }

    // The characters that get a glyph (BMP only; default printable ASCII 32..126).
    // Glyph 0 is .notdef; then one glyph per character in code order: a filled
    // box from x 50 to advance - 50 and y 0 to the glyph height (em 1000,
    // ascender 800, descender -200); spaces (U+0020, U+00A0) are empty.
    // Advances are 400 + (code % 5) * 50, or 600 for all when monospaced.
    SfntBuilder &setCharacters(std::string_view utf8);
    // cmap (3,0) with codes at U+F000 + byte instead of (3,1) Unicode;
    // characters above U+00FF then get no glyph.
    SfntBuilder &setSymbolCmap(bool symbol) { m_symbol = symbol; return *this; }
    // With a symbol cmap: the bytes themselves as its codes (0x20..0xFF), as
    // some legacy symbol fonts have them, instead of U+F000 + byte.
    SfntBuilder &setSymbolCodesAsBytes(bool bytes) { m_symbolBytes = bytes; return *this; }
    // Equal advances and post.isFixedPitch; otherwise advances vary by code.
    SfntBuilder &setMonospace(bool monospace) { m_monospace = monospace; return *this; }
    // Top of every box glyph in font units (em 1000); lets rendered fonts differ.
    SfntBuilder &setGlyphHeight(int16_t height) { m_glyphHeight = height; return *this; }
    // Depth of every box glyph below the baseline in font units (default 0:
    // the boxes stand on the baseline); deeper than the descender (200) for
    // a face that draws below its line.
    SfntBuilder &setGlyphDepth(int16_t depth) { m_glyphDepth = depth; return *this; }
    // OS/2 usWeightClass (400 regular, 700 bold) and the italic bits of
    // OS/2 fsSelection and head.macStyle.
    SfntBuilder &setWeight(uint16_t weightClass) { m_weight = weightClass; return *this; }
    SfntBuilder &setItalic(bool italic) { m_italic = italic; return *this; }
    // OS/2 fsType (default 0, installable) and achVendID (default "QLMR";
    // cut or padded with spaces to four bytes); head.fontRevision as 16.16
    // (default 1.0).
    SfntBuilder &setFsType(uint16_t fsType) { m_fsType = fsType; return *this; }
    SfntBuilder &setVendor(std::string vendor) { m_vendor = std::move(vendor); return *this; }
    SfntBuilder &setFontRevision(uint32_t fixed) { m_fontRevision = fixed; return *this; }

    // Hostile-file knobs. The name table's directory record goes last
    // instead of in tag order; numTables in the header becomes a lie; a
    // table's directory offset is replaced (relative to the font's start);
    // a generated table is replaced by given bytes (or added) or left out
    // (a replaced 'head' is kept byte for byte, checkSumAdjustment included).
    SfntBuilder &setNameTableLast(bool last) { m_nameLast = last; return *this; }
    SfntBuilder &overrideNumTables(uint16_t numTables) { m_numTables = numTables; return *this; }
    SfntBuilder &overrideTableOffset(std::string_view tag, uint32_t offset);
    SfntBuilder &setRawTable(std::string_view tag, std::string bytes);
    SfntBuilder &omitTable(std::string_view tag);

    [[nodiscard]] FontBytes build() const;
    // Only the 'name' table, for tests of the table reader alone.
    [[nodiscard]] std::string nameTable() const;

    // A TrueType collection ('ttcf', version 1 or 2) holding the fonts in
    // order, each with its table offsets re-based to the collection's start.
    [[nodiscard]] static FontBytes buildCollection(const std::vector<SfntBuilder> &fonts,
                                                   uint16_t majorVersion = 1);

    // A collection whose header lists this one font count times, as a
    // hostile file may; with nudge, one listing more points nudge bytes into
    // the font (into its directory's records, for a nudge of 16).
    [[nodiscard]] FontBytes buildListedTimes(uint32_t count, uint32_t nudge = 0) const;

    // The same font as a WOFF 1.0 file with its tables stored uncompressed
    // (allowed when a table would not shrink), so no zlib is needed.
    [[nodiscard]] static FontBytes toWoff(const FontBytes &sfnt);
    // The same font as a WOFF 2.0 file, no table transformed and the brotli
    // stream made of stored meta-blocks, so no brotli library is needed.
    [[nodiscard]] static FontBytes toWoff2(const FontBytes &sfnt);

    // UTF-8 to UTF-16BE bytes; characters beyond the BMP become surrogate pairs.
    [[nodiscard]] static std::string utf16be(std::string_view utf8);

private:
    struct Table
    {
        std::string tag;
        std::string data;
    };
    [[nodiscard]] std::vector<Table> tables() const;
    [[nodiscard]] std::string buildAt(uint32_t base) const;
    [[nodiscard]] std::vector<char32_t> codePoints() const;

    struct PendingName
    {
        NameRecord record;
        bool followsCmap = false; // encodingId decided by the cmap at build time
    };
    std::vector<PendingName> m_names;
    uint16_t m_nameVersion = 0;
    std::u32string m_characters;
    bool m_symbol = false;
    bool m_symbolBytes = false;
    bool m_monospace = false;
    int16_t m_glyphHeight = 700;
    int16_t m_glyphDepth = 0;
    uint16_t m_weight = 400;
    bool m_italic = false;
    uint16_t m_fsType = 0;
    std::string m_vendor = "QLMR";
    uint32_t m_fontRevision = 0x00010000;
    bool m_nameLast = false;
    std::optional<uint16_t> m_numTables;
    std::map<std::string, uint32_t> m_offsets;
    std::map<std::string, std::string> m_rawTables;
    std::vector<std::string> m_omitted;
};

} // namespace quillmere::test
