#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace quillmere::FileManager {

// Opens a folder with the desktop's default handler; true when one was
// started (QDesktopServices::openUrl).
using FolderOpener = std::function<bool(const QUrl &folder)>;

// Asks the desktop's file manager to show the file selected
// (org.freedesktop.FileManager1.ShowItems on the session bus); when none
// answers, or Qt has no D-Bus here, opens the file's folder with
// openFolder. When neither reaches anything, unreachable is called, so
// that the person hears of it. Returns at once: the answer comes later.
void showFile(const QString &path, std::function<void()> unreachable, const FolderOpener &openFolder = {});

// The folder that holds path, as a URL to open.
[[nodiscard]] QUrl folderOf(const QString &path);

// The URIs that ShowItems is given for path: one file URL of the name's
// own bytes (see LocalPath), fully encoded.
[[nodiscard]] QStringList showItemsUris(const QString &path);

} // namespace quillmere::FileManager
