// What the file manager is asked to show, and the folder opened when it
// cannot be asked: a path with spaces, non-ASCII letters or bytes that are
// not UTF-8 reaches it encoded as one file URL of the name's own bytes.
// When nothing can be reached, the caller hears of it.
#include "platform/files/FileManager.h"
#include "platform/files/LocalPath.h"

#include <QTest>

using namespace quillmere;

class TestFileManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void request_data();
    void request();
    void unreachableIsSaidWhenNothingOpensTheFolder_data();
    void unreachableIsSaidWhenNothingOpensTheFolder();
};

void TestFileManager::initTestCase()
{
    // No session bus: the folder's opener is the only way left.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillmere-test-bus");
}

void TestFileManager::request_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("folder");
    // clang-format off
    QTest::newRow("plain")         << QStringLiteral("/usr/share/fonts/a.ttf")
                                   << QStringLiteral("file:///usr/share/fonts/a.ttf")
                                   << QStringLiteral("file:///usr/share/fonts");
    QTest::newRow("space, accent") << QStringLiteral("/home/ann/My Fonts/\u00C9lan.ttf")
                                   << QStringLiteral("file:///home/ann/My%20Fonts/%C3%89lan.ttf")
                                   << QStringLiteral("file:///home/ann/My%20Fonts");
    QTest::newRow("URL characters") << QStringLiteral("/f/#1?x%.ttf")
                                   << QStringLiteral("file:///f/%231%3Fx%25.ttf")
                                   << QStringLiteral("file:///f");
    QTest::newRow("not UTF-8")     << LocalPath::fromBytes("/f\xe9/bad\xff\xfe.ttf")
                                   << QStringLiteral("file:///f%E9/bad%FF%FE.ttf")
                                   << QStringLiteral("file:///f%E9");
    // clang-format on
}

void TestFileManager::request()
{
    QFETCH(QString, path);
    QFETCH(QString, uri);
    QFETCH(QString, folder);
    QCOMPARE(FileManager::showItemsUris(path), QStringList{uri});
    QCOMPARE(FileManager::folderOf(path).toString(QUrl::FullyEncoded), folder);
}

void TestFileManager::unreachableIsSaidWhenNothingOpensTheFolder_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("the folder opens") << true;
    QTest::newRow("nothing opens it") << false;
}

void TestFileManager::unreachableIsSaidWhenNothingOpensTheFolder()
{
    QFETCH(bool, opens);
    QStringList asked;
    int unreachable = 0;
    FileManager::showFile(
        QStringLiteral("/usr/share/fonts/a.ttf"), [&] { ++unreachable; },
        [&](const QUrl &folder) {
            asked << folder.toString();
            return opens;
        });
    QTRY_COMPARE(asked, QStringList{QStringLiteral("file:///usr/share/fonts")});
    QCOMPARE(unreachable, opens ? 0 : 1);
}

QTEST_GUILESS_MAIN(TestFileManager)
#include "tst_filemanager.moc"
