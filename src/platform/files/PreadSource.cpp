/*
 * Opens a regular file and serves reads at chosen offsets. The static open is the way to get a
 * source: it checks the file through the descriptor it has just opened, then hands that descriptor
 * to the object, whose destructor closes it. The size is taken once, at opening. readAt returns
 * how many bytes it got, which may be fewer than asked for, and a failed read leaves its reason
 * for error().
 */
#include "platform/files/PreadSource.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillmere {

namespace {

std::string systemReason(int error)
{
    return std::strerror(error);
}

} // namespace

#ifndef _WIN32

OpenResult PreadSource::open(const std::string &path)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {nullptr, {path, systemReason(errno)}};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // close() may change errno, so the reason is saved first.
        const int error = errno;
        ::close(fd);
        return {nullptr, {path, systemReason(error)}};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        // A folder can be opened read-only, so it is refused here by its type, with the system's
        // own text for EISDIR.
        return {nullptr, {path, S_ISDIR(info.st_mode) ? systemReason(EISDIR) : std::string("Not a regular file")}};
    }
    // The constructor is private, out of make_unique's reach. From here on the object owns fd.
    return {std::unique_ptr<RandomAccessSource>(new PreadSource(fd, static_cast<std::uint64_t>(info.st_size))), {}};
}

PreadSource::~PreadSource()
{
    ::close(m_fd);
}

std::size_t PreadSource::readAt(std::uint64_t offset, std::span<std::byte> out)
{
    std::size_t done = 0;
    // An offset at or past the size reads nothing. With a size of 100, offset 90 and room for 20
    // bytes, pread gives 10 and the loop ends without another call.
    while (done < out.size() && offset + done < m_size) {
        // pread takes its own offset and leaves the descriptor's position alone, so one read does
        // not disturb another.
        const ssize_t n = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break; // the file shrank since it was opened
        } else if (errno != EINTR) {
            // The first reason is kept, and later reads do not clear it. Bytes read before the
            // error are still counted.
            if (m_error.empty())
                m_error = systemReason(errno);
            break;
        }
    }
    return done;
}

#else // Windows: the same contract over the C runtime's descriptors.

OpenResult PreadSource::open(const std::string &path)
{
    // Without _O_BINARY the C runtime would translate line ends and alter the font's bytes.
    const int fd = ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return {nullptr, {path, systemReason(errno)}};
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        ::_close(fd);
        return {nullptr, {path, "Not a regular file"}};
    }
    return {std::unique_ptr<RandomAccessSource>(new PreadSource(fd, static_cast<std::uint64_t>(info.st_size))), {}};
}

PreadSource::~PreadSource()
{
    ::_close(m_fd);
}

std::size_t PreadSource::readAt(std::uint64_t offset, std::span<std::byte> out)
{
    // The descriptor's single position is moved before reading, so calls on the same source must
    // not overlap.
    if (::_lseeki64(m_fd, static_cast<long long>(offset), SEEK_SET) < 0)
        return 0;
    std::size_t done = 0;
    while (done < out.size()) {
        const int n = ::_read(m_fd, out.data() + done, static_cast<unsigned>(out.size() - done));
        if (n <= 0) {
            if (n < 0 && m_error.empty())
                m_error = systemReason(errno);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

#endif

} // namespace quillmere
