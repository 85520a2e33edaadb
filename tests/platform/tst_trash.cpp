// Removing the user's own fonts: into the desktop's trash, as the file
// manager does, and never a file outside the user's font folder.
#include "platform/files/Trash.h"

#include "UserFontFiles.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace quillmere;
using namespace quillmere::test;

// Each test builds its own font folder and trash inside a temporary folder and passes both paths
// to moveFontsToTrash(), so the desktop's real trash is not touched.
class TestTrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trashKeepsWhatTheFileManagerNeeds();
    void trashRefusesFilesOutsideTheFolder_data();
    void trashRefusesFilesOutsideTheFolder();
};

void TestTrash::trashKeepsWhatTheFileManagerNeeds()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("fonts"));
    const QString trash = dir.filePath(QStringLiteral("Trash"));
    const QString first = folder + QStringLiteral("/Gone Sans é.ttf");
    // The same file name in a subfolder. The trash keeps its files side by side in one folder, so
    // the two collide there and the second needs another name.
    const QString second = folder + QStringLiteral("/sub/Gone Sans é.ttf");
    QVERIFY(put(first, fontBytes("Gone")));
    QVERIFY(put(second, fontBytes("Gone Bold")));

    const TrashResult result = moveFontsToTrash({first, second}, folder, trash);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    QCOMPARE(result.trashed, (QStringList{first, second}));
    QVERIFY(!QFile::exists(first));
    QVERIFY(!QFile::exists(second));
    // The numbered name sorts first because a blank comes before a full stop.
    QCOMPARE(entries(trash + QStringLiteral("/files")),
             (QStringList{QStringLiteral("Gone Sans é (2).ttf"), QStringLiteral("Gone Sans é.ttf")}));
    // The contents show which file was renamed: the second one given, while the first kept its
    // name.
    QCOMPARE(contents(trash + QStringLiteral("/files/Gone Sans é (2).ttf")), fontBytes("Gone Bold"));
    QCOMPARE(modeOf(trash), 0700u);

    // The info file is named after the file as it lies in the trash, with the number, while its
    // Path line holds the original name and place.
    const QString info = QString::fromUtf8(contents(trash + QStringLiteral("/info/Gone Sans é (2).ttf.trashinfo")));
    const QStringList lines = info.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("[Trash Info]"));
    // The path is recorded in canonical form, so the expected one is resolved too; the temporary
    // folder may itself lie behind a link.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // Slashes stay unencoded, while blanks and each UTF-8 byte of other characters become percent
    // codes: é gives %C3%A9.
    QCOMPARE(lines[1], QStringLiteral("Path=") + QString::fromLatin1(QUrl::toPercentEncoding(canonical + QStringLiteral("/sub/Gone Sans é.ttf"), "/")));
    QVERIFY(lines[1].contains(QStringLiteral("Gone%20Sans%20%C3%A9.ttf")));
    // "DeletionDate=" has 13 characters, so the time starts at index 13.
    QVERIFY2(QDateTime::fromString(lines[2].mid(13), QStringLiteral("yyyy-MM-ddTHH:mm:ss")).isValid()
                 && lines[2].startsWith(QStringLiteral("DeletionDate=")),
             qPrintable(lines[2]));
}

void TestTrash::trashRefusesFilesOutsideTheFolder_data()
{
    QTest::addColumn<QString>("file"); // relative to the test's folder
    QTest::newRow("system font")       << "system/sys.ttf";
    // The text begins with the font folder's path yet leads out of it, so comparing path prefixes
    // is not enough.
    QTest::newRow("through ..")        << "fonts/../system/sys.ttf";
    QTest::newRow("link to outside")   << "fonts/link.ttf";
    QTest::newRow("folder linked in")  << "fonts/linked/sys.ttf";
    QTest::newRow("the folder itself") << "fonts";
    QTest::newRow("missing")           << "fonts/none.ttf";
}

void TestTrash::trashRefusesFilesOutsideTheFolder()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("fonts"));
    const QString mine = folder + QStringLiteral("/mine.ttf");
    const QString system = dir.filePath(QStringLiteral("system/sys.ttf"));
    QVERIFY(put(mine, fontBytes("Mine")));
    QVERIFY(put(system, fontBytes("System")));
    QVERIFY(QFile::link(system, folder + QStringLiteral("/link.ttf")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("system")), folder + QStringLiteral("/linked")));

    // The user's own file first: nothing moves unless every file may.
    const TrashResult result = moveFontsToTrash({mine, dir.filePath(file)}, folder, dir.filePath(QStringLiteral("Trash")));
    QVERIFY(!result.ok());
    // The path is reported as it was given, not resolved, so the caller can match it to its own
    // list.
    QCOMPARE(result.failedPath, dir.filePath(file));
    QVERIFY(result.trashed.isEmpty());
    QVERIFY(QFile::exists(mine));
    QVERIFY(QFile::exists(system));
    // Even the trash folder is not created, so the refusal comes before anything is written.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Trash"))));
}

QTEST_GUILESS_MAIN(TestTrash)
#include "tst_trash.moc"
