/*
 * Shows a file in the desktop's file manager, or opens the folder that holds it when that does not
 * work. Both ways build their URL from the path's own bytes through fileUrl. With D-Bus compiled
 * in and a session bus connected, the request is sent without waiting and the fallback runs only
 * from its error reply; otherwise the fallback runs at once, inside showFile.
 */
#include "platform/files/FileManager.h"

#include "platform/files/LocalPath.h"

#include <QDesktopServices>

#ifdef QUILLMERE_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace quillmere::FileManager {

namespace {

// "file://" and the path's bytes percent-encoded: QUrl::fromLocalFile
// would read the name as UTF-8 and lose the bytes that are not.
QUrl fileUrl(const QString &path)
{
    return QUrl::fromEncoded("file://" + LocalPath::toBytes(path).toPercentEncoding("/"), QUrl::StrictMode);
}

} // namespace

QUrl folderOf(const QString &path)
{
    const QString absolute = LocalPath::absolute(path);
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    return fileUrl(slash > 0 ? absolute.left(slash) : QStringLiteral("/"));
}

QStringList showItemsUris(const QString &path)
{
    return {QString::fromLatin1(fileUrl(path).toEncoded(QUrl::FullyEncoded))};
}

void showFile(const QString &path, std::function<void()> unreachable, const FolderOpener &openFolder)
{
    // Holds copies of the path and both callbacks, because the D-Bus reply can arrive after
    // showFile has returned and its reference parameters are gone.
    const auto fallBack = [path, unreachable = std::move(unreachable), openFolder] {
        const QUrl folder = folderOf(path);
        const bool opened = openFolder ? openFolder(folder) : QDesktopServices::openUrl(folder);
        if (!opened && unreachable)
            unreachable();
    };
#ifdef QUILLMERE_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage request = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // The URIs, then the startup notification id (none).
        request << showItemsUris(path) << QString();
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(request));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [fallBack](QDBusPendingCallWatcher *call) {
                             if (call->isError())
                                 fallBack();
                             // The watcher has no parent and is still emitting finished here, so
                             // it is deleted later, from the event loop.
                             call->deleteLater();
                         });
        return;
    }
#endif
    fallBack();
}

} // namespace quillmere::FileManager
