/*
 * Maps codes to grid rows and back by arithmetic, with no stored cell for each character. The
 * constructor notes where each section's header row falls; row lookups search those starts, while
 * code lookups search the sections and turn an index into a row and column. Arrow moves work on a
 * section and an index rather than on rows, so they cannot land on a header.
 */
#include "views/RepertoireGrid.h"

#include <algorithm>

namespace quillmere {

RepertoireGrid::RepertoireGrid(std::vector<Section> sections, int columns)
    : m_sections(std::move(sections))
    , m_columns(std::max(1, columns))
{
    m_headers.reserve(m_sections.size());
    for (const Section &section : m_sections) {
        // The running count is this section's header row. Then one row is added for the header and
        // the cells are rounded up to whole rows: 20 codes in 16 columns take 1 + 35 / 16 = 3
        // rows.
        m_headers.push_back(m_rowCount);
        m_rowCount += 1 + int((section.size() + std::size_t(m_columns) - 1) / std::size_t(m_columns));
    }
}

int RepertoireGrid::sectionOfRow(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return -1;
    // The first header past row belongs to the next section, so the one before it owns the row.
    // With headers at 0 and 3, row 2 gives section 0 and row 3 gives section 1.
    const auto it = std::ranges::upper_bound(m_headers, row);
    return int(it - m_headers.begin()) - 1;
}

bool RepertoireGrid::isHeader(int row) const
{
    const int section = sectionOfRow(row);
    return section >= 0 && m_headers[std::size_t(section)] == row;
}

RepertoireGrid::Cell RepertoireGrid::cellAt(int row, int column) const
{
    const int section = sectionOfRow(row);
    // A header row or a column out of range still reports its section, but no code. Without the
    // column check, a column past the right edge would show a cell of the following row.
    if (section < 0 || column < 0 || column >= m_columns || m_headers[std::size_t(section)] == row)
        return {section, std::nullopt};
    const Section &s = m_sections[std::size_t(section)];
    // The 1 taken off is the header row: with 16 columns and a header at row 3, row 5 column 2 is
    // index (5 - 3 - 1) * 16 + 2 = 18.
    const std::size_t index =
        std::size_t(row - m_headers[std::size_t(section)] - 1) * std::size_t(m_columns) + std::size_t(column);
    if (index >= s.size())
        return {section, std::nullopt};
    return {section, s.at(index)};
}

std::optional<RepertoireGrid::Position> RepertoireGrid::positionOf(char32_t code) const
{
    // Where two sections hold the same code, the first one wins. The binary search needs listed
    // codes to be ascending.
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const Section &s = m_sections[i];
        if (s.codes.empty()) {
            if (code >= s.first && code <= s.last)
                return Position{int(i), std::size_t(code - s.first)};
        } else if (const auto it = std::ranges::lower_bound(s.codes, code); it != s.codes.end() && *it == code) {
            return Position{int(i), std::size_t(it - s.codes.begin())};
        }
    }
    return std::nullopt;
}

std::optional<RepertoireGrid::Place> RepertoireGrid::placeOf(char32_t code) const
{
    const std::optional<Position> p = positionOf(code);
    if (!p)
        return std::nullopt;
    const std::size_t columns = std::size_t(m_columns);
    return Place{m_headers[std::size_t(p->section)] + 1 + int(p->index / columns), int(p->index % columns)};
}

std::optional<char32_t> RepertoireGrid::move(std::optional<char32_t> code, Arrow arrow) const
{
    if (m_sections.empty())
        return std::nullopt;
    const Section &firstSection = m_sections.front();
    const Section &lastSection = m_sections.back();
    const std::optional<Position> from = code ? positionOf(*code) : std::nullopt;
    // With no code, or one outside the grid, End still goes to the last cell and the other arrows
    // go to the first.
    if (!from || arrow == Arrow::Home)
        return arrow == Arrow::End ? lastSection.at(lastSection.size() - 1) : firstSection.at(0);
    if (arrow == Arrow::End)
        return lastSection.at(lastSection.size() - 1);
    const std::size_t section = std::size_t(from->section);
    const Section &here = m_sections[section];
    const std::size_t columns = std::size_t(m_columns);
    const std::size_t column = from->index % columns;
    switch (arrow) {
    case Arrow::Left:
        if (from->index > 0)
            return here.at(from->index - 1);
        return section > 0 ? m_sections[section - 1].at(m_sections[section - 1].size() - 1) : here.at(0);
    case Arrow::Right:
        if (from->index + 1 < here.size())
            return here.at(from->index + 1);
        return section + 1 < m_sections.size() ? m_sections[section + 1].at(0) : here.at(from->index);
    case Arrow::Up: {
        if (from->index >= columns)
            return here.at(from->index - columns);
        if (section == 0)
            return here.at(from->index);
        // The previous section's last row, in the same column where it reaches it.
        const Section &above = m_sections[section - 1];
        // The index that starts the last row: for 20 codes in 16 columns it is 19 / 16 * 16 = 16.
        // From column 10 the target would be 26, so it is cut to 19, the last cell.
        const std::size_t lastRowStart = (above.size() - 1) / columns * columns;
        return above.at(std::min(lastRowStart + column, above.size() - 1));
    }
    case Arrow::Down: {
        // With 20 codes in 16 columns, index 2 goes to 18. Index 10 would reach 26, so it stops at
        // 19 first, and only a further Down leaves the section.
        if (from->index + columns < here.size())
            return here.at(from->index + columns);
        // A shorter last row of this section: its last cell first.
        if (from->index / columns < (here.size() - 1) / columns)
            return here.at(here.size() - 1);
        if (section + 1 == m_sections.size())
            return here.at(from->index);
        const Section &below = m_sections[section + 1];
        return below.at(std::min(column, below.size() - 1));
    }
    default:
        return code;
    }
}

} // namespace quillmere
