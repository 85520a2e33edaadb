#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillmere {

// Whole-file reads with a size cap, and replacement that never leaves a
// partial file: a new file in the same folder is written, flushed, synced
// and checked, then renamed over the old one.
namespace AtomicFile {

enum class ReadStatus { Ok, Missing, Error };

struct ReadResult
{
    ReadStatus status = ReadStatus::Missing;
    QByteArray data;   // with Error: the bytes read before the error
    QString reason;    // the system's reason, for Error
    bool truncated = false; // the file held more than the cap; data holds the first cap bytes
};

// Opens the file for reading only, and only a regular file (a FIFO or a
// folder by that name is an error, never a wait).
[[nodiscard]] ReadResult read(const QString &path, qint64 maxBytes);

// Replaces path with data, newFileMode (0600 unless given) for a new file;
// a file that exists keeps its mode. A symbolic link at path is followed
// only to a regular file (settings kept in a dotfiles folder); a link to
// anything else, or to nothing, is an error and nothing is written.
// Returns the system's reason on failure, empty on success; the old file is
// then untouched.
[[nodiscard]] QString replace(const QString &path, const QByteArray &data, unsigned newFileMode = 0600);

// The mode of a new file a person saves to keep or pass on (an exported
// list): 0666 less the process's umask, read without changing it.
[[nodiscard]] unsigned sharedFileMode();

// Replaces the folder entry at path with a regular file of its own, mode
// 0600: a symbolic link there is replaced as a link, never followed. For
// files only the program reads (a cache).
[[nodiscard]] QString replaceEntry(const QString &path, const QByteArray &data);

// replace() and replaceEntry() write the new file beside path as
// ".<name>.XXXXXX" (mkstemp's six letters and digits); a process killed
// while it writes leaves that file behind. The prefix of that name.
[[nodiscard]] QString temporaryPrefix(const QString &fileName);

// Removes from folder the files named prefix + six letters or digits, for
// any of prefixes: only regular files of this user, links never followed
// (a link or anything else by such a name stays). Only for a folder in
// which no running process is writing such a file: the program's own
// folders while it is the one instance. Returns the names removed.
QStringList removeStaleTemporaries(const QString &folder, const QStringList &prefixes);

#ifdef Q_OS_UNIX
// A new file made from pattern (its last six characters "XXXXXX" are
// replaced; O_EXCL, so nothing there is followed) with data and mode,
// flushed to the disk. Returns its path, or empty with *reason set.
[[nodiscard]] QByteArray writeTemporary(QByteArray pattern, const QByteArray &data, unsigned mode, QString *reason);
#endif

} // namespace AtomicFile
} // namespace quillmere
