#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The user's own list of families, in the user's order, as "Selected.cfg"
// holds it. Each entry keeps the bytes it was read as (a file of the Windows
// program may hold Windows-1252 text) and is written back unchanged.
class SelectedList
{
public:
    // Reading accepts more than writing produces: lines end at LF with an
    // optional CR before it, a byte 26 ends the file, the last line may lack
    // its end, an empty line is an entry with an empty name.
    [[nodiscard]] static SelectedList parse(std::string_view bytes);
    // One name a line, every line ending in CR LF; an empty list is 0 bytes.
    [[nodiscard]] std::string serialise() const;

    [[nodiscard]] int count() const { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] const std::string &at(int index) const { return m_entries.at(std::size_t(index)); }
    [[nodiscard]] const std::vector<std::string> &entries() const { return m_entries; }

    // Exact, case-sensitive, byte-for-byte.
    [[nodiscard]] bool IsInSelected(std::string_view name) const;

    void append(std::string name) { m_entries.push_back(std::move(name)); }
    void remove(int index);
    void clear() { m_entries.clear(); }

private:
    std::vector<std::string> m_entries;
};

} // namespace quillmere
