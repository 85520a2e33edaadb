/*
 * Reads a whole file into memory, or gives a reason and leaves the data empty. An empty reason is
 * what counts as success, so a failed check fills it in and the later steps run only while it is
 * empty. The POSIX version works on one descriptor, so type, size and bytes belong to the same
 * file even if the name is given to another one meanwhile; the Windows version goes through
 * QFileInfo and QFile.
 */
#include "platform/files/FontFileLoad.h"

#include "platform/files/LocalPath.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#if defined(_WIN32) && !defined(S_ISDIR)
#define S_ISDIR(mode) (((mode) & _S_IFMT) == _S_IFDIR)
#endif

namespace quillmere {

namespace {

// Turns the st_mode type bits into a sentence for the person. On Windows only a folder is told
// apart from the rest.
QString kindReason(unsigned mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder, not a font file");
#ifndef _WIN32
    if (S_ISFIFO(mode))
        return QStringLiteral("It is a named pipe (FIFO), not a font file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("It is a device, not a font file");
    if (S_ISSOCK(mode))
        return QStringLiteral("It is a socket, not a font file");
#endif
    return QStringLiteral("It is not a regular file");
}

QString tooLarge(std::uint64_t size, std::uint64_t maxBytes)
{
    // The size is shown with one decimal and the limit by a shift to whole MiB: 73400320 bytes
    // against a limit of 64 << 20 reads "70.0 MiB; at most 64 MiB".
    return QStringLiteral("The file is too large for a font (%1 MiB; at most %2 MiB are read)")
        .arg(double(size) / double(1 << 20), 0, 'f', 1)
        .arg(maxBytes >> 20);
}

} // namespace

#ifndef _WIN32

LoadedFile loadFile(const QString &path, std::uint64_t maxBytes)
{
    LoadedFile file;
    // The name's own bytes, even where they are not UTF-8.
    file.path = LocalPath::absolute(path);
    const QByteArray name = LocalPath::toBytes(file.path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.reason = qt_error_string(errno);
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        file.reason = qt_error_string(errno);
    else if (!S_ISREG(info.st_mode))
        file.reason = kindReason(info.st_mode);
    else if (std::uint64_t(info.st_size) > maxBytes)
        file.reason = tooLarge(std::uint64_t(info.st_size), maxBytes);
    else if (info.st_size == 0)
        file.reason = QStringLiteral("The file is empty");
    if (!file.ok()) {
        ::close(fd);
        return file;
    }
    // One byte more than the size: a file that grows while read is refused
    // rather than cut.
    QByteArray data(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < data.size()) {
        // read() may return fewer bytes than asked for, so each call continues at done; 0 is the
        // end of the file, and a call interrupted by a signal is repeated.
        const ssize_t n = ::read(fd, data.data() + done, std::size_t(data.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0)
            break;
        else if (errno != EINTR) {
            file.reason = qt_error_string(errno);
            break;
        }
    }
    ::close(fd);
    // For a file of 100 bytes the buffer holds 101: exactly 100 bytes and then the end is right,
    // 101 means that it grew, and fewer than 100 that it shrank.
    if (file.ok() && done != info.st_size)
        file.reason = QStringLiteral("The file changed while it was read");
    if (file.ok()) {
        data.truncate(done);
        file.data = std::move(data);
    }
    return file;
}

#else

LoadedFile loadFile(const QString &path, std::uint64_t maxBytes)
{
    LoadedFile file;
    file.path = QFileInfo(path).absoluteFilePath();
    const QFileInfo info(file.path);
    QFile in(file.path);
    // A name that does not exist passes this test and fails in open(), whose error text then
    // becomes the reason.
    if (info.exists() && !info.isFile())
        file.reason = kindReason(info.isDir() ? _S_IFDIR : 0);
    else if (!in.open(QIODevice::ReadOnly))
        file.reason = in.errorString();
    else if (std::uint64_t(in.size()) > maxBytes)
        file.reason = tooLarge(std::uint64_t(in.size()), maxBytes);
    else if ((file.data = in.readAll()).isEmpty())
        file.reason = QStringLiteral("The file is empty");
    if (!file.ok())
        file.data.clear();
    return file;
}

#endif

} // namespace quillmere
