#include "base/CodePointSet.h"

#include <algorithm>

namespace quillmere {

CodePointSet CodePointSet::fromRanges(std::vector<Range> ranges)
{
    CodePointSet set;
    set.m_ranges = std::move(ranges);
    set.normalise();
    return set;
}

CodePointSet CodePointSet::fromCodes(std::u32string_view codes)
{
    std::vector<Range> ranges;
    ranges.reserve(codes.size());
    for (const char32_t code : codes)
        ranges.push_back({code, code});
    return fromRanges(std::move(ranges));
}

void CodePointSet::addRange(char32_t first, char32_t last)
{
    if (last < first)
        return;
    // Appending in order, as a font's character map is read, needs no sort.
    if (m_ranges.empty() || first > m_ranges.back().last + 1) {
        m_ranges.push_back({first, last});
        return;
    }
    if (first >= m_ranges.back().first) {
        m_ranges.back().last = std::max(m_ranges.back().last, last);
        return;
    }
    m_ranges.push_back({first, last});
    normalise();
}

void CodePointSet::unite(const CodePointSet &other)
{
    if (other.m_ranges.empty())
        return;
    std::vector<Range> merged;
    merged.reserve(m_ranges.size() + other.m_ranges.size());
    std::merge(m_ranges.begin(), m_ranges.end(), other.m_ranges.begin(), other.m_ranges.end(),
               std::back_inserter(merged), [](const Range &a, const Range &b) { return a.first < b.first; });
    m_ranges = std::move(merged);
    normalise();
}

void CodePointSet::normalise()
{
    std::erase_if(m_ranges, [](const Range &r) { return r.last < r.first; });
    if (!std::is_sorted(m_ranges.begin(), m_ranges.end(), [](const Range &a, const Range &b) { return a.first < b.first; }))
        std::sort(m_ranges.begin(), m_ranges.end(), [](const Range &a, const Range &b) { return a.first < b.first; });
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
        // last + 1 cannot overflow: code points end far below char32_t's top,
        // and a range ending at its top swallows everything after it.
        if (out > 0 && (m_ranges[out - 1].last == char32_t(-1) || m_ranges[i].first <= m_ranges[out - 1].last + 1))
            m_ranges[out - 1].last = std::max(m_ranges[out - 1].last, m_ranges[i].last);
        else
            m_ranges[out++] = m_ranges[i];
    }
    m_ranges.resize(out);
}

bool CodePointSet::contains(char32_t code) const
{
    const Range wanted{code, code};
    return containsAll(m_ranges, std::span<const Range>(&wanted, 1));
}

bool CodePointSet::containsAll(const CodePointSet &other) const
{
    return containsAll(m_ranges, other.m_ranges);
}

bool CodePointSet::containsAll(std::span<const Range> ranges, std::span<const Range> wanted)
{
    // Ranges never touch, so a wanted range is covered only by one range
    // that holds it whole: the last one starting at or before it.
    auto from = ranges.begin();
    for (const Range &w : wanted) {
        const auto after = std::upper_bound(from, ranges.end(), w.first,
                                            [](char32_t code, const Range &r) { return code < r.first; });
        if (after == ranges.begin() || std::prev(after)->last < w.last)
            return false;
        from = std::prev(after); // wanted ranges come in order too
    }
    return true;
}

std::size_t CodePointSet::size() const
{
    std::size_t count = 0;
    for (const Range &r : m_ranges)
        count += std::size_t(r.last - r.first) + 1;
    return count;
}

} // namespace quillmere
