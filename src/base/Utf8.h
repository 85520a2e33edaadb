#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere {

// One character of UTF-8 at the start of text.
struct Utf8Char
{
    char32_t code = 0xFFFD;
    std::size_t length = 1; // bytes taken; a bad sequence takes one byte
    bool valid = false;
};

// Shortest form only, no surrogates, nothing above U+10FFFF; text must not
// be empty.
[[nodiscard]] Utf8Char decodeUtf8(std::string_view text) noexcept;

// Appends code (at most U+10FFFF) as UTF-8.
void appendUtf8(std::string &out, char32_t code);

} // namespace quillmere
