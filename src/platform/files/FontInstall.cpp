/*
 * Copies font bytes into a folder under a chosen name, and finds copies that are already
 * installed. installFont checks the name, makes the folder, looks at what stands at the target,
 * writes a temporary file and only then gives it the final name. entryAt answers before the
 * temporary is written, but renameNoReplace decides again at the moment of naming, since another
 * program may act in between. Once the temporary exists, each way out that does not install it
 * removes it. On systems other than Unix installFont only reports failure.
 */
#include "platform/files/FontInstall.h"

#include "platform/files/FontFileLoad.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/LocalPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillmere {

QString userFontFolderPath()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value would be taken against the working folder: XDG says to ignore it.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    // cleanPath drops a trailing slash, so exactly one is put back: XDG_DATA_HOME set to "/d/"
    // gives "/d/fonts/".
    return QDir::cleanPath(base + QStringLiteral("/fonts")) + QLatin1Char('/');
}

QString InstallResult::message() const
{
    return QStringLiteral("Cannot install %1 into %2: %3").arg(fileName, folder, reason);
}

// Splits at the last dot, so "a.b.ttf" with 2 gives "a.b (2).ttf". A dot at index 0 does not start
// an extension: ".ttf" gives ".ttf (2)".
QString numberedName(const QString &fileName, int n)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0;
    const QString stem = hasExtension ? fileName.left(dot) : fileName;
    const QString extension = hasExtension ? fileName.mid(dot) : QString();
    return QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
}

#ifdef Q_OS_UNIX

namespace {

constexpr int kMaxNumberedNames = 1000;

// A slash or ".." would lead out of the folder, and a NUL would cut the name short once it reaches
// a C call.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Creates folder when missing: its missing parents 0700 (XDG's rule for the
// data folder), the font folder itself 0755 as font tools make it. Returns
// the system's reason on failure.
QString ensureFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    QStringList missing;
    // Walks up to the nearest existing ancestor. Prepending puts the topmost missing folder first,
    // the order in which mkdir finds each parent in place: with /h/u present, /h/u/share/fonts
    // gives share, then fonts.
    for (QString at = clean; !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        missing.prepend(at);
        // The root is its own parent, so the walk has to end here.
        if (at == QFileInfo(at).path())
            break;
    }
    for (qsizetype i = 0; i < missing.size(); ++i) {
        // Only the last entry is the font folder itself. The process's umask can still narrow
        // either mode.
        const mode_t mode = i + 1 == missing.size() ? 0755 : 0700;
        // EEXIST is accepted because another program may have made the folder since the walk; the
        // stat below then checks what is really there.
        if (::mkdir(LocalPath::toBytes(missing[i]).constData(), mode) != 0 && errno != EEXIST)
            return qt_error_string(errno);
    }
    // stat() follows links, so a font folder that is a link to a folder is accepted.
    struct stat info {};
    if (::stat(LocalPath::toBytes(clean).constData(), &info) != 0)
        return qt_error_string(errno);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("It is not a folder");
    return {};
}

// Other also covers links, devices and regular files that cannot be opened: they count as a taken
// name, while Error ends the first check in installFont with a failure.
enum class Entry { Missing, Same, Other, Folder, Error };

