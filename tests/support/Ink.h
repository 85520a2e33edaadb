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

// text drawn in black by family name at pixels, without fallback to other
// families, on white: the image is lines times pixels tall, its baseline
// baseline times pixels down.
inline QImage familyImage(const QString &family, const QString &text, int pixels, int width = 400,
                          qreal lines = 2, qreal baseline = 1.5)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoFontMerging);
    QImage image(width, qRound(lines * pixels), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(1, baseline * pixels), text);
    painter.end();
    return image;
}

// The ink height of text drawn by family name at pixels.
inline int familyInk(const QString &family, const QString &text, int pixels)
{
    return inkHeight(familyImage(family, text, pixels));
}

} // namespace quillmere::test
