#pragma once

#include "base/CodePointSet.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// Where "go to" leads: a code point, or why the text names none.
struct GoToTarget
{
    char32_t code = 0;
    std::string error; // empty when code is sound

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Reads what a person types to go to a character, blanks around it aside:
// "U+20AC" or "u+20ac" (a code), "20AC" (two or more hexadecimal digits: a
// code), or one character itself, pasted or typed ("€", "A"; a single
// hexadecimal digit is the character, not a code). A code beyond U+10FFFF,
// a surrogate, anything longer or an empty text is an error that says so.
// The work is bounded by a fixed number of characters, whatever the length.
[[nodiscard]] GoToTarget parseGoTo(std::u32string_view text);

// The Unicode names of one face's characters, for searching by words. The
// names are read from ICU once, when the index is built; a search then
// scans them in memory.
class CharacterNameIndex
{
public:
    CharacterNameIndex() = default;
    explicit CharacterNameIndex(const CodePointSet &face);

    // The characters whose name has every word of words (blanks separate
    // them; case is ignored), each at the start of a word of the name:
    // "arrow" finds "LEFTWARDS ARROW" and "ARROWHEAD", not "NARROW". In code
    // order. No word (only blanks) finds nothing.
    [[nodiscard]] std::vector<char32_t> search(std::string_view words) const;

    [[nodiscard]] std::size_t size() const { return m_codes.size(); }
    // The memory the index holds, in bytes.
    [[nodiscard]] std::size_t bytes() const;

private:
    std::vector<char32_t> m_codes;
    std::vector<std::uint32_t> m_offsets{0}; // name i: m_names[m_offsets[i] .. m_offsets[i + 1])
    std::string m_names;                     // upper case, ASCII
};

} // namespace quillmere
