#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

class FamilyCatalogue;
class ShownRows;

// Finding an installed family by the beginning of its name, as the search
// box over the Installed list and the list's own find requests do.
class TypeToFind
{
public:
    // A name matches when it begins with the text, both upper-cased; only a
    // to z are upper-cased, every other byte is compared as it is. An empty
    // text matches nothing.
    [[nodiscard]] static bool matches(std::string_view name, std::string_view text);

    // What the search box lets into its text: the letters A to Z and a to
    // z, the blank, Backspace (8) and DEL (127). Digits, punctuation, other
    // control characters and everything beyond ASCII are refused.
    [[nodiscard]] static bool accepts(char32_t character);
    // A character typed into the Installed list that opens the search box.
    [[nodiscard]] static bool opensSearch(char32_t character);

    enum class Request { ByData, PartialText, ExactText, NearestPoint };

    explicit TypeToFind(std::shared_ptr<const FamilyCatalogue> catalogue);
    [[nodiscard]] const std::shared_ptr<const FamilyCatalogue> &catalogue() const { return m_catalogue; }

    // The Installed list's find request: partial and exact text are both
    // answered by the rule above, from row start to the end of the list
    // (rows before start are not looked at); other kinds find nothing.
    // With shown, only those rows are looked at (the filtered list). The
    // catalogue row, or -1.
    [[nodiscard]] int find(Request request, std::string_view text, int start = 0,
                           const ShownRows *shown = nullptr) const;

private:
    std::shared_ptr<const FamilyCatalogue> m_catalogue;
    // The rows of the names by their first byte, upper-cased, in catalogue
    // order: a search looks only at names that can match.
    std::array<std::vector<int>, 256> m_byFirstByte;
};

} // namespace quillmere
