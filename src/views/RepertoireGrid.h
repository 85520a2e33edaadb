#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace quillmere {

// The cells of a face's repertoire as rows of a grid: each section (a
// Unicode block, or the characters of a block that a search found) is a
// header row followed by its cells, columns to a row, in code order. Plain
// geometry: the view maps rows to pixels, and only the rows on screen are
// ever asked for.
class RepertoireGrid
{
public:
    struct Section
    {
        char32_t first = 0; // a whole range first..last, when codes is empty
        char32_t last = 0;
        std::vector<char32_t> codes; // else these, ascending

        [[nodiscard]] std::size_t size() const { return codes.empty() ? std::size_t(last - first) + 1 : codes.size(); }
        [[nodiscard]] char32_t at(std::size_t i) const { return codes.empty() ? first + char32_t(i) : codes[i]; }
    };

    // The code a cell shows; empty on a header row and past a section's end.
    struct Cell
    {
        int section = -1;
        std::optional<char32_t> code;
    };

    enum class Arrow { Left, Right, Up, Down, Home, End };

    RepertoireGrid() = default;
    RepertoireGrid(std::vector<Section> sections, int columns);

    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] int rowCount() const { return m_rowCount; }
    [[nodiscard]] int sectionCount() const { return int(m_sections.size()); }
    [[nodiscard]] const Section &section(int i) const { return m_sections[std::size_t(i)]; }
    // The header row of a section.
    [[nodiscard]] int headerRow(int section) const { return m_headers[std::size_t(section)]; }
    // The section a row belongs to (its header or its cells); -1 outside.
    [[nodiscard]] int sectionOfRow(int row) const;
    [[nodiscard]] bool isHeader(int row) const;
    [[nodiscard]] Cell cellAt(int row, int column) const;
    // Where a code's cell is: row and column; nullopt when no section has it.
    struct Place
    {
        int row;
        int column;
    };
    [[nodiscard]] std::optional<Place> placeOf(char32_t code) const;
    [[nodiscard]] bool contains(char32_t code) const { return placeOf(code).has_value(); }
    // The cell an arrow key leads to from code (the first cell when code is
    // not in the grid); nullopt for an empty grid. Left and Right go through
    // the cells in order, Up and Down keep the column where the next row has
    // it (else its last cell), Home and End go to the first and last cell.
    [[nodiscard]] std::optional<char32_t> move(std::optional<char32_t> code, Arrow arrow) const;

private:
    struct Position
    {
        int section;
        std::size_t index;
    };
    [[nodiscard]] std::optional<Position> positionOf(char32_t code) const;

    std::vector<Section> m_sections;
    std::vector<int> m_headers; // the header row of each section
    int m_columns = 1;
    int m_rowCount = 0;
};

} // namespace quillmere
