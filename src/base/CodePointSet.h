#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace quillmere {

// A set of Unicode code points as sorted, disjoint ranges that never touch
// (U+0041..U+0043 and U+0044 are kept as one range U+0041..U+0044): a font's
// character set is a few dozen ranges where a list of its characters would
// hold thousands.
class CodePointSet
{
public:
    struct Range
    {
        char32_t first;
        char32_t last; // inclusive
        friend bool operator==(const Range &, const Range &) = default;
    };

    CodePointSet() = default;
    // Any ranges, in any order, overlapping or not; a range whose last is
    // below its first is ignored.
    [[nodiscard]] static CodePointSet fromRanges(std::vector<Range> ranges);
    [[nodiscard]] static CodePointSet fromCodes(std::u32string_view codes);

    void add(char32_t code) { addRange(code, code); }
    void addRange(char32_t first, char32_t last);
    // This set and other together.
    void unite(const CodePointSet &other);

    [[nodiscard]] bool contains(char32_t code) const;
    // True when every code point of other is in this set; an empty other is
    // contained in any set.
    [[nodiscard]] bool containsAll(const CodePointSet &other) const;
    // The same test over ranges laid out as a set keeps them (sorted,
    // disjoint, not touching): the form a catalogue stores its families in.
    [[nodiscard]] static bool containsAll(std::span<const Range> ranges, std::span<const Range> wanted);

    [[nodiscard]] bool empty() const { return m_ranges.empty(); }
    [[nodiscard]] std::span<const Range> ranges() const { return m_ranges; }
    // The number of code points.
    [[nodiscard]] std::size_t size() const;

    friend bool operator==(const CodePointSet &, const CodePointSet &) = default;

private:
    void normalise();

    std::vector<Range> m_ranges;
};

// The characters one family's faces have glyphs for, together, under the
// family's name (UTF-8) as the catalogue lists it; the languages fontconfig
// says its faces support (codes such as "hu", "zh-cn"; any order, repeats
// allowed), and whether every face is monospaced.
struct FamilyCharacters
{
    std::string family;
    CodePointSet characters;
    std::vector<std::string> languages = {};
    bool monospaced = false;
};

} // namespace quillmere
