#pragma once

#include "fontinfo/SfntFile.h"
#include "fontinfo/SourceWindow.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillmere {

// One table of a face, read field by field through the window at offsets
// from the table's start. Its directory record sizes it: a read that would
// leave the table or the file fails and marks the table damaged (sticky), so
// a reader can read a run of fields and check once. A table that does not
// lie wholly inside the file is damaged from the start: its figures could
// be anything.
class TableView
{
public:
    TableView(SourceWindow &window, const TableLocation &location);

    [[nodiscard]] bool damaged() const { return m_damaged; }
    [[nodiscard]] std::uint32_t length() const { return m_location.length; }

    // True when [at, at + bytes) lies inside the table; marks it damaged
    // otherwise. Lets a reader check an array against a count from the file
    // before looping over it.
    bool fits(std::uint64_t at, std::uint64_t bytes);

    std::optional<std::uint16_t> u16(std::uint64_t at);
    std::optional<std::uint32_t> u32(std::uint64_t at);
    std::optional<std::int32_t> fixed(std::uint64_t at); // 16.16, signed
    std::optional<std::string> tag(std::uint64_t at);    // four bytes as they are

private:
    template<typename T>
    bool read(std::uint64_t at, T &out)
    {
        if (!fits(at, sizeof(T)))
            return false;
        if (m_window.read(m_location.offset + at, out) < sizeof(T)) {
            m_damaged = true;
            return false;
        }
        return true;
    }

    SourceWindow &m_window;
    TableLocation m_location;
    bool m_damaged = false;
};

} // namespace quillmere
