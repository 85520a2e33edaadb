/*
 * Works out the per-user folders for settings and caches, creates the settings folder privately,
 * and clears temporary files left by interrupted saves. The path functions only build strings from
 * the environment at each call and create nothing, so ensureDataFolder() has to run before a first
 * save. Their results end in "/", so a file name can be appended directly. The cleanup takes its
 * folders as arguments and leaves the matching and deleting to AtomicFile.
 */
#include "platform/files/DataFolder.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FontInstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <initializer_list>
#include <utility>

namespace quillmere {

namespace {

// The user's folder of a kind: $XDG_..._HOME, or homeFolder under the home
// folder. A relative value would be taken against the working folder, which
// may be anyone's: the XDG rules say to ignore it.
QString userFolder(QStandardPaths::StandardLocation location, const char *variable, const char *homeFolder)
{
#ifdef Q_OS_UNIX
    // Unset and empty both read as an empty string here, and both leave the choice to
    // QStandardPaths.
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && !QDir::isAbsolutePath(value))
        return QDir::homePath() + QLatin1Char('/') + QLatin1String(homeFolder);
#else
    Q_UNUSED(variable)
    Q_UNUSED(homeFolder)
#endif
    return QStandardPaths::writableLocation(location);
}

} // namespace

QString dataFolderPath()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    QString base;
    if (!appData.isEmpty() && QDir::isAbsolutePath(appData))
        base = appData;
    else
        base = userFolder(QStandardPaths::GenericConfigLocation, "XDG_CONFIG_HOME", ".config");
    QString path = QDir::cleanPath(base + QStringLiteral("/Quillmere"));
    // cleanPath() drops a trailing slash, so it is added last: APPDATA "/data/" gives
    // "/data//Quillmere", then "/data/Quillmere", then "/data/Quillmere/".
    return path + QLatin1Char('/');
}

QString cacheFolderPath()
{
    return QDir::cleanPath(userFolder(QStandardPaths::GenericCacheLocation, "XDG_CACHE_HOME", ".cache")
                           + QStringLiteral("/quillmere"))
        + QLatin1Char('/');
}

void ensureDataFolder(const QString &path)
{
    QDir dir(path);
    // A folder already there keeps its permissions, even if wider than 0700.
    if (dir.exists())
        return;
    // Without cleanPath(), the parent of "/a/b/" would come out as "/a/b" itself; mkpath() would
    // then create it with default permissions and the mkdir() below would fail.
    const QString parent = QFileInfo(QDir::cleanPath(path)).path();
    QDir().mkpath(parent);
    QDir().mkdir(QDir::cleanPath(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QStringList removeStaleTemporaryFiles(const QString &dataFolder, const QString &cacheFolder,
                                      const QString &fontFolder)
{
    const auto prefixes = [](std::initializer_list<QString> names) {
        QStringList list;
        for (const QString &name : names)
            list << AtomicFile::temporaryPrefix(name);
        return list;
    };
    // Saved names go through temporaryPrefix(), so "QLMR.cfg" matches ".QLMR.cfg.a1B2c3"; the
    // install prefix is used as it stands.
    const std::pair<QString, QStringList> folders[] = {
        {dataFolder, prefixes({SettingsFileName, SelectedFileName, SampleTextFileName})},
        {cacheFolder, prefixes({InterfaceFontsFileName, CatalogueFileName})},
        {fontFolder, {InstallTemporaryPrefix}},
    };
    QStringList removed;
    for (const auto &[folder, names] : folders) {
        if (folder.isEmpty())
            continue;
        const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        for (const QString &name : AtomicFile::removeStaleTemporaries(folder, names))
            removed << base + name;
    }
    return removed;
}

QString programFolderPath()
{
    // Needs the QCoreApplication object to exist. The root folder already ends in "/", hence the
    // check.
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

} // namespace quillmere
