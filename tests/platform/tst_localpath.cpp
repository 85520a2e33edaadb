// File names as the system gives them: any bytes survive the trip through
// a QString and back, valid UTF-8 reads as itself, and what is not UTF-8
// shows as U+FFFD.
#include "platform/files/LocalPath.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;

// Sends byte names through LocalPath and compares what comes back, what a person would be shown
// and, for valid UTF-8, the QString in between. The data slot supplies the rows, and the slot of
// the same name runs once for each. A separate test moves the process into a temporary folder to
// see relative names resolved against it.
class TestLocalPath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytesSurviveTheTrip_data();
    void bytesSurviveTheTrip();
    void relativeNamesAreMadeAbsolute();
};

void TestLocalPath::bytesSurviveTheTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown"); // what a person reads
    // In "shown", "?" stands for U+FFFD.
    // clang-format off
    QTest::newRow("ASCII")                << QByteArray("/fonts/a b.ttf")        << QStringLiteral("/fonts/a b.ttf");
    QTest::newRow("UTF-8, 2 to 4 bytes")  << QByteArray("/\xc3\xa9\xe5\xad\x97\xf0\x9f\x98\x80") << QStringLiteral("/é字😀");
    QTest::newRow("bytes not UTF-8")      << QByteArray("/bad\xff\xfe.ttf")     << QStringLiteral("/bad??.ttf");
    QTest::newRow("Latin-1 letter")       << QByteArray("/caf\xe9")              << QStringLiteral("/caf?");
    QTest::newRow("sequence cut short")   << QByteArray("/\xe5\xad")             << QStringLiteral("/??");
    // Decoded loosely, C0 AF gives 0x2F, a slash that would add a folder level; each byte must
    // show as its own mark instead.
    QTest::newRow("overlong slash")       << QByteArray("/\xc0\xaf")             << QStringLiteral("/??");
    QTest::newRow("encoded surrogate")    << QByteArray("/\xed\xa0\x80")         << QStringLiteral("/???");
    QTest::newRow("past U+10FFFF")        << QByteArray("/\xf4\x90\x80\x80")     << QStringLiteral("/????");
    QTest::newRow("U+FFFD itself")        << QByteArray("/\xef\xbf\xbd")         << QStringLiteral("/?");
    QTest::newRow("lone continuation before a letter") << QByteArray("/\x80" "\xc3\xa9") << QStringLiteral("/?é");
    // clang-format on
}

void TestLocalPath::bytesSurviveTheTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString path = LocalPath::fromBytes(bytes);
    QCOMPARE(LocalPath::toBytes(path), bytes);
    QCOMPARE(LocalPath::forDisplay(path), shown.replace(u'?', QChar::ReplacementCharacter));
    // fromUtf8 turns a bad byte into U+FFFD, which encodes as EF BF BD, so the row ending in E9
    // comes back different and skips this check.
    if (QString::fromUtf8(bytes).toUtf8() == bytes)
        QCOMPARE(path, QString::fromUtf8(bytes)); // UTF-8 reads as itself
}

void TestLocalPath::relativeNamesAreMadeAbsolute()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString relative = LocalPath::absolute(LocalPath::fromBytes("sub/../bad\xff.ttf"));
    // Goes back before the comparisons, because a failed QCOMPARE returns at once and would leave
    // the process in a folder about to be deleted.
    QDir::setCurrent(saved);
    // The system reports the current folder with symbolic links resolved, so the expected path is
    // resolved too.
    QCOMPARE(LocalPath::toBytes(relative), QFile::encodeName(QDir(dir.path()).canonicalPath()) + "/bad\xff.ttf");
    QCOMPARE(LocalPath::absolute(QStringLiteral("/a//b/./c/")), QStringLiteral("/a/b/c"));
}

QTEST_GUILESS_MAIN(TestLocalPath)
#include "tst_localpath.moc"
