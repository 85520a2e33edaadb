#include "ui/HelpLinks.h"

#include <QDir>
#include <QFileInfo>

namespace quillmere::links {

QUrl mailUrl()
{
    QString subject = ProductName;
    subject.replace(QLatin1Char(' '), QLatin1String("%20"));
    return QUrl(QStringLiteral("mailto:") + SupportAddress + QStringLiteral("?subject=") + subject);
}

QUrl manualUrl(const QString &executableFolder)
{
    const QDir folder(executableFolder);
    const QString candidates[] = {
        folder.filePath(QStringLiteral("../share/quillmere/") + ManualFileName),
        folder.filePath(ManualFileName),
    };
    for (const QString &path : candidates) {
        const QFileInfo file(path);
        if (file.isFile() && file.isReadable())
            return QUrl::fromLocalFile(file.canonicalFilePath());
    }
    return QUrl(OnlineManual);
}

} // namespace quillmere::links
