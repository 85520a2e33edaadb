/*
 * Maps text to glyph indexes one character at a time and places them by the face's own advances,
 * with no shaping step, so there is no kerning, ligature or reordering. The image helper sums the
 * same advances before it draws, so its width matches what is painted.
 */
#include "views/RawFaceText.h"

#include <QGlyphRun>
#include <QPainter>

#include <cmath>

namespace quillmere {

QRawFont rawFaceFromBytes(const QByteArray &faceBytes, qreal pixelSize)
{
    // Full hinting is what the lists' own samples get from fontconfig on most desktops.
    return QRawFont(faceBytes, pixelSize, QFont::PreferDefaultHinting);
}

qreal drawRawText(QPainter &painter, const QRawFont &face, QPointF origin, const QString &text)
{
    if (!face.isValid() || text.isEmpty())
        return 0;
    const QList<quint32> glyphs = face.glyphIndexesForString(text);
    const QList<QPointF> advances = face.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    // Each glyph takes the pen's place before its own advance is added: from x 10 with advances 5
    // and 7, the glyphs stand at 10 and 15 and the result is 12.
    QPointF pen = origin;
    for (const QPointF &advance : advances) {
        positions << pen;
        pen += advance;
    }
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    // The positions already include origin, so the run is drawn at zero; passing origin here would
    // shift the text twice.
    painter.drawGlyphRun(QPointF(0, 0), run);
    return pen.x() - origin.x();
}

QImage rawTextImage(const QRawFont &face, const QString &text, QColor ink, QColor paper)
{
    const QList<QPointF> advances = face.advancesForGlyphIndexes(face.glyphIndexesForString(text));
    qreal width = 0;
    for (const QPointF &advance : advances)
        width += advance.x();
    const int height = int(std::ceil(face.ascent() + face.descent())) + 2;
    QImage image(qMax(1, int(std::ceil(width)) + 2), qMax(1, height), QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    painter.setPen(ink);
    drawRawText(painter, face, QPointF(1, 1 + face.ascent()), text);
    return image;
}

} // namespace quillmere
