#include "platform/files/AtomicFile.h"

#include "platform/files/LocalPath.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace quillmere::AtomicFile {

QString temporaryPrefix(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QLatin1Char('.');
}

ReadResult read(const QString &path, qint64 maxBytes)
{
    ReadResult result;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return result; // Missing
    result.status = ReadStatus::Error;
    if (!info.isFile()) {
        result.reason = info.exists() ? QStringLiteral("Not a regular file") : QStringLiteral("Broken symbolic link");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = file.errorString();
        return result;
    }
    result.data.resize(qsizetype(qMin(qMax<qint64>(file.size(), 0), maxBytes)));
    qint64 total = 0;
    while (total < result.data.size()) {
        const qint64 n = file.read(result.data.data() + total, result.data.size() - total);
        if (n < 0) {
            result.data.truncate(qsizetype(total));
            result.reason = file.errorString();
            return result;
        }
        if (n == 0)
            break; // the file shrank while we read it
        total += n;
    }
    result.data.truncate(qsizetype(total));
    char probe;
    result.truncated = total == maxBytes && file.read(&probe, 1) == 1;
    result.status = ReadStatus::Ok;
    return result;
}

#ifdef Q_OS_UNIX

QByteArray writeTemporary(QByteArray pattern, const QByteArray &data, unsigned mode, QString *reason)
{
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        *reason = qt_error_string(errno);
        return {};
    }
    int error = ::fchmod(fd, mode_t(mode)) == 0 ? 0 : errno;
    for (qsizetype done = 0; error == 0 && done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, std::size_t(data.size() - done));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += n;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return pattern;
    ::unlink(pattern.constData());
    *reason = qt_error_string(error);
    return {};
}

namespace {

const QString BrokenLink = QStringLiteral("Broken symbolic link");
const QString LinkToOther = QStringLiteral("Symbolic link to something other than a regular file");

// Writes a new file beside target, flushes it to the disk and renames it
// over target. The new file is made with O_EXCL (it never follows a link),
// and rename() replaces the entry at target itself, whatever it is.
QString writeAndRename(const QByteArray &target, const QByteArray &data, mode_t mode)
{
    const qsizetype slash = target.lastIndexOf('/');
    QString reason;
    // temporaryPrefix() of the name, in bytes: the name removeStaleTemporaries() looks for.
    const QByteArray temp =
        writeTemporary(target.left(slash + 1) + '.' + target.mid(slash + 1) + ".XXXXXX", data, mode, &reason);
    if (temp.isEmpty())
        return reason;
    if (::rename(temp.constData(), target.constData()) == 0)
        return {};
    const int error = errno;
    ::unlink(temp.constData());
    return qt_error_string(error);
}

} // namespace

QString replace(const QString &path, const QByteArray &data, unsigned newFileMode)
{
    QByteArray target = QFile::encodeName(path);
    struct stat entry = {};
    const bool exists = ::lstat(target.constData(), &entry) == 0;
    if (exists && S_ISLNK(entry.st_mode)) {
        // Settings kept elsewhere (a dotfiles folder) are written where the
        // link leads, but only into a regular file.
        char *resolved = ::realpath(target.constData(), nullptr);
        if (!resolved)
            return errno == ENOENT ? BrokenLink : qt_error_string(errno);
        target = resolved;
        std::free(resolved);
        if (::stat(target.constData(), &entry) != 0)
            return qt_error_string(errno);
        if (!S_ISREG(entry.st_mode))
            return LinkToOther;
    }
    // As with any save, a file the person made read-only stays as it is.
    if (exists && S_ISREG(entry.st_mode) && ::access(target.constData(), W_OK) != 0)
        return qt_error_string(errno);
    const bool regular = exists && S_ISREG(entry.st_mode);
    return writeAndRename(target, data, regular ? entry.st_mode & 07777 : mode_t(newFileMode & 0777));
}

unsigned sharedFileMode()
{
    // umask() itself would change the mask another thread may be using.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(4096); !line.isEmpty(); line = status.readLine(4096)) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const unsigned mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666 & ~mask;
            }
        }
    }
    return 0644;
}

QString replaceEntry(const QString &path, const QByteArray &data)
{
    return writeAndRename(QFile::encodeName(path), data, S_IRUSR | S_IWUSR);
}

namespace {

// prefix and exactly the six letters or digits mkstemp puts in place of "XXXXXX".
bool isTemporaryName(QByteArrayView name, const QByteArrayList &prefixes)
{
    constexpr qsizetype randomPart = 6;
    return std::any_of(prefixes.begin(), prefixes.end(), [name](const QByteArray &prefix) {
        if (name.size() != prefix.size() + randomPart || !name.startsWith(prefix))
            return false;
        const QByteArrayView tail = name.sliced(prefix.size());
        return std::all_of(tail.begin(), tail.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
    });
}

} // namespace

QStringList removeStaleTemporaries(const QString &folder, const QStringList &prefixes)
{
    QStringList removed;
    QByteArrayList wanted;
    for (const QString &prefix : prefixes)
        wanted << LocalPath::toBytes(prefix);
    const int folderFd = ::open(LocalPath::toBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return removed;
    DIR *entries = ::fdopendir(folderFd);
    if (!entries) {
        ::close(folderFd);
        return removed;
    }
    const uid_t user = ::getuid();
    while (const dirent *entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name, wanted))
            continue;
        // The entry itself, relative to the folder opened: a link is looked
        // at, never through, and unlinkat() removes only the entry.
        struct stat info = {};
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != user)
            continue;
        if (::unlinkat(folderFd, entry->d_name, 0) == 0)
            removed << LocalPath::fromBytes(entry->d_name);
    }
    ::closedir(entries); // closes folderFd too
    return removed;
}

#else

QString replace(const QString &path, const QByteArray &data, unsigned newFileMode)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!QFileInfo::exists(path))
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Qt 6.4's commit() does not check the flush, so a full disk could
    // commit a truncated file: flush and check before committing.
    if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString replaceEntry(const QString &path, const QByteArray &data)
{
    return replace(path, data);
}

QStringList removeStaleTemporaries(const QString &folder, const QStringList &prefixes)
{
    // QSaveFile leaves its own temporary files; nothing of ours to remove here.
    Q_UNUSED(folder)
    Q_UNUSED(prefixes)
    return {};
}

#endif

} // namespace quillmere::AtomicFile