// What stands at path, links not followed; a regular file is compared byte
// for byte with data.
Entry entryAt(const QByteArray &path, const QByteArray &data, QString *reason)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        if (errno == ENOENT)
            return Entry::Missing;
        *reason = qt_error_string(errno);
        return Entry::Error;
    }
    if (S_ISDIR(info.st_mode))
        return Entry::Folder;
    if (!S_ISREG(info.st_mode) || info.st_size != data.size())
        return Entry::Other;
    // The entry may have changed since lstat: O_NOFOLLOW refuses a link put there, and O_NONBLOCK
    // keeps a FIFO from holding up the open.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Entry::Other;
    // The spare byte shows a file that has grown since lstat: done then exceeds data's size and
    // the answer is Other.
    QByteArray existing(data.size() + 1, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < existing.size()) {
        const ssize_t n = ::read(fd, existing.data() + done, std::size_t(existing.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fd);
    return done == data.size() && existing.first(done) == data ? Entry::Same : Entry::Other;
}

// Gives the temporary file the name target only if no entry has it.
int renameNoReplace(const QByteArray &temp, const QByteArray &target)
{
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL and ENOSYS mean that the filesystem or the kernel lacks this call or flag, so the
    // link is tried instead. Other errors, EEXIST among them, are the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    // A hard link fails on an existing name just as well; then the temporary goes.
    if (::link(temp.constData(), target.constData()) != 0)
        return errno;
    ::unlink(temp.constData());
    return 0;
}

// Makes the new name itself last through a power loss, not only the file's data. A failure is
// ignored, because the font is already in place.
void syncFolder(const QByteArray &dir)
{
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

InstallResult installFont(const QByteArray &data, const QString &fileName, const QString &folder,
                          NameTaken onNameTaken)
{
    InstallResult result;
    result.fileName = fileName;
    result.folder = QDir::cleanPath(folder);
    const auto fail = [&](const QString &reason) {
        result.status = InstallStatus::Failed;
        result.reason = reason;
        return result;
    };
    if (!isPlainFileName(fileName))
        return fail(QStringLiteral("The name is not a plain file name"));
    if (const QString reason = ensureFolder(result.folder); !reason.isEmpty())
        return fail(reason);

    const QByteArray dir = LocalPath::toBytes(result.folder);
    QString reason;
    const auto pathOf = [&](const QString &name) { return result.folder + QLatin1Char('/') + name; };
    result.installedPath = pathOf(fileName);
    const Entry entry = entryAt(LocalPath::toBytes(result.installedPath), data, &reason);
    if (entry == Entry::Error)
        return fail(reason);
    // Tested before onNameTaken is looked at, so installing the same font again neither asks nor
    // writes.
    if (entry == Entry::Same) {
        result.status = InstallStatus::AlreadyInstalled;
        return result;
    }
    if (entry != Entry::Missing && onNameTaken == NameTaken::Ask) {
        result.status = InstallStatus::NameTaken;
        return result;
    }
    // rename() cannot put a file over a folder, so this case ends before a temporary file is
    // written.
    if (entry == Entry::Folder && onNameTaken == NameTaken::Replace)
        return fail(QStringLiteral("A folder has that name"));

    // The temporary file lies in the target folder because neither rename nor a hard link works
    // across filesystems.
    const QByteArray temp = AtomicFile::writeTemporary(dir + '/' + LocalPath::toBytes(InstallTemporaryPrefix) + "XXXXXX", data,
                                                         0644, &reason);
    if (temp.isEmpty())
        return fail(reason);
    int error = 0;
    if (entry != Entry::Missing && onNameTaken == NameTaken::Replace) {
        // rename() replaces the entry itself: a link there is never written through.
        error = ::rename(temp.constData(), LocalPath::toBytes(result.installedPath).constData()) == 0 ? 0 : errno;
    } else {
        // A free name starts at 1, which is the plain name; a taken one under KeepBoth starts at
        // 2. When "a.ttf" and "a (2).ttf" both hold other bytes, the copy becomes "a (3).ttf".
        for (int n = entry == Entry::Missing ? 1 : 2; n <= kMaxNumberedNames; ++n) {
            result.installedPath = pathOf(n == 1 ? fileName : numberedName(fileName, n));
            // An earlier KeepBoth may have left these same bytes under a number; finding them
            // keeps repeated installs from piling up copies.
            if (n > 1 && entryAt(LocalPath::toBytes(result.installedPath), data, &reason) == Entry::Same) {
                ::unlink(temp.constData());
                result.status = InstallStatus::AlreadyInstalled;
                return result;
            }
            error = renameNoReplace(temp, LocalPath::toBytes(result.installedPath));
            // Only a taken name leads on to the next number. If the last number is taken too,
            // EEXIST is left in error and reported below.
            if (error != EEXIST)
                break;
            if (onNameTaken == NameTaken::Ask) {
                // Taken between the check and the rename.
                ::unlink(temp.constData());
                result.status = InstallStatus::NameTaken;
                return result;
            }
        }
    }
    if (error != 0) {
        ::unlink(temp.constData());
        return fail(qt_error_string(error));
    }
    syncFolder(dir);
    result.status = InstallStatus::Installed;
    return result;
}

#else

InstallResult installFont(const QByteArray &data, const QString &fileName, const QString &folder,
                          NameTaken onNameTaken)
{
    Q_UNUSED(data)
    Q_UNUSED(onNameTaken)
    InstallResult result;
    result.fileName = fileName;
    result.folder = folder;
    // The status is already Failed, the default in InstallResult.
    result.reason = QStringLiteral("Installing fonts is not supported on this system");
    return result;
}

#endif

QString installedCopy(const QByteArray &data, const QStringList &paths)
{
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // isFile() follows links, so a link to a font counts as a copy. The cheap size test comes
        // first, and a file of equal size is then compared in full.
        if (!info.isFile() || info.size() != data.size())
            continue;
        const LoadedFile file = loadFile(path);
        if (file.ok() && file.data == data)
            return path;
    }
    return {};
}

} // namespace quillmere
