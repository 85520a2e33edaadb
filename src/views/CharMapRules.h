#pragma once

#include "base/Windows1252.h"

#include <QString>

namespace quillmere {

// The character map's rules on plain values: which code is selected, the
// arrow commands, the numbering modes and the texts of the status panel
// and the labels.
namespace CharMapRules {

// The stored CurrentChar as a selection: 32..255, or -1 for none. A value
// outside the map read from a settings file counts as no selection.
[[nodiscard]] int selectedCode(int currentChar);

enum class Arrow { Left, Right, Up, Down };
// The selection after an arrow command: from no selection any arrow
// selects 32; otherwise one code on (left, right) or one row on (up, down),
// never past the map's edges (the value is then unchanged).
[[nodiscard]] int move(int currentChar, Arrow arrow);

// The numbering button's cycle: Off, Character, Decimal, Hexadecimal, Off.
// A mode the menu does not know stays as it is.
[[nodiscard]] int nextNumberMode(int mode);

// The status panel's key hint: " Key: Alt+0" and the code in four digits,
// or a single blank with no selection.
[[nodiscard]] QString altKeyHint(int code);

// A cell's numbering label: the character itself (mode 1), the decimal code
// (2), the upper-case hexadecimal code of at least two digits (3); nothing
// for mode 0 or a mode the menu does not know.
[[nodiscard]] QString numberLabel(int mode, int code, const QString &character);

// The character a code of the map shows: the Windows-1252 character that
// Alt+0nnn types, or for a symbol font (a cmap of platform 3, encoding 0)
// the font's own symbol at U+F000 + code.
[[nodiscard]] QString character(int code, bool symbolFont);
// The character a code of the map shows in a face: a symbol font's glyph at
// U+F000 + code where the face maps it there, else the code itself (legacy
// symbol fonts hold the codes directly); the Windows-1252 character for
// any other face. The cells, the enlarged character and the copy use it.
[[nodiscard]] QString character(int code, const SymbolCodes &face);

} // namespace CharMapRules

} // namespace quillmere
