#pragma once

#include "base/CodePointSet.h"

#include <string>
#include <string_view>

namespace quillmere {

// What the character filter's text asks for.
//
// The text is read as characters, except that "U+" (or "u+") followed by
// hexadecimal digits is one character given by its code: "U+20AC" is "€".
// The code takes every hexadecimal digit that follows, so a code is
// separated from a following character by a blank or a comma ("U+20AC,a").
// Blanks (space, tab, line breaks) and commas only separate: to ask for one
// of them, write its code (U+0020, U+002C). "U+" followed by anything that
// is not a hexadecimal digit asks for the characters "U" and "+" themselves.
// A code beyond U+10FFFF or a surrogate (U+D800 to U+DFFF, halves of a pair
// that are no characters) makes the whole text an error.
struct CharacterQuery
{
    CodePointSet characters;
    std::string error; // why the text asks for nothing; empty when it is sound

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// text: the filter's text as code points (a lone surrogate stays as it is,
// so that it can be reported).
[[nodiscard]] CharacterQuery parseCharacterQuery(std::u32string_view text);

// "U+20AC": the code as the filter writes it, at least four digits.
[[nodiscard]] std::string codeName(char32_t code);

// The filter's text that asks for one character (UTF-8): the character
// itself, or its code where the character would separate (a blank, a
// comma), could not be seen (a control, a no-break space, a soft hyphen) or
// is a private one (a symbol font's U+F020..U+F0FF).
[[nodiscard]] std::string queryTextOf(char32_t code);

} // namespace quillmere
