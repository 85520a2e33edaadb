#pragma once

#include <vector>

namespace quillmere {

// Some rows of the catalogue, in its order: the families the Installed list
// shows while the character filter is on. Maps the list's rows to the
// catalogue's rows and back; AllIndex stays a catalogue row throughout.
class ShownRows
{
public:
    // rows: catalogue rows in ascending order; any row outside the
    // catalogue, or out of order, is left out.
    ShownRows(std::vector<int> rows, int catalogueCount);

    [[nodiscard]] int count() const { return int(m_rows.size()); }
    [[nodiscard]] int catalogueCount() const { return int(m_shownRow.size()); }
    [[nodiscard]] const std::vector<int> &rows() const { return m_rows; }
    // The catalogue row of a row of the list, or -1.
    [[nodiscard]] int catalogueRow(int shownRow) const
    {
        return shownRow >= 0 && shownRow < count() ? m_rows[std::size_t(shownRow)] : -1;
    }
    // The list's row of a catalogue row, or -1 when it is not shown.
    [[nodiscard]] int shownRow(int catalogueRow) const
    {
        return catalogueRow >= 0 && catalogueRow < catalogueCount() ? m_shownRow[std::size_t(catalogueRow)] : -1;
    }
    [[nodiscard]] bool contains(int catalogueRow) const { return shownRow(catalogueRow) >= 0; }

private:
    std::vector<int> m_rows;
    std::vector<int> m_shownRow; // by catalogue row; -1 when not shown
};

} // namespace quillmere
