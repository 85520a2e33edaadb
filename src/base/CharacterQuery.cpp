/*
 * Turns the filter's text into a set of code points and, the other way, one code point into text
 * that asks for it. parseCharacterQuery walks the text once, collects codes in typed order and
 * hands them to CodePointSet, which sorts and merges them. The first bad code ends the walk with
 * an error and an empty set. refusal judges codes written as digits, and codeName spells codes
 * both for the messages and for queryTextOf.
 */
#include "base/CharacterQuery.h"

#include <cstdio>

namespace quillmere {

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;
// A message quotes at most this many digits of a code: a pasted run of
// thousands must not make the message as long.
constexpr std::size_t MaxQuotedDigits = 12;

bool isSurrogate(char32_t code)
{
    return code >= 0xD800 && code <= 0xDFFF;
}

bool isSeparator(char32_t code)
{
    return code == U' ' || code == U',' || code == U'\t' || code == U'\n' || code == U'\r' || code == U'\v'
           || code == U'\f';
}

int hexValue(char32_t code)
{
    if (code >= U'0' && code <= U'9')
        return int(code - U'0');
    if (code >= U'A' && code <= U'F')
        return int(code - U'A') + 10;
    if (code >= U'a' && code <= U'f')
        return int(code - U'a') + 10;
    return -1;
}

// The reason a code is no character, or empty.
std::string refusal(char32_t code, std::u32string_view digits)
{
    if (code > LastCodePoint) {
        // The digits are quoted as typed, since the parsed value stops growing once it passes the
        // limit.
        std::string written = "U+";
        for (const char32_t digit : digits.substr(0, MaxQuotedDigits))
            written.push_back(char(digit)); // hexadecimal digits are ASCII
        if (digits.size() > MaxQuotedDigits)
            written += "\u2026"; // an ellipsis: more digits follow
        return written + " is beyond U+10FFFF, the last code point";
    }
    if (isSurrogate(code))
        return codeName(code) + " is half of a surrogate pair, not a character";
    return {};
}

} // namespace

std::string codeName(char32_t code)
{
    char text[16];
    // At most eight digits follow the prefix, so 16 bytes hold any value and its terminator.
    std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
    return text;
}

std::string queryTextOf(char32_t code)
{
    // Surrogates and values past the last code point have no valid UTF-8 form, so they are written
    // as codes too, which the parser then refuses.
    const bool byCode = code <= 0x20 || (code >= 0x7F && code <= 0xA0) || code == 0xAD || code == U','
                        || (code >= 0xE000 && code <= 0xF8FF) || code > LastCodePoint || isSurrogate(code);
    if (byCode)
        return codeName(code);
    std::string text;
    if (code < 0x80) {
        text.push_back(char(code));
    } else if (code < 0x800) {
        text.push_back(char(0xC0 | (code >> 6)));
        text.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        // U+20AC splits into 0010, 000010 and 101100, giving the bytes E2 82 AC.
        text.push_back(char(0xE0 | (code >> 12)));
        text.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(char(0x80 | (code & 0x3F)));
    } else {
        text.push_back(char(0xF0 | (code >> 18)));
        text.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        text.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(char(0x80 | (code & 0x3F)));
    }
    return text;
}

CharacterQuery parseCharacterQuery(std::u32string_view text)
{
    CharacterQuery query;
    std::u32string codes;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        if (isSeparator(c)) {
            ++i;
            continue;
        }
        // The length is tested before text[i + 2] is read, so a "U+" that ends the text falls
        // through as two plain characters.
        const bool code = (c == U'U' || c == U'u') && i + 2 < text.size() && text[i + 1] == U'+'
                          && hexValue(text[i + 2]) >= 0;
        if (!code) {
            // A character as typed. A lone surrogate comes only from broken
            // text (a pasted half pair), and is said so.
            if (c > LastCodePoint || isSurrogate(c)) {
                query.error = c > LastCodePoint ? "the text holds a value beyond U+10FFFF, which is no character"
                                                : "the text holds a lone " + codeName(c)
                                                      + ", half of a surrogate pair, not a character";
                return query;
            }
            codes.push_back(c);
            ++i;
            continue;
        }
        std::size_t end = i + 2;
        char32_t value = 0;
        // The value is multiplied only while it is at most 0x10FFFF, so it peaks at 0x10FFFFF and
        // fits 32 bits. Further digits are still consumed, so that the error can quote them.
        while (end < text.size() && hexValue(text[end]) >= 0) {
            // Past U+10FFFF the value is only kept from overflowing.
            value = value > LastCodePoint ? value : value * 16 + char32_t(hexValue(text[end]));
            ++end;
        }
        if (std::string why = refusal(value, text.substr(i + 2, end - i - 2)); !why.empty()) {
            query.error = std::move(why);
            return query;
        }
        codes.push_back(value);
        i = end;
    }
    // Text of separators alone also arrives here and gives an empty set without an error.
    query.characters = CodePointSet::fromCodes(codes);
    return query;
}

} // namespace quillmere
