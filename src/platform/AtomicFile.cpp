/*
 * Reads a file up to a limit and replaces a file as a whole. replace writes to a temporary file
 * that takes the place of path only at commit, so a failure before that leaves the old contents;
 * an empty string means success.
 */
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quillmere::AtomicFile {

ReadResult read(const QString &path, qint64 maxBytes)
{
    ReadResult result;
    const QFileInfo info(path);
    // exists() follows links and is false for a broken one, which must not pass for a missing
    // file.
    if (!info.exists() && !info.isSymLink())
        return result; // Missing
    // Error stands until the very end, so the returns in between need only give a reason.
    result.status = ReadStatus::Error;
    if (!info.isFile()) {
        result.reason = info.exists() ? QStringLiteral("Not a regular file") : QStringLiteral("Broken symbolic link");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = file.errorString();
        return result;
    }
    result.data.resize(qsizetype(qMin(qMax<qint64>(file.size(), 0), maxBytes)));
    qint64 total = 0;
    while (total < result.data.size()) {
        const qint64 n = file.read(result.data.data() + total, result.data.size() - total);
        if (n < 0) {
            result.data.truncate(qsizetype(total));
            result.reason = file.errorString();
            return result;
        }
        if (n == 0)
            break; // the file shrank while we read it
        total += n;
    }
    result.data.truncate(qsizetype(total));
    char probe;
    // One more byte is tried only when the limit was reached: with maxBytes 10, a file of 10 bytes
    // is complete and one of 11 is truncated.
    result.truncated = total == maxBytes && file.read(&probe, 1) == 1;
    result.status = ReadStatus::Ok;
    return result;
}

QString replace(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Only a new file is limited to its owner, and before commit, so it never appears under path
    // with wider permissions.
    if (!QFileInfo::exists(path))
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Qt 6.4's commit() does not check the flush, so a full disk could
    // commit a truncated file: flush and check before committing.
    if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace quillmere::AtomicFile
