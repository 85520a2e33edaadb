#pragma once

#include <QImage>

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

} // namespace quillmere::test
