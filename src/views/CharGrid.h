#pragma once

#include <QPoint>
#include <QRect>

namespace quillmere {

// The character map's grid: 16 columns by 14 rows holding the codes 32 to
// 255, row by row, over a box of width by height device-independent pixels.
// Cells are width / 16 by height / 14 as real numbers; every pixel position
// is the whole expression truncated toward zero, never rounded.
class CharGrid
{
public:
    static constexpr int Columns = 16;
    static constexpr int Rows = 14;
    static constexpr int FirstCode = 32;
    static constexpr int LastCode = 255;

    CharGrid(int width, int height) : m_width(width), m_height(height) {}

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] double cellWidth() const { return m_width / double(Columns); }
    [[nodiscard]] double cellHeight() const { return m_height / double(Rows); }

    [[nodiscard]] static constexpr int codeAt(int column, int row) { return FirstCode + Columns * row + column; }
    [[nodiscard]] static constexpr int columnOf(int code) { return (code - FirstCode) % Columns; }
    [[nodiscard]] static constexpr int rowOf(int code) { return (code - FirstCode) / Columns; }

    // The silver lines between the cells: vertical line i (1..15) at x,
    // horizontal line i (1..13) at y. There is no frame around the map.
    [[nodiscard]] int verticalLine(int i) const;
    [[nodiscard]] int horizontalLine(int i) const;

    // Where a text box of the given advance and line height goes so that
    // it is centred in the code's cell (its top-left corner).
    [[nodiscard]] QPoint textPosition(int code, int textWidth, int textHeight) const;
    // The flood fill's seed for the selected cell: one pixel inside its
    // top-left corner.
    [[nodiscard]] QPoint seed(int code) const;
    // The cell's pixels: from its left and top grid lines (or the map's
    // edge) to its right and bottom grid lines (or the edge), both included.
    [[nodiscard]] QRect cellBox(int code) const;
    // The numbering label's top-left corner: 3 pixels right of and 1 below
    // the cell's top-left grid corner.
    [[nodiscard]] QPoint labelPosition(int code) const;

    // The code of the cell under a press at (x, y), cell edges included on
    // both sides; a press on an edge takes the cell right of it or below it.
    // -1 when no cell holds the point.
    [[nodiscard]] int hitTest(double x, double y) const;

private:
    int m_width;
    int m_height;
};

} // namespace quillmere
