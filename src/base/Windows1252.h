#pragma once

#include <bitset>
#include <cstdint>

namespace quillmere {

// The character map's codes 32 to 255 are bytes of Windows-1252, the code
// page that Alt+0nnn types on Western Windows, so each cell shows what that
// key combination would type.

// The Unicode code point of a Windows-1252 byte. 0x00-0x7F and 0xA0-0xFF
// are themselves; 0x80-0x9F are the typographic characters of the code
// page, and the five bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) are the C1 controls of the same number.
[[nodiscard]] char32_t windows1252ToUnicode(std::uint8_t byte) noexcept;

// A symbol font (cmap platform 3, encoding 0) keeps its glyphs in the
// private use area at U+F000 + code, so code 32..255 is U+F020..U+F0FF.
[[nodiscard]] char32_t symbolFontToUnicode(std::uint8_t code) noexcept;

// The character a map cell shows for code: the symbol font's own glyph
// for a symbol font, the Windows-1252 character otherwise.
[[nodiscard]] char32_t charMapCharacter(std::uint8_t code, bool symbolFont) noexcept;

// Where a face keeps the glyphs of the codes 0..255. A symbol font keeps
// them at U+F000 + code as a rule, but a legacy one may hold the codes
// themselves in its symbol cmap, and some hold both.
struct SymbolCodes
{
    bool symbol = false;          // a symbol cmap (platform 3, encoding 0)
    std::bitset<256> privateUse;  // the codes the face maps at U+F000 + code

    bool operator==(const SymbolCodes &) const = default;
};

// The character a map cell shows for code in such a face: U+F000 + code
// where the face maps it there, else the code itself; the Windows-1252
// character for a face that is no symbol font.
[[nodiscard]] char32_t charMapCharacter(std::uint8_t code, const SymbolCodes &face) noexcept;

} // namespace quillmere
