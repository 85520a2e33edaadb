/*
 * Writes whole files, replacing old content; the span overload forwards to the string_view one.
 */
#include "TestFiles.h"

#include <fstream>
#include <system_error>

namespace quillmere::test {

bool writeFile(const std::filesystem::path &path, std::string_view bytes)
{
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the state
    // returned below.
    file.close();
    return static_cast<bool>(file);
}

bool writeFile(const std::filesystem::path &path, std::span<const std::byte> bytes)
{
    return writeFile(path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

} // namespace quillmere::test
