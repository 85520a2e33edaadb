#include "platform/FileManager.h"

#include <QDesktopServices>
#include <QFileInfo>

#ifdef QUILLMERE_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace quillmere::FileManager {

QUrl folderOf(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absolutePath());
}

#ifdef QUILLMERE_HAVE_DBUS
QDBusMessage showItemsRequest(const QString &path)
{
    QDBusMessage request
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                         QStringLiteral("/org/freedesktop/FileManager1"),
                                         QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The URIs, then the startup notification id (none).
    request << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    return request;
}
#endif

void showFile(const QString &path)
{
#ifdef QUILLMERE_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(showItemsRequest(path)));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [path](QDBusPendingCallWatcher *call) {
            if (call->isError())
                QDesktopServices::openUrl(folderOf(path));
            call->deleteLater();
        });
        return;
    }
#endif
    QDesktopServices::openUrl(folderOf(path));
}

} // namespace quillmere::FileManager
