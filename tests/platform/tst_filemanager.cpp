// What the file manager is asked to show, and the folder opened when it
// cannot be asked: a path with spaces and non-ASCII letters reaches it
// encoded as one file URL.
#include "platform/FileManager.h"

#include <QTest>

using namespace quillmere;

class TestFileManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void request_data();
    void request();
};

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

QTEST_GUILESS_MAIN(TestFileManager)
#include "tst_filemanager.moc"
