#pragma once

namespace quillmere {

// The name the Unicode charts give the block that starts at first ("Latin-1
// Supplement", "Greek and Coptic"); null where no block of the table
// starts (a block of a newer Unicode version than the table's).
[[nodiscard]] const char *chartBlockName(char32_t first);

} // namespace quillmere
