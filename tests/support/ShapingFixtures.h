#pragma once

// Faces for the shaping tests, built in code: every layout feature and axis
// does something visible to glyph ids, positions or outlines.
//
//   featureFont()   printable ASCII; GSUB: liga (f i -> '|', f f -> '}'),
//                   smcp (a..z -> A..Z), ss01 named "Single-storey a"
//                   (a -> '@'), tnum (digits -> '#'), salt (a -> '^' or
//                   '~'); GPOS kern (A V -120, T o -80). Scripts DFLT and
//                   latn, latn with a TRK language system of liga and kern only.
//   arabicFont()    beh, teh, meem, lam, alef and their forms at U+E000..;
//                   GSUB arab: init, medi, fina; its URD system has no medi.
//   variableFont()  printable ASCII, fvar with wght 100..400..900, wdth
//                   50..100..200, opsz 8..14..144, slnt -12..0..0 and three
//                   named instances; gvar moves the boxes of a..z only:
//                   wght and wdth widen them (wght also their advance), opsz
//                   raises their tops, slnt shifts their tops right.
//   plainFont()     printable ASCII, no layout tables.

#include "SfntBuilder.h"

#include <cstdint>

namespace quillmere::test {

// The glyph SfntBuilder gives a printable ASCII character in the default set.
[[nodiscard]] constexpr uint16_t asciiGlyph(char c)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(c) - 31);
}

[[nodiscard]] FontBytes featureFont();
[[nodiscard]] FontBytes arabicFont();
[[nodiscard]] FontBytes variableFont();
[[nodiscard]] FontBytes plainFont();

// The variable font with count features of its own (ss01..ss20, cv01..),
// each with one single substitution, for the panel's speed.
[[nodiscard]] FontBytes manyFeaturesFont(int count);

} // namespace quillmere::test
