/*
 * Moves files from the user's font folder into a trash made of files/ and info/. moveFontsToTrash
 * first checks the whole list with outsideFolder, so one file from elsewhere stops the call before
 * anything moves. On Unix it then makes the trash folders and hands each file to trashOne;
 * elsewhere Qt's moveToTrash does the work. A failure midway ends the call: files already moved
 * stay listed in trashed, while failedPath and reason tell of the one that was not.
 */
#include "platform/files/Trash.h"

#include "platform/files/FontInstall.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillmere {

QString homeTrashPath()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // As with the font folder, a relative value is ignored, since it would depend on the working
    // folder.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Trash")) + QLatin1Char('/');
}

QString TrashResult::message() const
{
    return QStringLiteral("Cannot move %1 to the trash: %2").arg(failedPath, reason);
}

bool isRegularFileInside(const QString &path, const QString &folder)
{
    const QFileInfo file(path);
    // isFile() follows links, so a link to a regular file is refused by a test of its own.
    if (file.isSymLink() || !file.isFile())
        return false;
    // Compared as the folders really are, so "fonts/../../etc" or a link to
    // a system folder inside the user's folder never passes.
    const QString parent = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist, and two empty results would
    // compare equal. The added slash keeps "/h/fonts-old" from passing as a folder inside
    // "/h/fonts".
    return !root.isEmpty() && !parent.isEmpty()
           && (parent == root || parent.startsWith(root + QLatin1Char('/')));
}

namespace {

// Only files of the user's font folder are ever removed: the first other
// one is named, and nothing moves.
TrashResult outsideFolder(const QStringList &files, const QString &fontFolder)
{
    TrashResult result;
    for (const QString &file : files) {
        if (!isRegularFileInside(file, fontFolder)) {
            result.failedPath = file;
            result.reason = QStringLiteral("Only font files in %1 can be removed").arg(QDir::cleanPath(fontFolder));
            break;
        }
    }
    return result;
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

// The limit on names tried for one file, the plain name included.
constexpr int kMaxNames = 1000;

bool ensurePrivateFolder(const QString &path, QString *reason)
{
    QStringList missing;
    // Collects the missing folders with the topmost first, so that each mkdir finds its parent in
    // place. The root is its own parent, which ends the walk.
    for (QString at = QDir::cleanPath(path); !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        missing.prepend(at);
        if (at == QFileInfo(at).path())
            break;
    }
    for (const QString &folder : std::as_const(missing)) {
        // Another program may make the same folder at the same time, so EEXIST is no failure here.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
            *reason = qt_error_string(errno);
            return false;
        }
    }
    // The walk stops at whatever exists, so a regular file standing at path is found only here.
    if (!QFileInfo(path).isDir()) {
        *reason = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    return true;
}

// write() may take only part of the data, so the rest is sent from done onwards. On false, errno
// still holds the cause for the caller.
bool writeAll(int fd, const QByteArray &data)
{
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, std::size_t(data.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            return false;
    }
    return true;
}

// Moves one file: claims a name by creating its info file with O_EXCL (the
// trash's own lock), then renames the file into files/.
QString trashOne(const QString &path, const QString &trash)
{
    const QFileInfo file(path);
    // Only the parent folder is resolved. The recorded path is thus absolute and free of links,
    // with the file's own name unchanged.
    const QString original = QFileInfo(file.absolutePath()).canonicalFilePath() + QLatin1Char('/') + file.fileName();
    // Percent-encoding keeps a line break in a name from starting a new line of the info file;
    // slashes are left as they are.
    const QByteArray info = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(original, "/")
                            + "\nDeletionDate=" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
                            + '\n';
    for (int n = 1; n <= kMaxNames; ++n) {
        // With "a.ttf" already in the trash, the next one becomes "a (2).ttf" and its info file "a
        // (2).ttf.trashinfo": both must carry the same name to belong together.
        const QString name = n == 1 ? file.fileName() : numberedName(file.fileName(), n);
        const QByteArray infoPath = QFile::encodeName(trash + QStringLiteral("info/") + name + QStringLiteral(".trashinfo"));
        const QByteArray target = QFile::encodeName(trash + QStringLiteral("files/") + name);
        struct stat existing {};
        if (::lstat(target.constData(), &existing) == 0)
            continue; // a file left without its info file: never replace it
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            // Only a taken name is worth another number; an error such as a full disk would come
            // back for each one.
            if (errno == EEXIST)
                continue;
            return qt_error_string(errno);
        }
        // The info file is written and synced before the font moves, so that a font in the trash
        // has its original path on record.
        int error = writeAll(fd, info) && ::fsync(fd) == 0 ? 0 : errno;
        if (::close(fd) != 0 && error == 0)
            error = errno;
        // rename() works only within one filesystem. If the trash lies on another, it fails with
        // EXDEV and the font stays where it was.
        if (error == 0 && ::rename(QFile::encodeName(original).constData(), target.constData()) != 0)
            error = errno;
        // Past this point the claim is given back, so that no info file remains for a font that
        // did not move.
        if (error == 0)
            return {};
        ::unlink(infoPath.constData());
        return qt_error_string(error);
    }
    return QStringLiteral("The trash holds too many files of that name");
}

} // namespace

TrashResult moveFontsToTrash(const QStringList &files, const QString &fontFolder, const QString &trashFolder)
{
    TrashResult result = outsideFolder(files, fontFolder);
    if (!result.ok())
        return result;
    const QString trash = QDir::cleanPath(trashFolder) + QLatin1Char('/');
    for (const QString &folder : {trash, trash + QStringLiteral("files"), trash + QStringLiteral("info")}) {
        QString reason;
        if (!ensurePrivateFolder(folder, &reason)) {
            // The trash folder is the trouble here, not one of the files, so the first file stands
            // for the list; value(0) gives an empty string when the list is empty.
            result.failedPath = files.value(0);
            result.reason = reason;
            return result;
        }
    }
    for (const QString &file : files) {
        if (const QString reason = trashOne(file, trash); !reason.isEmpty()) {
            result.failedPath = file;
            result.reason = reason;
            return result;
        }
        // Recorded only after the move has succeeded, so the caller can rely on the list even when
        // a later file fails.
        result.trashed << file;
    }
    return result;
}

#else

TrashResult moveFontsToTrash(const QStringList &files, const QString &fontFolder, const QString &trashFolder)
{
    Q_UNUSED(trashFolder)
    TrashResult result = outsideFolder(files, fontFolder);
    if (!result.ok())
        return result;
    for (const QString &file : files) {
        if (!QFile::moveToTrash(file)) {
            result.failedPath = file;
            result.reason = QStringLiteral("The system refused");
            return result;
        }
        result.trashed << file;
    }
    return result;
}

#endif

} // namespace quillmere
