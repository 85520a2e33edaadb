#pragma once

#include <QIcon>
#include <QString>

namespace quillmere {

// A 32 x 32 tool-button picture: the glyph drawn in the UI font, with a
// brighter variant for hot tracking (QIcon::Active).
[[nodiscard]] QIcon glyphIcon(const QString &glyph);

} // namespace quillmere
