#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRawFont>
#include <QString>

class QPainter;

namespace quillmere {

// Text drawn in a face given by its bytes (a font file opened, not
// installed). The face is never looked up by its family name, so an
// installed family of the same name can never be drawn in its place, and
// no font is added to Qt's database. A character the face lacks shows as
// its .notdef glyph: no other font stands in.

// The face at pixelSize, from a font file's bytes (one face: see extractFace).
[[nodiscard]] QRawFont rawFaceFromBytes(const QByteArray &faceBytes, qreal pixelSize);

// Draws text on one line with its baseline starting at origin, in the
// painter's pen colour. Returns the advance drawn.
qreal drawRawText(QPainter &painter, const QRawFont &face, QPointF origin, const QString &text);

// The text drawn on paper, sized to it (for tests and previews).
[[nodiscard]] QImage rawTextImage(const QRawFont &face, const QString &text, QColor ink = Qt::black,
                                  QColor paper = Qt::white);

} // namespace quillmere
