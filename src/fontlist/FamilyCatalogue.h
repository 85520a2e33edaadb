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

    // Kept between starts, a catalogue spares the next start its sorting.
    // The key says what it was built from: the collation (its locale, and
    // the Qt it was sorted with) and a digest of the names as reported (or
    // of what stands for them: kind says which), so a font added, removed
    // or renamed gives another key.
    [[nodiscard]] static std::string keyFor(const std::vector<std::string> &names, const QCollator &collator,
                                            std::string_view kind = "names");
    // The catalogue as a text file of lines under that key; empty when a
    // name holds a line break and so cannot be kept.
    [[nodiscard]] std::string serialized(std::string_view key) const;
    // The catalogue text holds when it is such a file, whole, made under
    // key; otherwise null.
    [[nodiscard]] static std::shared_ptr<const FamilyCatalogue> fromKept(std::string_view text,
                                                                         std::string_view key);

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
