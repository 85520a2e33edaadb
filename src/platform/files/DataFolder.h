#pragma once

#include <QString>
#include <QStringList>

namespace quillmere {

// The files the program keeps in the data folder, and its caches of the
// interface's fonts and of the sorted catalogue in the cache folder.
inline const QString SettingsFileName = QStringLiteral("QLMR.cfg");
inline const QString SelectedFileName = QStringLiteral("Selected.cfg");
inline const QString SampleTextFileName = QStringLiteral("Quillmere.ini");
inline const QString InterfaceFontsFileName = QStringLiteral("interface-fonts");
inline const QString CatalogueFileName = QStringLiteral("catalogue");

// "$APPDATA/Quillmere/" when APPDATA holds an absolute path, otherwise the
// user's configuration folder + "Quillmere/" (a relative XDG_CONFIG_HOME is
// ignored). Always ends in "/".
[[nodiscard]] QString dataFolderPath();

// The user's cache folder + "quillmere/" (XDG_CACHE_HOME honoured when it is
// an absolute path): files the program can always make again. Always ends
// in "/".
[[nodiscard]] QString cacheFolderPath();

// Creates the folder with its parents, the folder itself with mode 0700.
// Failure is not reported here: the file operations that follow report it.
void ensureDataFolder(const QString &path);

// Removes the temporary files that saves killed midway left behind: those
// of the files above in the data and cache folders, and the copies of an
// install in the user's font folder (see AtomicFile::removeStaleTemporaries).
// Only the one running instance may: another would be removing the files
// that instance is writing. Returns the paths removed.
QStringList removeStaleTemporaryFiles(const QString &dataFolder, const QString &cacheFolder,
                                      const QString &fontFolder);

// The folder of the running executable, ending in "/".
[[nodiscard]] QString programFolderPath();

} // namespace quillmere
