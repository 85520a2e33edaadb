#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QCollator;

namespace quillmere {

// The installed families as the lists show them: "Default" plus every
// family name the system reports, sorted by the user locale's
// case-insensitive order, with names that compare equal in that order
// listed once. Immutable: a change of the installed fonts builds a new one.
// The names are kept once, as UTF-8 in one block with each one's offset:
// tens of thousands of families cost their bytes and four more each.
class FamilyCatalogue
{
public:
    static constexpr std::string_view DefaultFamily = "Default";

    // names: the family names as reported, in any order, repeats allowed.
    // collator: the comparison to sort and drop repeats with; it is made
    // case-insensitive here.
    [[nodiscard]] static std::shared_ptr<const FamilyCatalogue> build(const std::vector<std::string> &names,
                                                                      QCollator collator);

    [[nodiscard]] int count() const { return static_cast<int>(m_ends.size()); }
    // UTF-8 bytes, as compared with the Selected list; nameView's text
    // lives as long as the catalogue.
    [[nodiscard]] std::string_view nameView(int index) const;
    [[nodiscard]] std::string name(int index) const { return std::string(nameView(index)); }
    // The name as the lists show it.
    [[nodiscard]] QString displayName(int index) const;
    // The row of a name (byte-for-byte), or -1.
    [[nodiscard]] int indexOf(std::string_view name) const;

private:
    void add(std::string_view name);

    std::string m_bytes;                // every name, one after another
    std::vector<std::uint32_t> m_ends;  // where each name ends in m_bytes
};

} // namespace quillmere
