#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillmere {

// Decimal text of a 32-bit value, "-" for negatives, no grouping.
[[nodiscard]] std::string MakeItAString(std::int32_t value);

// The longest prefix of text of at most maxBytes bytes that does not end in
// the middle of a UTF-8 sequence.
[[nodiscard]] std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);

// UTF-16 big-endian to UTF-8. Pairs of surrogates join into one character;
// an unpaired surrogate becomes "?". A zero code unit stays a zero
// character. A trailing odd byte is ignored.
[[nodiscard]] std::string utf16beToUtf8(std::span<const std::byte> bytes);

} // namespace quillmere
