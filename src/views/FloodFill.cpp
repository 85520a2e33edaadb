/*
 * Fills by horizontal runs with its own stack of seeds, so a large area cannot exhaust the call
 * stack. Progress is tracked in visited and not by colour, which lets the area already hold pixels
 * of the fill colour.
 */
#include "views/FloodFill.h"

#include <utility>
#include <vector>

namespace quillmere {

void floodFill(QImage &image, QPoint seed, QRgb border, QRgb fill, QRect clip)
{
    // After this every coordinate inside clip is also inside the image, which the unchecked pixel
    // access below relies on.
    clip = clip.intersected(image.rect());
    if (!clip.contains(seed) || image.depth() != 32)
        return;
    // Alpha is left out of the comparison, so a half-transparent red pixel stops an opaque red
    // border search; fill is written with its alpha.
    const QRgb borderRgb = border & RGB_MASK;
    auto pixels = [&](int y) { return reinterpret_cast<QRgb *>(image.scanLine(y)); };
    auto isBorder = [&](const QRgb *line, int x) { return (line[x] & RGB_MASK) == borderRgb; };
    if (isBorder(pixels(seed.y()), seed.x()))
        return;

    // Scanline fill: a run of fillable pixels is painted whole, and the runs
    // touching it above and below are queued once, by their seeds.
    std::vector<bool> visited(std::size_t(clip.width()) * std::size_t(clip.height()), false);
    // Returns a proxy to the bit, so it can be assigned to. In a clip at (10, 5) of width 20,
    // pixel (12, 6) is bit 1 * 20 + 2 = 22.
    auto seen = [&](int x, int y) {
        return visited[std::size_t(y - clip.top()) * std::size_t(clip.width()) + std::size_t(x - clip.left())];
    };
    std::vector<QPoint> pending{seed};
    while (!pending.empty()) {
        const QPoint at = pending.back();
        pending.pop_back();
        QRgb *line = pixels(at.y());
        // A queued seed may have been painted as part of another run in the meantime.
        if (seen(at.x(), at.y()) || isBorder(line, at.x()))
            continue;
        int left = at.x(), right = at.x();
        while (left > clip.left() && !isBorder(line, left - 1) && !seen(left - 1, at.y()))
            --left;
        while (right < clip.right() && !isBorder(line, right + 1) && !seen(right + 1, at.y()))
            ++right;
        for (int x = left; x <= right; ++x) {
            line[x] = fill;
            seen(x, at.y()) = true;
        }
        for (int y : {at.y() - 1, at.y() + 1}) {
            if (y < clip.top() || y > clip.bottom())
                continue;
            const QRgb *next = pixels(y);
            bool inRun = false;
            // Open pixels at 3, 4 and 6 queue seeds at 3 and 6. Staying within left..right keeps
            // the fill from stepping diagonally.
            for (int x = left; x <= right; ++x) {
                const bool open = !isBorder(next, x) && !seen(x, y);
                if (open && !inRun)
                    pending.emplace_back(x, y);
                inRun = open;
            }
        }
    }
}

} // namespace quillmere
