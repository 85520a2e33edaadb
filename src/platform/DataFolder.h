#pragma once

#include <QString>

namespace quillmere {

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

// The folder of the running executable, ending in "/".
[[nodiscard]] QString programFolderPath();

} // namespace quillmere
