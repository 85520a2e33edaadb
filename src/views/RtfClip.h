#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <memory>

namespace quillmere {

// The clipboard data for one character of the map, so that it pastes into a
// rich-text editor in the shown face at 14 points, black, and into a plain
// editor as the character alone.
//
// The rich text is an RTF document we write ourselves (no rich-text widget
// in between), offered as "text/rtf", "application/rtf" and "text/richtext",
// the names LibreOffice and AbiWord ask the clipboard for:
//
//   {\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil NAME;}}
//   {\colortbl;\red0\green0\blue0;}\f0\fs28\cf1 CHAR}
//
// (one line, no line break). The document is 7-bit ASCII whatever the name
// and character:
// - Printable ASCII is written as itself, except RTF's '{', '}' and '\',
//   written as \'7b, \'7d, \'5c, and, in the face name, ';' as \'3b so it
//   cannot end the font entry early. Hex escapes, not \{ \} \\: AbiWord
//   drops the latter from font names, while both it and LibreOffice read
//   \'xx exactly.
// - Every other UTF-16 unit is \uN? with N the unit as a signed 16-bit
//   number, as RTF requires; a character outside the BMP is its two
//   surrogates. '?' is the fallback for readers that skip \u.
// There is no \par: the copy is the character alone, and a paragraph mark
// would break the line it is pasted into.

// The RTF document for character in the face family. character is a Unicode
// scalar value (not a surrogate, at most U+10FFFF).
[[nodiscard]] QByteArray characterRtf(const QString &family, char32_t character);

// The rich text under the three RTF names and the character as UTF-8 plain
// text ("text/plain"). Hand it to QClipboard::setMimeData with release().
[[nodiscard]] std::unique_ptr<QMimeData> characterClip(const QString &family, char32_t character);

} // namespace quillmere
