#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace quillmere::test {

// Writes bytes to path (creating missing parent folders); false on any failure.
[[nodiscard]] bool writeFile(const std::filesystem::path &path, std::span<const std::byte> bytes);
[[nodiscard]] bool writeFile(const std::filesystem::path &path, std::string_view bytes);

} // namespace quillmere::test
