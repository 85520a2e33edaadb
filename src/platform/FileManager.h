#pragma once

#include <QString>
#include <QUrl>

#ifdef QUILLMERE_HAVE_DBUS
#include <QDBusMessage>
#endif

namespace quillmere::FileManager {

// Asks the desktop's file manager to show the file selected; when none
// answers (or the system has no session bus), opens the file's folder with
// the desktop's default handler. Returns at once: the answer comes later.
void showFile(const QString &path);

// The folder that holds path, as a URL to open.
[[nodiscard]] QUrl folderOf(const QString &path);

#ifdef QUILLMERE_HAVE_DBUS
// The freedesktop.org file manager request that shows path selected.
[[nodiscard]] QDBusMessage showItemsRequest(const QString &path);
#endif

} // namespace quillmere::FileManager
