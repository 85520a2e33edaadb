#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace quillmere {

// Paints fill over every pixel that can be reached from seed, stepping
// left, right, up and down, without crossing a pixel of the border colour
// and without leaving clip (nor the image). Nothing is painted when the
// seed lies outside them or is itself of the border colour. Each pixel is
// visited once, whatever colours the area holds (fill may already be
// among them). Works on 32-bit images; coordinates are the image's own
// pixels, not device-independent ones.
void floodFill(QImage &image, QPoint seed, QRgb border, QRgb fill, QRect clip);

} // namespace quillmere
