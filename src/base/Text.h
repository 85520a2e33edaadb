#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmere {

// Decimal text of a 32-bit value, "-" for negatives, no grouping.
[[nodiscard]] std::string MakeItAString(std::int32_t value);

// The longest prefix of text of at most maxBytes bytes that does not end in
// the middle of a UTF-8 sequence.
[[nodiscard]] std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);

} // namespace quillmere
