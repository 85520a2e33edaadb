#pragma once

#include "base/CodePointSet.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// How many code points of a set lie in one Unicode block.
struct BlockCount
{
    std::string name; // ICU's block name with spaces: "Basic Latin", "Cyrillic"
    std::size_t count = 0;
    friend bool operator==(const BlockCount &, const BlockCount &) = default;
};

// Every block that holds code points of characters, largest count first
// (equal counts in block order). Code points outside any block are left out.
[[nodiscard]] std::vector<BlockCount> blockCounts(const CodePointSet &characters);

// The English name of a fontconfig language code: "fr" -> "French",
// "zh-tw" -> "Chinese (Taiwan)"; the code itself when ICU has no name for it.
[[nodiscard]] std::string languageName(std::string_view language);

} // namespace quillmere
