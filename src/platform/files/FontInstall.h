#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillmere {

// The user's own font folder: $XDG_DATA_HOME/fonts/ when that variable holds
// an absolute path, otherwise ~/.local/share/fonts/. Always ends in "/".
[[nodiscard]] QString userFontFolderPath();

enum class InstallStatus {
    Installed,        // written under installedPath
    AlreadyInstalled, // a file with the same name and the same bytes is there
    NameTaken,        // another file (or link, or folder) has the name: ask
    Failed,           // nothing was written; reason says why
};

// What to do when the name is taken by different bytes.
enum class NameTaken { Ask, Replace, KeepBoth };

struct InstallResult
{
    InstallStatus status = InstallStatus::Failed;
    QString installedPath; // the file written, found identical, or in the way
    QString reason;        // with Failed: the system's reason

    // "Cannot install <name> into <folder>: <reason>"
    QString fileName;
    QString folder;
    [[nodiscard]] QString message() const;
};

// Copies a font's bytes into folder (created when missing: its missing
// parents with mode 0700, the folder itself 0755) under fileName, which must
// be a plain file name ("a.ttf": never a path, "..", or empty). The copy is
// written to a new temporary file in the folder, synced and then renamed,
// so a partial copy never appears under the final name; an entry in the
// folder is never followed (a link there is replaced, not written through).
// With KeepBoth the copy takes the first free name "name (2).ext", ...
[[nodiscard]] InstallResult installFont(const QByteArray &data, const QString &fileName, const QString &folder,
                                        NameTaken onNameTaken = NameTaken::Ask);

// The first of paths (installed font files, in any folder) whose bytes are
// data's, or empty. Only regular files of data's size are read.
[[nodiscard]] QString installedCopy(const QByteArray &data, const QStringList &paths);

// The copy is written as this prefix and six letters or digits, then renamed.
inline const QString InstallTemporaryPrefix = QStringLiteral(".quillmere-install-");

// "name (n).ext" for "name.ext".
[[nodiscard]] QString numberedName(const QString &fileName, int n);

} // namespace quillmere
