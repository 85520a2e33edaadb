#pragma once

#include <string_view>

namespace quillmere {

// The sample text of the lists and the Zoom view, fixed at start-up.
inline constexpr std::string_view SampleText = "AaBbCcDdEeFfGgHhIi 1234567890 .,+-:*?!";

} // namespace quillmere
