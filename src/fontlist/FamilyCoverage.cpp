/*
 * Holds which characters and languages each catalogue row has and whether it is monospaced, and
 * finds the rows that meet a filter. Reported families enter through build, which merges them by
 * row; fromFamilies then has fromRows lay out the characters and adds languages and monospaced
 * flags itself. Ranges and language IDs lie in flat arrays, where a row's part runs from its own
 * offset to the next row's. Queries only read these arrays, so rows must keep the catalogue's
 * order throughout.
 */
#include "fontlist/FamilyCoverage.h"

#include "fontlist/FamilyCatalogue.h"
#include "unicode/LanguageNames.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <unordered_map>

namespace quillmere {

// Several entries may name the same family, and their characters and languages are then united in
// one row. Entries that match no row are skipped, and a null catalogue gives a coverage without
// rows.
std::shared_ptr<const FamilyCoverage> FamilyCoverage::build(std::shared_ptr<const FamilyCatalogue> catalogue,
                                                            const std::vector<FamilyCharacters> &families,
                                                            const std::string &defaultFamily)
{
    const int count = catalogue ? catalogue->count() : 0;
    // Names are looked up byte for byte first and by case folding second. The catalogue lists
    // names that differ only in case once, so a family reported as "DEJAVU SANS" must still find
    // the row "DejaVu Sans".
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

    std::vector<FamilyCharacters> rows(static_cast<std::size_t>(count));
    // Tells a row that no family has reached yet from one that has. The first family sets the
    // monospaced flag and later ones can only clear it: true followed by false gives false.
    std::vector<bool> named(static_cast<std::size_t>(count));
    for (const FamilyCharacters &family : families) {
        const int row = rowOf(family.family);
        if (row < 0)
            continue;
        FamilyCharacters &into = rows[std::size_t(row)];
        into.characters.unite(family.characters);
        into.languages.insert(into.languages.end(), family.languages.begin(), family.languages.end());
        // Monospaced while every face named so far is.
        into.monospaced = (named[std::size_t(row)] ? into.monospaced : true) && family.monospaced;
        named[std::size_t(row)] = true;
    }
    // "Default" is drawn in the default family, and has what it has.
    const int defaultRow = count > 0 ? catalogue->indexOf(FamilyCatalogue::DefaultFamily) : -1;
    if (const int drawnIn = defaultFamily.empty() ? -1 : rowOf(defaultFamily); defaultRow >= 0 && drawnIn >= 0) {
        // A copy, because both rows can be the same one when the default family is itself
        // "Default", and a vector must not be given a range of its own elements to insert.
        const FamilyCharacters drawn = rows[std::size_t(drawnIn)];
        FamilyCharacters &into = rows[std::size_t(defaultRow)];
        into.characters.unite(drawn.characters);
        into.languages.insert(into.languages.end(), drawn.languages.begin(), drawn.languages.end());
        into.monospaced = (named[std::size_t(defaultRow)] ? into.monospaced : true) && drawn.monospaced;
    }
    return fromFamilies(std::move(catalogue), rows);
}

// Entry i of families belongs to row i. Rows beyond the end of families get no languages and are
// not monospaced.
std::shared_ptr<const FamilyCoverage> FamilyCoverage::fromFamilies(std::shared_ptr<const FamilyCatalogue> catalogue,
                                                                   const std::vector<FamilyCharacters> &families)
{
    std::vector<CodePointSet> sets;
    sets.reserve(families.size());
    for (const FamilyCharacters &family : families)
        sets.push_back(family.characters);
    // The cast is sound because fromRows creates the object non-const, and nobody else holds it
    // yet.
    auto coverage = std::const_pointer_cast<FamilyCoverage>(fromRows(std::move(catalogue), sets));
    const int count = coverage->count();
    std::vector<std::string> &codes = coverage->m_languageCodes;
    for (const FamilyCharacters &family : families)
        codes.insert(codes.end(), family.languages.begin(), family.languages.end());
    // A code's position in this sorted list without repeats becomes its ID: "en", "de", "en" give
    // de = 0 and en = 1. The order is also what lets lower_bound find a code below.
    std::ranges::sort(codes);
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    // fontconfig knows a few hundred codes; more would be no language codes.
    constexpr std::size_t MostCodes = 65535;
    // IDs are stored in 16 bits. With at most 65535 codes the highest ID is 65534, so the
    // narrowing below loses nothing.
    if (codes.size() > MostCodes)
        codes.resize(MostCodes);
    // Replaces the zeros that fromRows put here. Rows with 2, 0 and 3 languages give the offsets
    // 0, 2, 2, 5, so an empty row has equal neighbours.
    coverage->m_languageOffsets = {0};
    coverage->m_languageOffsets.reserve(std::size_t(count) + 1);
    for (int row = 0; row < count; ++row) {
        if (std::size_t(row) < families.size()) {
            const FamilyCharacters &family = families[std::size_t(row)];
            coverage->m_monospaced[std::size_t(row)] = family.monospaced;
            std::vector<std::uint16_t> ids;
            for (const std::string &code : family.languages) {
                // The equality test matters for codes cut off above: lower_bound gives no match
                // for them, and the row goes without.
                if (const auto it = std::ranges::lower_bound(codes, code); it != codes.end() && *it == code)
                    ids.push_back(std::uint16_t(it - codes.begin()));
            }
            std::ranges::sort(ids);
            // Merged faces often bring the same code, and each is kept once per row.
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            coverage->m_languages.insert(coverage->m_languages.end(), ids.begin(), ids.end());
        }
        coverage->m_languageOffsets.push_back(std::uint32_t(coverage->m_languages.size()));
    }
    return coverage;
}

// Lays the ranges of all rows end to end in catalogue order. Rows that the argument lacks get an
// empty part, and entries beyond the catalogue's count are ignored.
std::shared_ptr<const FamilyCoverage> FamilyCoverage::fromRows(std::shared_ptr<const FamilyCatalogue> catalogue,
                                                               const std::vector<CodePointSet> &rows)
{
    auto coverage = std::make_shared<FamilyCoverage>();
    const int count = catalogue ? catalogue->count() : 0;
    std::size_t total = 0;
    // Counted first so that the ranges are stored with a single allocation.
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
    // No languages, no monospaced faces.
    coverage->m_languageOffsets.assign(std::size_t(count) + 1, 0);
    coverage->m_monospaced.assign(std::size_t(count), false);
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

// Returns, in ascending order, the rows whose characters include all those wanted.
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

// A row must pass every condition the filter sets; an empty language sets none. The flag and the
// language are tested before the characters, so that rows they rule out skip the range comparison.
std::vector<int> FamilyCoverage::rowsMatching(const FamilyFilter &filter) const
{
    // The language's codes are found once: a row then compares numbers.
    std::vector<bool> serving;
    // Indexed by language ID, with one entry for each code in m_languageCodes.
    if (!filter.language.empty()) {
        serving.resize(m_languageCodes.size());
        for (std::size_t i = 0; i < m_languageCodes.size(); ++i)
            serving[i] = languageServes(m_languageCodes[i], filter.language);
    }
    std::vector<int> rows;
    const auto want = filter.characters.ranges();
    const CodePointSet::Range *all = m_ranges.data();
    for (int row = 0, n = count(); row < n; ++row) {
        const std::size_t r = std::size_t(row);
        if (filter.monospacedOnly && !m_monospaced[r])
            continue;
        if (!filter.language.empty()) {
            bool served = false;
            // Stops at the first code that serves the language, as one is enough.
            for (std::uint32_t i = m_languageOffsets[r]; i < m_languageOffsets[r + 1] && !served; ++i)
                served = serving[m_languages[i]];
            if (!served)
                continue;
        }
        if (CodePointSet::containsAll(std::span(all + m_offsets[r], m_offsets[r + 1] - m_offsets[r]), want))
            rows.push_back(row);
    }
    return rows;
}

// Compares the row's codes with the language afresh on each call, which suits a single row;
// rowsMatching prepares a table instead because it visits them all. A row out of range supports
// nothing.
bool FamilyCoverage::supports(int row, std::string_view language) const
{
    if (row < 0 || row >= count() || std::size_t(row) + 1 >= m_languageOffsets.size())
        return false;
    for (std::uint32_t i = m_languageOffsets[std::size_t(row)]; i < m_languageOffsets[std::size_t(row) + 1]; ++i) {
        if (languageServes(m_languageCodes[m_languages[i]], language))
            return true;
    }
    return false;
}

bool FamilyCoverage::isMonospaced(int row) const
{
    return row >= 0 && std::size_t(row) < m_monospaced.size() && m_monospaced[std::size_t(row)];
}

// An estimate of the memory held, taken from capacities rather than sizes because reserved room
// counts too. The flags are reckoned at eight to a byte, as vector<bool> usually packs them. The
// catalogue is shared and its names are not included.
std::size_t FamilyCoverage::bytes() const
{
    std::size_t codes = 0;
    for (const std::string &code : m_languageCodes)
        codes += sizeof(std::string) + code.capacity();
    return sizeof(*this) + m_offsets.capacity() * sizeof(std::uint32_t)
           + m_ranges.capacity() * sizeof(CodePointSet::Range) + codes
           + m_languageOffsets.capacity() * sizeof(std::uint32_t) + m_languages.capacity() * sizeof(std::uint16_t)
           + m_monospaced.capacity() / 8;
}

} // namespace quillmere
