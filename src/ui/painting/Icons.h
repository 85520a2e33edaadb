#pragma once

#include <QIcon>
#include <QString>

namespace quillmere {

// The tool-button pictures, 32 x 32, drawn in code with a brighter variant
// for hot tracking (QIcon::Active). A picture is a letter of the UI font
// ("B", "A+") or, for names in braces, a small drawing: {options}, {copy},
// {next}, {previous}, {star}, {shown}, {hidden}, {number}, {clear}, {folder}. Each is
// drawn at the size and pixel ratio shown, when first shown. Drawings never
// ask the font system for a symbol the UI font may lack (which makes Qt
// search every installed font for it).
[[nodiscard]] QIcon glyphIcon(const QString &picture);

// The program's own icon (window, notification area): a quill's nib on a
// navy tile, drawn in code at the usual sizes.
[[nodiscard]] QIcon appIcon();

} // namespace quillmere
