#pragma once

#include <string_view>

namespace quillmere {

// The sample text of the lists and the Zoom view, fixed at start-up.
inline constexpr std::string_view SampleText = "AaBbCcDdEeFfGgHhIi 1234567890 .,+-:*?!";

// What the detail tabs show instead of a font while the Selected list is
// the source and has no entries.
inline constexpr char SelectedListEmpty[] = "Selected list is empty.";

} // namespace quillmere
