/*
 * Fills both directions of the row mapping in one pass, so that each later lookup is a single
 * index.
 */
#include "fontlist/ShownRows.h"

namespace quillmere {

ShownRows::ShownRows(std::vector<int> rows, int catalogueCount)
    : m_shownRow(std::size_t(catalogueCount > 0 ? catalogueCount : 0), -1)
{
    m_rows.reserve(rows.size());
    for (const int row : rows) {
        if (row < 0 || row >= catalogueCount || (!m_rows.empty() && row <= m_rows.back()))
            continue;
        // The size before the push is the place row takes: rows 2 and 5 get 0 and 1.
        m_shownRow[std::size_t(row)] = int(m_rows.size());
        m_rows.push_back(row);
    }
}

} // namespace quillmere
