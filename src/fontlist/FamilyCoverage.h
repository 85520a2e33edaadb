#pragma once

#include "base/CodePointSet.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

class FamilyCatalogue;

// What a family of the Installed list must offer: every character of
// characters, a face that supports language (a fontconfig code; empty: any)
// and, with monospacedOnly, only monospaced faces.
struct FamilyFilter
{
    CodePointSet characters;
    std::string language;
    bool monospacedOnly = false;

    [[nodiscard]] bool empty() const { return characters.empty() && language.empty() && !monospacedOnly; }
};

// The characters every family of one catalogue has glyphs for, row by row:
// a family's coverage is the union of its faces' character sets, its
// languages those of any face, and it is monospaced when every face is. All
// rows' ranges lie in one array, their languages (as numbers into one sorted
// list of codes) in another, so 10,000 families cost their ranges,
// languages and two offsets each. Immutable: a rebuilt catalogue gets a
// coverage of its own.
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
    // The same with each row's languages and spacing.
    [[nodiscard]] static std::shared_ptr<const FamilyCoverage> fromFamilies(std::shared_ptr<const FamilyCatalogue> catalogue,
                                                                            const std::vector<FamilyCharacters> &rows);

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
    // The rows whose family passes every part of filter, in catalogue order.
    [[nodiscard]] std::vector<int> rowsMatching(const FamilyFilter &filter) const;
    // Whether a face of row's family supports language ("zh" is served by
    // "zh-cn"), and whether every face is monospaced.
    [[nodiscard]] bool supports(int row, std::string_view language) const;
    [[nodiscard]] bool isMonospaced(int row) const;
    // The memory the coverage holds, in bytes.
    [[nodiscard]] std::size_t bytes() const;

private:
    std::shared_ptr<const FamilyCatalogue> m_catalogue;
    std::vector<std::uint32_t> m_offsets{0}; // row i: m_ranges[m_offsets[i] .. m_offsets[i + 1])
    std::vector<CodePointSet::Range> m_ranges;
    std::vector<std::string> m_languageCodes; // every code of any row, sorted, once
    std::vector<std::uint32_t> m_languageOffsets{0}; // row i: m_languages[.. i .. i + 1)
    std::vector<std::uint16_t> m_languages; // indices into m_languageCodes, sorted per row
    std::vector<bool> m_monospaced;
};

} // namespace quillmere
