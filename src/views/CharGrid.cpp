#include "views/CharGrid.h"

#include <algorithm>

namespace quillmere {

namespace {

// A pixel position is numerator / denominator of the real-valued
// expression, truncated toward zero. Worked in integers, because in
// floating point height / 14 * 7 can come out just below a whole number
// (height 122 puts line 7 at 60.999...) and truncate one pixel short.
int truncated(long long numerator, long long denominator)
{
    return int(numerator / denominator); // C++ division truncates toward zero
}

} // namespace

int CharGrid::verticalLine(int i) const
{
    return truncated(static_cast<long long>(m_width) * i, Columns);
}

int CharGrid::horizontalLine(int i) const
{
    return truncated(static_cast<long long>(m_height) * i, Rows);
}

QPoint CharGrid::textPosition(int code, int textWidth, int textHeight) const
{
    // (w - tw) / 2 + w c over the common denominator 2 * Columns, and the same
    // for rows.
    const long long w = m_width, h = m_height;
    return {truncated(w - static_cast<long long>(Columns) * textWidth + 2 * w * columnOf(code), 2 * Columns),
            truncated(h - static_cast<long long>(Rows) * textHeight + 2 * h * rowOf(code), 2 * Rows)};
}

QPoint CharGrid::seed(int code) const
{
    const long long w = m_width, h = m_height;
    return {truncated(w * columnOf(code) + Columns, Columns), truncated(h * rowOf(code) + Rows, Rows)};
}

QRect CharGrid::cellBox(int code) const
{
    const int c = columnOf(code), r = rowOf(code);
    const int right = c + 1 < Columns ? verticalLine(c + 1) : m_width - 1;
    const int bottom = r + 1 < Rows ? horizontalLine(r + 1) : m_height - 1;
    return QRect(QPoint(verticalLine(c), horizontalLine(r)), QPoint(right, bottom));
}

QPoint CharGrid::labelPosition(int code) const
{
    return {verticalLine(columnOf(code)) + 3, horizontalLine(rowOf(code)) + 1};
}

int CharGrid::hitTest(double x, double y) const
{
    // Every matching cell replaces the one before, so the last one wins:
    // the last column and row whose closed interval holds the point. Cell i
    // holds at when size i / count <= at <= size (i + 1) / count, compared
    // multiplied through by count, so that the map's far edge (size) is not
    // lost to a quotient rounded down.
    auto last = [](double at, int size, int count) {
        const double scaled = at * count;
        if (size <= 0 || !(at >= 0) || scaled > double(size) * count)
            return -1;
        int i = std::min(int(scaled / size), count - 1);
        while (i + 1 < count && double(size) * (i + 1) <= scaled)
            ++i;
        while (i > 0 && double(size) * i > scaled)
            --i;
        return i;
    };
    const int c = last(x, m_width, Columns), r = last(y, m_height, Rows);
    return c < 0 || r < 0 ? -1 : codeAt(c, r);
}

} // namespace quillmere
