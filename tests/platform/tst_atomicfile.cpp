#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace quillmere;

class TestAtomicFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readStatus_data();
    void readStatus();
    void readCapsTheSize();
    void replaceWritesWholeFileWithOwnerOnlyMode();
    void replaceFailureLeavesOldFile();
};

void TestAtomicFile::readStatus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("missing") << "missing" << int(AtomicFile::ReadStatus::Missing);
    QTest::newRow("regular") << "regular" << int(AtomicFile::ReadStatus::Ok);
    QTest::newRow("empty") << "empty" << int(AtomicFile::ReadStatus::Ok);
    QTest::newRow("folder") << "folder" << int(AtomicFile::ReadStatus::Error);
#ifdef Q_OS_UNIX
    QTest::newRow("fifo never blocks") << "fifo" << int(AtomicFile::ReadStatus::Error);
    QTest::newRow("dangling symlink") << "dangling" << int(AtomicFile::ReadStatus::Error);
#endif
}

void TestAtomicFile::readStatus()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.cfg"));
    if (kind == QLatin1String("regular")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("abc");
    } else if (kind == QLatin1String("empty")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
#ifdef Q_OS_UNIX
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), path));
#endif
    }
    const auto result = AtomicFile::read(path, 1092);
    QCOMPARE(int(result.status), status);
    if (result.status == AtomicFile::ReadStatus::Error)
        QVERIFY(!result.reason.isEmpty());
    if (kind == QLatin1String("regular"))
        QCOMPARE(result.data, QByteArray("abc"));
}

void TestAtomicFile::readCapsTheSize()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2000, 'x'));
    f.close();
    auto result = AtomicFile::read(path, 1092);
    QCOMPARE(result.status, AtomicFile::ReadStatus::Ok);
    QCOMPARE(result.data.size(), 1092);
    QVERIFY(result.truncated);
    result = AtomicFile::read(path, 2000);
    QCOMPARE(result.data.size(), 2000);
    QVERIFY(!result.truncated);
}

void TestAtomicFile::replaceWritesWholeFileWithOwnerOnlyMode()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QLMR.cfg"));
    QCOMPARE(AtomicFile::replace(path, QByteArray(1092, 'a')), QString());
    QCOMPARE(AtomicFile::replace(path, QByteArray("new")), QString());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new"));
    QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QLMR.cfg")});
}

void TestAtomicFile::replaceFailureLeavesOldFile()
{
    QTemporaryDir dir;
    // A folder in the way of the file, and a missing data folder.
    const QString folder = dir.filePath(QStringLiteral("Selected.cfg"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(!AtomicFile::replace(folder, "x").isEmpty());
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!AtomicFile::replace(dir.filePath(QStringLiteral("missing/QLMR.cfg")), "x").isEmpty());
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
