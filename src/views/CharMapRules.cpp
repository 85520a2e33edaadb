/*
 * Pure functions from plain numbers to the character map's selection, numbering modes and texts,
 * with no state kept between calls. move passes its input through selectedCode first, so a value
 * outside the map starts the selection afresh instead of being stepped from.
 */
#include "views/CharMapRules.h"

#include "base/Windows1252.h"
#include "views/CharGrid.h"

namespace quillmere::CharMapRules {

int selectedCode(int currentChar)
{
    return currentChar >= CharGrid::FirstCode && currentChar <= CharGrid::LastCode ? currentChar : -1;
}

int move(int currentChar, Arrow arrow)
{
    const int code = selectedCode(currentChar);
    if (code < 0)
        return CharGrid::FirstCode;
    switch (arrow) {
    case Arrow::Left:
        return code > CharGrid::FirstCode ? code - 1 : code;
    case Arrow::Right:
        return code < CharGrid::LastCode ? code + 1 : code;
    case Arrow::Up:
        // The test comes before the step, so a code in the first row stays where it is instead of
        // falling below FirstCode.
        return code >= CharGrid::FirstCode + CharGrid::Columns ? code - CharGrid::Columns : code;
    case Arrow::Down:
        return code <= CharGrid::LastCode - CharGrid::Columns ? code + CharGrid::Columns : code;
    }
    return code;
}

int nextNumberMode(int mode)
{
    // Mode 3 gives (3 + 1) % 4 = 0, back to Off, while an unknown 7 stays 7 instead of wrapping to
    // 0.
    return mode >= 0 && mode <= 3 ? (mode + 1) % 4 : mode;
}

QString altKeyHint(int code)
{
    if (code < 0)
        return QStringLiteral(" ");
    return QStringLiteral(" Key: Alt+") + QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
}

QString numberLabel(int mode, int code, const QString &character)
{
    switch (mode) {
    case 1:
        return character;
    case 2:
        return QString::number(code);
    case 3:
        return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    default:
        return {};
    }
}

QString character(int code, bool symbolFont)
{
    // The cast keeps the low eight bits, so -1 for no selection would come out as 255: rule it out
    // before calling.
    const char32_t unicode = charMapCharacter(std::uint8_t(code), symbolFont);
    return QString::fromUcs4(&unicode, 1);
}

QString character(int code, const SymbolCodes &face)
{
    const char32_t unicode = charMapCharacter(std::uint8_t(code), face);
    return QString::fromUcs4(&unicode, 1);
}

} // namespace quillmere::CharMapRules
