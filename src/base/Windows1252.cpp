/*
 * Maps one-byte codes to Unicode, by table for 0x80 to 0x9F and by value elsewhere. Both
 * charMapCharacter overloads choose between that and the symbol offset: the bool applies the
 * offset to every code, SymbolCodes only where the code's bit is set.
 */
#include "base/Windows1252.h"

#include <array>

namespace quillmere {

namespace {

// 0x80-0x9F; the undefined bytes hold their own number (a C1 control).
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

} // namespace

char32_t windows1252ToUnicode(std::uint8_t byte) noexcept
{
    if (byte >= 0x80 && byte <= 0x9F)
        return HighControls[byte - 0x80];
    return byte;
}

char32_t symbolFontToUnicode(std::uint8_t code) noexcept
{
    return 0xF000 + char32_t(code);
}

char32_t charMapCharacter(std::uint8_t code, bool symbolFont) noexcept
{
    return symbolFont ? symbolFontToUnicode(code) : windows1252ToUnicode(code);
}

char32_t charMapCharacter(std::uint8_t code, const SymbolCodes &face) noexcept
{
    if (!face.symbol)
        return windows1252ToUnicode(code);
    // An 8-bit code is always within the 256 bits, so test cannot throw here.
    return face.privateUse.test(code) ? symbolFontToUnicode(code) : char32_t(code);
}

} // namespace quillmere
