#pragma once

namespace quillmere::FontCursor {

// The rules that move the current font through its source list (the
// Installed or the Selected list), with row the source's current row and
// count its number of rows.

// Previous font: any row but the first.
[[nodiscard]] constexpr bool previousEnabled(int row)
{
    return row != 0;
}

// Next font: unless row is the last one. An empty list (count 0, row 0)
// leaves it enabled; stepping there does nothing.
[[nodiscard]] constexpr bool nextEnabled(int row, int count)
{
    return count != row + 1;
}

// The current row after the entry at row was deleted and remaining entries
// are left: the row stays, unless it was the last one.
[[nodiscard]] constexpr int rowAfterDelete(int row, int remaining)
{
    return remaining > 0 && row >= remaining ? remaining - 1 : row;
}

} // namespace quillmere::FontCursor
