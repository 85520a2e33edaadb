/*
 * Shows a file through the session bus, or else opens its folder. The fallback stands in two
 * places: at once when there is no bus connection, and in the reply's handler when the call fails.
 * That handler needs a running event loop.
 */
#include "platform/FileManager.h"

#include <QDesktopServices>
#include <QFileInfo>

#ifdef QUILLMERE_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace quillmere::FileManager {

QUrl folderOf(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absolutePath());
}

QStringList showItemsUris(const QString &path)
{
    return {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)};
}

void showFile(const QString &path)
{
#ifdef QUILLMERE_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage request = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // The URIs, then the startup notification id (none).
        request << showItemsUris(path) << QString();
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(request));
        // The handler runs after showFile has returned, so it holds its own copy of path. The
        // watcher has no parent and must delete itself.
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [path](QDBusPendingCallWatcher *call) {
            if (call->isError())
                QDesktopServices::openUrl(folderOf(path));
            call->deleteLater();
        });
        // The reply decides from here on; going on would open the folder as well.
        return;
    }
#endif
    QDesktopServices::openUrl(folderOf(path));
}

} // namespace quillmere::FileManager
