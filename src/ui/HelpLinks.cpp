#include "ui/HelpLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace quillmere::links {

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
        if (file.isFile() && file.isReadable())
            return QUrl::fromLocalFile(file.canonicalFilePath());
    }
    return {};
}

} // namespace quillmere::links
