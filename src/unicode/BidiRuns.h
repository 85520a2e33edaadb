#pragma once

// A line's runs of one direction by the Unicode bidirectional algorithm
// (ICU), in the order they stand on screen: a shaper shapes each run in its
// own direction and places them left to right, as a text layout would.

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillmere {

struct DirectionRun
{
    std::size_t start = 0;  // in UTF-16 code units
    std::size_t length = 0;
    bool rightToLeft = false;
    bool operator==(const DirectionRun &) const = default;
};

// The paragraph's direction is its first strong character's (left to right
// when it has none). One left-to-right run for an empty text or one ICU
// cannot take.
[[nodiscard]] std::vector<DirectionRun> visualRuns(std::u16string_view text);

} // namespace quillmere
