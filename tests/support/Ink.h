#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace quillmere::test {

// The height of the ink in pixel rows: the boxes of SfntBuilder's glyphs
// stand on the baseline, as tall as the font's glyph height.
inline int inkHeight(const QImage &image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The ink height of text drawn by family name at pixels, without fallback
// to other families.
inline int familyInk(const QString &family, const QString &text, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoFontMerging);
    QImage image(400, 2 * pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(1, 1.5 * pixels), text);
    painter.end();
    return inkHeight(image);
}

} // namespace quillmere::test
