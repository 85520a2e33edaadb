#pragma once

#include "base/CodePointSet.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillmere {

// One Unicode block: a contiguous range of code points as ICU knows it,
// under the name the Unicode charts give it.
struct UnicodeBlock
{
    int id = 0; // ICU's block number; 0 for code points in no block
    char32_t first = 0;
    char32_t last = 0; // inclusive
    std::string name;  // "Latin-1 Supplement"; empty for no block

    [[nodiscard]] std::size_t size() const { return std::size_t(last - first) + 1; }
};

// The blocks a face has characters in, in code order, with how many of
// each block's code points it has ("Cyrillic 256 of 256").
struct BlockCoverage
{
    UnicodeBlock block;
    std::size_t covered = 0;
};

// Every block Unicode defines, in code order (read from ICU once).
[[nodiscard]] const std::vector<UnicodeBlock> &unicodeBlocks();

// The block of a code point; a block of id 0 and an empty name (spanning
// the gap) for a code point in none, and for one beyond U+10FFFF.
[[nodiscard]] UnicodeBlock blockOf(char32_t code);

// The blocks in which face has at least one character, in code order.
// Characters outside every block (unassigned planes) are left out.
[[nodiscard]] std::vector<BlockCoverage> blockCoverage(const CodePointSet &face);

// "LATIN SMALL LETTER E WITH ACUTE". A code point without a name of its
// own gets ICU's label in angle brackets: "<control-0000>",
// "<private use area-E000>", "<unassigned-0378>", "<noncharacter-FFFF>".
[[nodiscard]] std::string characterName(char32_t code);

// The general category in words: "Lowercase Letter", "Unassigned".
[[nodiscard]] std::string categoryName(char32_t code);

// The UTF-8 bytes of a code point in hexadecimal, "C3 A9"; empty for a
// surrogate or a code beyond U+10FFFF (they have no UTF-8 form).
[[nodiscard]] std::string utf8Bytes(char32_t code);

// "U+00E9 LATIN SMALL LETTER E WITH ACUTE": a character as the view shows
// and a screen reader reads it.
[[nodiscard]] std::string codeAndName(char32_t code);

} // namespace quillmere
