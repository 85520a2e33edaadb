#pragma once

#include <QString>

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
class FamilyCatalogue
{
public:
    static constexpr std::string_view DefaultFamily = "Default";

    // names: the family names as reported, in any order, repeats allowed.
    // collator: the comparison to sort and drop repeats with; it is made
    // case-insensitive here.
    [[nodiscard]] static std::shared_ptr<const FamilyCatalogue> build(const std::vector<std::string> &names,
                                                                      QCollator collator);

    [[nodiscard]] int count() const { return static_cast<int>(m_names.size()); }
    // UTF-8 bytes, as compared with the Selected list.
    [[nodiscard]] const std::string &name(int index) const { return m_names.at(std::size_t(index)); }
    [[nodiscard]] const QString &displayName(int index) const { return m_display.at(std::size_t(index)); }
    // The row of a name (byte-for-byte), or -1.
    [[nodiscard]] int indexOf(std::string_view name) const;

private:
    std::vector<std::string> m_names;
    std::vector<QString> m_display;
};

} // namespace quillmere
