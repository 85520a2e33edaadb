#pragma once

#include "base/CodePointSet.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quillmere {

class FamilyCatalogue;

// The characters every family of one catalogue has glyphs for, row by row:
// a family's coverage is the union of its faces' character sets. All rows'
// ranges lie in one array, so 10,000 families cost their ranges and an
// offset each. Immutable: a rebuilt catalogue gets a coverage of its own.
class FamilyCoverage
{
public:
    // families: character sets by family name, as fontconfig lists its
    // faces (one name may come several times). A name joins the catalogue
    // row of the same name, or else of the same name without regard to
    // case (the catalogue lists such names once). "Default" gets the set of
    // defaultFamily, the family it is drawn in. Rows nobody named have no
    // characters.
    [[nodiscard]] static std::shared_ptr<const FamilyCoverage> build(std::shared_ptr<const FamilyCatalogue> catalogue,
                                                                     const std::vector<FamilyCharacters> &families,
                                                                     const std::string &defaultFamily = {});
    // One set per catalogue row (missing rows have no characters).
    [[nodiscard]] static std::shared_ptr<const FamilyCoverage> fromRows(std::shared_ptr<const FamilyCatalogue> catalogue,
                                                                        const std::vector<CodePointSet> &rows);

    [[nodiscard]] const std::shared_ptr<const FamilyCatalogue> &catalogue() const { return m_catalogue; }
    [[nodiscard]] int count() const { return int(m_offsets.size()) - 1; }
    [[nodiscard]] std::span<const CodePointSet::Range> ranges(int row) const;
    // Whether the family of row has a glyph for every character wanted.
    [[nodiscard]] bool covers(int row, const CodePointSet &wanted) const
    {
        return CodePointSet::containsAll(ranges(row), wanted.ranges());
    }
    // The rows whose family has every character wanted, in catalogue order.
    [[nodiscard]] std::vector<int> rowsWithAll(const CodePointSet &wanted) const;
    // The memory the coverage holds, in bytes.
    [[nodiscard]] std::size_t bytes() const;

private:
    std::shared_ptr<const FamilyCatalogue> m_catalogue;
    std::vector<std::uint32_t> m_offsets{0}; // row i: m_ranges[m_offsets[i] .. m_offsets[i + 1])
    std::vector<CodePointSet::Range> m_ranges;
};

} // namespace quillmere
