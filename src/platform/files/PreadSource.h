#pragma once

#include "base/RandomAccessSource.h"

#include <string>

namespace quillmere {

// A font file read with pread, only the bytes asked for. Opened read-only
// and non-blocking, close-on-exec, and only when it is a regular file: a
// FIFO or a device named "x.ttf" is refused at once instead of blocking.
class PreadSource final : public RandomAccessSource
{
public:
    // The file at path, or why it cannot be read (the system's reason).
    [[nodiscard]] static OpenResult open(const std::string &path);

    ~PreadSource() override;
    PreadSource(const PreadSource &) = delete;
    PreadSource &operator=(const PreadSource &) = delete;

    [[nodiscard]] std::uint64_t size() const override { return m_size; }
    std::size_t readAt(std::uint64_t offset, std::span<std::byte> out) override;
    [[nodiscard]] std::string error() const override { return m_error; }

private:
    PreadSource(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}

    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::string m_error;
};

} // namespace quillmere
