#pragma once

#include <QByteArray>
#include <QString>

namespace quillmere {

// Qt's application fonts, added and removed only through here. Qt knows
// them by their place in one list and offers no way to make it list its
// fonts again but to change that list; this keeps the places in use, so
// that such a change never takes away a font someone else added (an opened
// file's faces stay drawn, whatever the lists do). Main thread only.
namespace ApplicationFonts {

// Qt's id of the font, or -1 when Qt cannot read it.
[[nodiscard]] int addFromData(const QByteArray &data);
[[nodiscard]] int addFile(const QString &path);
void remove(int id);
// Makes Qt list its fonts again at its next lookup (which empties its font
// cache) while every application font stays. False when Qt's list could
// not be changed without touching one of them.
bool refresh();

} // namespace ApplicationFonts
} // namespace quillmere
