#pragma once

#include <QString>
#include <QStringList>

namespace quillmere {

// The user's trash as the desktop's file managers keep it:
// $XDG_DATA_HOME/Trash/ (absolute XDG only), otherwise
// ~/.local/share/Trash/. Always ends in "/".
[[nodiscard]] QString homeTrashPath();

struct TrashResult
{
    QStringList trashed; // the files moved, in order
    QString failedPath;  // the file that could not be moved (then nothing after it was)
    QString reason;

    [[nodiscard]] bool ok() const { return reason.isEmpty(); }
    // "Cannot move <file> to the trash: <reason>"
    [[nodiscard]] QString message() const;
};

// Whether path is a regular file (not a link) inside folder or a folder in it.
[[nodiscard]] bool isRegularFileInside(const QString &path, const QString &folder);

// Moves the files to the trash: each under a free name in Trash/files with
// its Trash/info/<name>.trashinfo (Path, DeletionDate), so the file manager
// can restore it. Nothing moves unless every file is a regular file inside
// fontFolder: the user's own fonts only, never the system's.
[[nodiscard]] TrashResult moveFontsToTrash(const QStringList &files, const QString &fontFolder,
                                           const QString &trashFolder = homeTrashPath());

} // namespace quillmere
