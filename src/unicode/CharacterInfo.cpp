/*
 * Answers questions about one code point (its block, name, category and UTF-8 bytes) and counts
 * how much of each block a set of code points covers. The block list is read from ICU on first use
 * and then shared; both the single lookup and the coverage count rely on its ascending,
 * non-overlapping order. Property names come from ICU as identifiers and are turned into words,
 * while a code point without a value to show gives an empty string.
 */
#include "unicode/CharacterInfo.h"

#include "base/CharacterQuery.h"
#include "unicode/BlockNames.h"

#include <unicode/uchar.h>
#include <unicode/ucpmap.h>

#include <algorithm>
#include <cstdio>

namespace quillmere {

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;

// An ICU property value's long name in words: "Lowercase_Letter" ->
// "Lowercase Letter", "Greek_And_Coptic" -> "Greek and Coptic".
std::string spaced(const char *name)
{
    std::string text = name ? name : "";
    std::ranges::replace(text, '_', ' ');
    for (const char *word : {" And ", " For ", " Of "}) {
        // The match starts at the space, so at + 1 is the capital; setting bit 0x20 makes it small
        // ('A' 0x41 becomes 'a' 0x61). The spaces around each word keep a first word or a longer
        // one, such as "Format", as it is.
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            text[at + 1] = char(text[at + 1] | 0x20);
    }
    return text;
}

std::vector<UnicodeBlock> readBlocks()
{
    std::vector<UnicodeBlock> blocks;
    UErrorCode status = U_ZERO_ERROR;
    const UCPMap *map = u_getIntPropertyMap(UCHAR_BLOCK, &status);
    if (U_FAILURE(status) || !map)
        return blocks;
    for (UChar32 start = 0; start <= UChar32(LastCodePoint);) {
        uint32_t id = 0;
        // Gives the last code point, inclusive, of the stretch from start that shares one block
        // value. Stretches come in ascending order, which keeps the list sorted.
        const UChar32 end = ucpmap_getRange(map, start, UCPMAP_RANGE_NORMAL, 0, nullptr, nullptr, &id);
        // ICU returns a negative end for a start it cannot take; without this check the loop would
        // not advance.
        if (end < start)
            break;
        if (id != UBLOCK_NO_BLOCK) {
            // ICU names a block by its property identifier ("Latin_1_Supplement");
            // the charts' own name ("Latin-1 Supplement") comes from Unicode's
            // list, and the identifier in words only for a block newer than it.
            const char *chartName = chartBlockName(char32_t(start));
            const std::string name = chartName
                                         ? std::string(chartName)
                                         : spaced(u_getPropertyValueName(UCHAR_BLOCK, int32_t(id), U_LONG_PROPERTY_NAME));
            blocks.push_back({int(id), char32_t(start), char32_t(end), name});
        }
        start = end + 1;
    }
    return blocks;
}

std::string nameOfKind(char32_t code, UCharNameChoice choice)
{
    char buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(code), choice, buffer, sizeof buffer, &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    // A name that fills the buffer exactly has no terminating zero and only raises a warning, so
    // the string is built from the length.
    return std::string(buffer, std::size_t(std::min<int32_t>(length, int32_t(sizeof buffer))));
}

} // namespace

const std::vector<UnicodeBlock> &unicodeBlocks()
{
    // A failed read leaves an empty list for the rest of the run: blockOf then reports one
    // nameless gap, and blockCoverage finds nothing.
    static const std::vector<UnicodeBlock> blocks = readBlocks();
    return blocks;
}

UnicodeBlock blockOf(char32_t code)
{
    const std::vector<UnicodeBlock> &blocks = unicodeBlocks();
    // The first block that does not end before code is the only one that can hold it. For U+10200
    // that is Lycian, which starts at U+10280, so the gap U+10200 to U+1027F is returned.
    const auto it = std::ranges::lower_bound(blocks, code, {}, &UnicodeBlock::last);
    if (it != blocks.end() && it->first <= code)
        return *it;
    // The gap between the block before and the one after.
    const char32_t first = it == blocks.begin() ? 0 : std::prev(it)->last + 1;
    // The maximum keeps a code above U+10FFFF inside the range returned for it.
    const char32_t last = it == blocks.end() ? std::max(code, LastCodePoint) : it->first - 1;
    return {0, first, last, {}};
}

std::vector<BlockCoverage> blockCoverage(const CodePointSet &face)
{
    std::vector<BlockCoverage> covered;
    const std::vector<UnicodeBlock> &blocks = unicodeBlocks();
    const auto ranges = face.ranges();
    // Both lists are sorted: one walk over the two.
    std::size_t r = 0;
    for (const UnicodeBlock &block : blocks) {
        // Ranges that end before this block cannot meet a later one, so r never moves back. A
        // range reaching into the next block stays at r: U+0070 to U+008F counts 16 in Basic Latin
        // and 16 in Latin-1 Supplement.
        while (r < ranges.size() && ranges[r].last < block.first)
            ++r;
        std::size_t count = 0;
        for (std::size_t i = r; i < ranges.size() && ranges[i].first <= block.last; ++i)
            count += std::size_t(std::min(ranges[i].last, block.last) - std::max(ranges[i].first, block.first)) + 1;
        if (count > 0)
            covered.push_back({block, count});
    }
    return covered;
}

std::string characterName(char32_t code)
{
    if (code > LastCodePoint)
        return {};
    std::string name = nameOfKind(code, U_UNICODE_CHAR_NAME);
    // Control characters, among others, have no Unicode name; the extended choice gives a label
    // such as "<control-0009>".
    if (name.empty())
        name = nameOfKind(code, U_EXTENDED_CHAR_NAME);
    return name;
}

std::string categoryName(char32_t code)
{
    if (code > LastCodePoint)
        return {};
    return spaced(u_getPropertyValueName(UCHAR_GENERAL_CATEGORY, u_charType(UChar32(code)), U_LONG_PROPERTY_NAME));
}

std::string utf8Bytes(char32_t code)
{
    // Surrogates are halves of UTF-16 pairs and have no UTF-8 form.
    if (code > LastCodePoint || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    unsigned char bytes[4];
    int count = 0;
    if (code < 0x80) {
        bytes[count++] = static_cast<unsigned char>(code);
    } else if (code < 0x800) {
        bytes[count++] = static_cast<unsigned char>(0xC0 | (code >> 6));
        bytes[count++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // The first byte's high bits tell the sequence's length, and each later byte carries six
        // bits: U+20AC gives E2 82 AC.
        bytes[count++] = static_cast<unsigned char>(0xE0 | (code >> 12));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else {
        bytes[count++] = static_cast<unsigned char>(0xF0 | (code >> 18));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
    std::string text;
    for (int i = 0; i < count; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", unsigned(bytes[i]));
        if (i > 0)
            text.push_back(' ');
        text += hex;
    }
    return text;
}

std::string codeAndName(char32_t code)
{
    const std::string name = characterName(code);
    // Above U+10FFFF the name is empty, and the code stands alone without a trailing space.
    return name.empty() ? codeName(code) : codeName(code) + ' ' + name;
}

} // namespace quillmere
