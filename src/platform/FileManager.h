#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace quillmere::FileManager {

// Asks the desktop's file manager to show the file selected
// (org.freedesktop.FileManager1.ShowItems on the session bus); when none
// answers, or Qt has no D-Bus here, opens the file's folder with the
// desktop's default handler. Returns at once: the answer comes later.
void showFile(const QString &path);

// The folder that holds path, as a URL to open.
[[nodiscard]] QUrl folderOf(const QString &path);

// The URIs that ShowItems is given for path: one file URL, fully encoded.
[[nodiscard]] QStringList showItemsUris(const QString &path);

} // namespace quillmere::FileManager
