#include "ui/application/HelpLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quillmere::links {

namespace {

// Whether a file or folder of a prefix is the system's or this user's own:
// owned by root or by the user, and not writable by everyone. A share
// folder that another user made (under /tmp) is not trusted.
bool trusted(const QFileInfo &entry)
{
#ifdef Q_OS_UNIX
    const uint owner = entry.ownerId();
    return (owner == 0 || owner == uint(::getuid())) && !entry.permissions().testFlag(QFileDevice::WriteOther);
#else
    Q_UNUSED(entry)
    return true;
#endif
}

} // namespace

// Set by the build (CMake cache variables of the same names).
const QString SupportAddress = QStringLiteral(QUILLMERE_SUPPORT_ADDRESS);
const QString HomePage = QStringLiteral(QUILLMERE_HOME_PAGE);
const QString Promo1Page = QStringLiteral(QUILLMERE_PROMO1_PAGE);
const QString Promo2Page = QStringLiteral(QUILLMERE_PROMO2_PAGE);

QUrl mailUrl()
{
    QString subject = ProductName;
    subject.replace(QLatin1Char(' '), QLatin1String("%20"));
    return QUrl(QStringLiteral("mailto:") + SupportAddress + QStringLiteral("?subject=") + subject);
}

QUrl manualUrl(const QString &executableFolder)
{
    const QFileInfo programFolder(executableFolder);
    const QDir folder(programFolder.canonicalFilePath());
    QStringList candidates{folder.filePath(ManualFileName)};
    // ../share only from a prefix's bin folder: a program unpacked into a
    // folder under /tmp must not take /tmp/share, which anyone may make.
    if (programFolder.exists() && folder.dirName() == QLatin1String("bin"))
        candidates << folder.filePath(QStringLiteral("../share/quillmere/") + ManualFileName);
    for (const QString &path : std::as_const(candidates)) {
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable())
            continue;
        // The installed manual, its folder and the share folder must all
        // be the system's or the user's own.
        const QFileInfo manual(file.canonicalFilePath());
        const QFileInfo quillmereShare(manual.path());
        const QFileInfo share(quillmereShare.path());
        if (path == candidates.front() || (trusted(manual) && trusted(quillmereShare) && trusted(share)))
            return QUrl::fromLocalFile(manual.filePath());
    }
    return {};
}

} // namespace quillmere::links
