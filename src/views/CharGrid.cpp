#include "views/CharGrid.h"

#include <algorithm>

namespace quillmere {

QPoint CharGrid::textPosition(int code, int textWidth, int textHeight) const
{
    const double w = cellWidth(), h = cellHeight();
    return {int((w - textWidth) / 2 + w * columnOf(code)), int((h - textHeight) / 2 + h * rowOf(code))};
}

QPoint CharGrid::seed(int code) const
{
    return {int(cellWidth() * columnOf(code) + 1), int(cellHeight() * rowOf(code) + 1)};
}

QRect CharGrid::cellBox(int code) const
{
    const int c = columnOf(code), r = rowOf(code);
    const int left = int(cellWidth() * c), top = int(cellHeight() * r);
    const int right = c + 1 < Columns ? int(cellWidth() * (c + 1)) : m_width - 1;
    const int bottom = r + 1 < Rows ? int(cellHeight() * (r + 1)) : m_height - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QPoint CharGrid::labelPosition(int code) const
{
    return {int(cellWidth() * columnOf(code)) + 3, int(cellHeight() * rowOf(code)) + 1};
}

int CharGrid::hitTest(double x, double y) const
{
    const double w = cellWidth(), h = cellHeight();
    if (w <= 0 || h <= 0)
        return -1;
    // Every matching cell replaces the one before, so the last one wins:
    // find the last column and row whose closed interval holds the point.
    auto last = [](double at, double size, int count) {
        if (at < 0 || at > size * count)
            return -1;
        int i = std::min(int(at / size), count - 1);
        // Floating-point division may land one short of an exact edge.
        while (i + 1 < count && size * (i + 1) <= at)
            ++i;
        while (i > 0 && size * i > at)
            --i;
        return i;
    };
    const int c = last(x, w, Columns), r = last(y, h, Rows);
    return c < 0 || r < 0 ? -1 : codeAt(c, r);
}

} // namespace quillmere
