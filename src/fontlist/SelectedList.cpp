/*
 * Splits the bytes of the list into entries, joins them again, and finds or removes entries in the
 * one vector that holds them.
 */
#include "fontlist/SelectedList.h"

#include <algorithm>

namespace quillmere {

SelectedList SelectedList::parse(std::string_view bytes)
{
    SelectedList list;
    if (const auto eof = bytes.find('\x1a'); eof != std::string_view::npos)
        bytes = bytes.substr(0, eof);
    while (!bytes.empty()) {
        const auto lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        // Without an LF the rest was the last line and nothing may remain: npos + 1 wraps to 0, so
        // substr would return the same bytes for ever.
        bytes = lf == std::string_view::npos ? std::string_view{} : bytes.substr(lf + 1);
        // A CR that ends the input without an LF stays part of the name.
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        list.m_entries.emplace_back(line);
    }
    return list;
}

std::string SelectedList::serialise() const
{
    std::string out;
    for (const auto &entry : m_entries) {
        out += entry;
        out += "\r\n";
    }
    return out;
}

bool SelectedList::IsInSelected(std::string_view name) const
{
    return std::find(m_entries.begin(), m_entries.end(), name) != m_entries.end();
}

void SelectedList::remove(int index)
{
    if (index >= 0 && index < count())
        m_entries.erase(m_entries.begin() + index);
}

} // namespace quillmere
