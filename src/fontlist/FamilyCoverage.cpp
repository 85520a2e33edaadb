#include "fontlist/FamilyCoverage.h"

#include "fontlist/FamilyCatalogue.h"

#include <QHash>
#include <QString>

#include <unordered_map>

namespace quillmere {

std::shared_ptr<const FamilyCoverage> FamilyCoverage::build(std::shared_ptr<const FamilyCatalogue> catalogue,
                                                            const std::vector<FamilyCharacters> &families,
                                                            const std::string &defaultFamily)
{
    const int count = catalogue ? catalogue->count() : 0;
    std::unordered_map<std::string, int> exact;
    QHash<QString, int> folded;
    exact.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row) {
        exact.emplace(catalogue->name(row), row);
        folded.insert(catalogue->displayName(row).toCaseFolded(), row);
    }
    const auto rowOf = [&](const std::string &name) {
        if (const auto it = exact.find(name); it != exact.end())
            return it->second;
        return folded.value(QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded(), -1);
    };

    std::vector<CodePointSet> rows(static_cast<std::size_t>(count));
    for (const FamilyCharacters &family : families) {
        if (const int row = rowOf(family.family); row >= 0)
            rows[std::size_t(row)].unite(family.characters);
    }
    // "Default" is drawn in the default family, and has its characters.
    const int defaultRow = count > 0 ? catalogue->indexOf(FamilyCatalogue::DefaultFamily) : -1;
    if (const int drawnIn = defaultFamily.empty() ? -1 : rowOf(defaultFamily); defaultRow >= 0 && drawnIn >= 0)
        rows[std::size_t(defaultRow)].unite(rows[std::size_t(drawnIn)]);
    return fromRows(std::move(catalogue), rows);
}

std::shared_ptr<const FamilyCoverage> FamilyCoverage::fromRows(std::shared_ptr<const FamilyCatalogue> catalogue,
                                                               const std::vector<CodePointSet> &rows)
{
    auto coverage = std::make_shared<FamilyCoverage>();
    const int count = catalogue ? catalogue->count() : 0;
    std::size_t total = 0;
    for (int row = 0; row < count && std::size_t(row) < rows.size(); ++row)
        total += rows[std::size_t(row)].ranges().size();
    coverage->m_ranges.reserve(total);
    coverage->m_offsets.reserve(std::size_t(count) + 1);
    for (int row = 0; row < count; ++row) {
        if (std::size_t(row) < rows.size()) {
            const auto ranges = rows[std::size_t(row)].ranges();
            coverage->m_ranges.insert(coverage->m_ranges.end(), ranges.begin(), ranges.end());
        }
        coverage->m_offsets.push_back(std::uint32_t(coverage->m_ranges.size()));
    }
    coverage->m_catalogue = std::move(catalogue);
    return coverage;
}

std::span<const CodePointSet::Range> FamilyCoverage::ranges(int row) const
{
    if (row < 0 || row >= count())
        return {};
    const std::uint32_t from = m_offsets[std::size_t(row)];
    return std::span<const CodePointSet::Range>(m_ranges).subspan(from, m_offsets[std::size_t(row) + 1] - from);
}

std::vector<int> FamilyCoverage::rowsWithAll(const CodePointSet &wanted) const
{
    std::vector<int> rows;
    const auto want = wanted.ranges();
    const CodePointSet::Range *all = m_ranges.data();
    for (int row = 0, n = count(); row < n; ++row) {
        const std::uint32_t from = m_offsets[std::size_t(row)];
        const std::uint32_t to = m_offsets[std::size_t(row) + 1];
        if (CodePointSet::containsAll(std::span(all + from, to - from), want))
            rows.push_back(row);
    }
    return rows;
}

std::size_t FamilyCoverage::bytes() const
{
    return sizeof(*this) + m_offsets.capacity() * sizeof(std::uint32_t)
           + m_ranges.capacity() * sizeof(CodePointSet::Range);
}

} // namespace quillmere
