/*
 * Finds names by prefix without walking the whole catalogue. The constructor puts each row into a
 * bucket by the first byte of its name; find takes the bucket of the text's first byte and tests
 * its rows with matches. Buckets and matches must both use upper(), or find would miss names that
 * match.
 */
#include "fontlist/TypeToFind.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/ShownRows.h"

#include <algorithm>

namespace quillmere {

namespace {

constexpr unsigned char upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

} // namespace

bool TypeToFind::matches(std::string_view name, std::string_view text)
{
    // The size check also keeps std::equal from reading past the end of name.
    if (text.empty() || name.size() < text.size())
        return false;
    return std::equal(text.begin(), text.end(), name.begin(),
                      [](char a, char b) { return upper(static_cast<unsigned char>(a)) == upper(static_cast<unsigned char>(b)); });
}

bool TypeToFind::accepts(char32_t character)
{
    return opensSearch(character) || character == U' ' || character == 8 || character == 127;
}

bool TypeToFind::opensSearch(char32_t character)
{
    return (character >= U'A' && character <= U'Z') || (character >= U'a' && character <= U'z');
}

TypeToFind::TypeToFind(std::shared_ptr<const FamilyCatalogue> catalogue)
    : m_catalogue(std::move(catalogue))
{
    if (!m_catalogue)
        return;
    for (int row = 0; row < m_catalogue->count(); ++row) {
        const std::string_view name = m_catalogue->nameView(row);
        // front() needs a character, and an empty name could match no text anyway.
        if (!name.empty())
            m_byFirstByte[upper(static_cast<unsigned char>(name.front()))].push_back(row);
    }
}

int TypeToFind::find(Request request, std::string_view text, int start, const ShownRows *shown) const
{
    if ((request != Request::PartialText && request != Request::ExactText) || text.empty() || !m_catalogue)
        return -1;
    const std::vector<int> &rows = m_byFirstByte[upper(static_cast<unsigned char>(text.front()))];
    // The rows were added in ascending order, as the binary search needs: in a bucket of 3, 8 and
    // 12, start 5 begins at 8. A negative start counts as 0.
    for (auto it = std::lower_bound(rows.begin(), rows.end(), std::max(start, 0)); it != rows.end(); ++it) {
        if ((!shown || shown->contains(*it)) && matches(m_catalogue->nameView(*it), text))
            return *it;
    }
    return -1;
}

} // namespace quillmere
