/*
 * Works out the program's folders, each ending in "/" so that a file name can be appended
 * directly. Only ensureDataFolder creates anything.
 */
#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quillmere {

QString dataFolderPath()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    QString base;
    if (!appData.isEmpty() && QDir::isAbsolutePath(appData))
        base = appData;
    else
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // cleanPath drops a slash at the end, so it is added afterwards.
    QString path = QDir::cleanPath(base + QStringLiteral("/Quillmere"));
    return path + QLatin1Char('/');
}

QString cacheFolderPath()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                           + QStringLiteral("/quillmere"))
        + QLatin1Char('/');
}

void ensureDataFolder(const QString &path)
{
    QDir dir(path);
    // A folder that exists keeps the permissions it has.
    if (dir.exists())
        return;
    // The slash at the end must go first: path() of "/a/b/" is "/a/b", and mkpath would then
    // create the folder itself with default permissions. From "/a/b" it is "/a".
    const QString parent = QFileInfo(QDir::cleanPath(path)).path();
    QDir().mkpath(parent);
    QDir().mkdir(QDir::cleanPath(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString programFolderPath()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

} // namespace quillmere
