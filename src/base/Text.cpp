/*
 * Text helpers that share no state: decimal formatting, cutting UTF-8 to a byte limit, and UTF-16
 * conversion. utf16beToUtf8 builds code units from byte pairs, joins surrogates and passes each
 * code point to appendUtf8.
 */
#include "base/Text.h"

namespace quillmere {

std::string MakeItAString(std::int32_t value)
{
    return std::to_string(value);
}

std::string_view cutUtf8(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // text[end] is the first byte left out, in range because the text is longer than maxBytes.
    // Cutting the bytes 61 E2 82 AC at 3 steps back from AC over 82 to E2 and keeps only 61.
    std::size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the
    // sequence that the cut would split, and drop that sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

namespace {

// Utf8.h declares a function of the same name and signature in this namespace; including it here
// would make the calls below ambiguous.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::string utf16beToUtf8(std::span<const std::byte> bytes)
{
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> char32_t {
        return (char32_t(std::to_integer<unsigned>(bytes[2 * i])) << 8)
               | std::to_integer<unsigned>(bytes[2 * i + 1]);
    };
    std::string out;
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
            const char32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // Only this one unit is replaced; whatever follows an unpaired high half is read afresh.
        if (c >= 0xD800 && c <= 0xDFFF)
            out.push_back('?');
        else
            appendUtf8(out, c);
    }
    return out;
}

} // namespace quillmere
