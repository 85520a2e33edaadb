// The Selected list exported to a text file and imported back, through the
// window's commands: what is written where, and what a hostile file does.
#include "ui/mainwindow/TFormDrumo.h"

#include "FormFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The window with its file dialogs answered by path.
struct TransferWorld : World
{
    explicit TransferWorld(const QByteArray &selected = FiveSelected)
        : World(selected)
    {
        // The lambda reads path when a command asks, so a test sets it after construction and
        // before the trigger. The request itself is ignored: one path answers both export and
        // import. As this is captured, the object must stay where it was built.
        form->setPathChooser([this](TFormDrumo::PathRequest) { return path; });
    }
    // The list as the window holds it in memory, which lets a test see a change before anything is
    // saved at close.
    QByteArray selectedNow() const
    {
        const std::string bytes = form->selectedFonts().serialise();
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    QString path;
};

} // namespace

// Each test has its own window and temporary folder, so files and lists never carry over.
class TestSelectedTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exportWritesTheLinesOfTheDataFile();
    void exportNeverWritesThroughALinkToOtherThanAFile_data();
    void exportNeverWritesThroughALinkToOtherThanAFile();
    void importAddsAndTellsOnce();
    void hostileFileChangesNothing_data();
    void hostileFileChangesNothing();
    void commandsHaveKeysAndMenuItems();
};

void TestSelectedTransfer::exportWritesTheLinesOfTheDataFile()
{
    TransferWorld w;
    QTemporaryDir dir;
    w.path = dir.filePath(QStringLiteral("list.txt"));
    w.form->actions().ExportSelected->trigger();
    QVERIFY2(w.fixture.prompts.errors.isEmpty(), qPrintable(w.fixture.prompts.errors.join(u'\n')));
    QCOMPARE(readAll(w.path), FiveSelected);
    // A file to pass on: the umask's mode, not the data files' 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // Only the read bit for others is compared. With a umask of 022, 0666 becomes 0644 and the bit
    // is expected; with 077 it becomes 0600 and the bit must be missing.
    QCOMPARE(QFileInfo(w.path).permissions() & QFileDevice::ReadOther ? 0004u : 0u, (0666u & ~mask) & 0004u);
    // Selected.cfg itself is untouched, and written at close as ever.
    FormFixture::close(*w.form);
    QCOMPARE(readAll(w.fixture.selected()), FiveSelected);
}

void TestSelectedTransfer::exportNeverWritesThroughALinkToOtherThanAFile_data()
{
    QTest::addColumn<QString>("target"); // what the chosen name links to
    QTest::addColumn<bool>("written");
    QTest::newRow("a link to a regular file: written there") << "file" << true;
    QTest::newRow("a link to a folder") << "folder" << false;
    QTest::newRow("a link to a FIFO") << "fifo" << false;
    // No branch of the test makes anything for this word, so the link points at a name that does
    // not exist.
    QTest::newRow("a dangling link") << "nothing" << false;
}

void TestSelectedTransfer::exportNeverWritesThroughALinkToOtherThanAFile()
{
    QFETCH(QString, target);
    QFETCH(bool, written);
    TransferWorld w;
    QTemporaryDir dir;
    const QString to = dir.filePath(QStringLiteral("target"));
    if (target == QLatin1String("file"))
        QVERIFY(writeAll(to, "old\n"));
    else if (target == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(to));
    else if (target == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(to).constData(), 0600), 0);
    w.path = dir.filePath(QStringLiteral("list.txt"));
    // The first argument is what the link points to, the second is the link's own name, the one
    // the export is given.
    QVERIFY(QFile::link(to, w.path));
    // Opening a FIFO for writing waits until a reader comes, and there is none here: an export
    // that opened it plainly would hang the test.
    w.form->actions().ExportSelected->trigger(); // never blocks on the FIFO
    QCOMPARE(w.fixture.prompts.errors.isEmpty(), written);
    QVERIFY(QFileInfo(w.path).isSymLink()); // the link itself stays
    // A refusal names the file the person chose, list.txt, and not the target behind the link.
    if (written)
        QCOMPARE(readAll(to), FiveSelected);
    else
        QVERIFY(w.fixture.prompts.errors.front().startsWith(QStringLiteral("list.txt: ")));
}

void TestSelectedTransfer::importAddsAndTellsOnce()
{
    TransferWorld w("Quill Sans\r\nAlpha Serif\r\n");
    QTemporaryDir dir;
    w.path = dir.filePath(QStringLiteral("names.txt"));
    // The byte order mark is a literal of its own because the "b" of "beta" would otherwise be
    // read as part of the hex escape. It must not become part of the first name.
    QVERIFY(writeAll(w.path, "\xEF\xBB\xBF" "beta Mono\r\nQuill Sans\r\nFar Away Sans\r\nbeta Mono\r\nCollection Two\r\n"));
    w.run(QStringLiteral("tab:1"));
    // Traced by line: beta Mono is added, Quill Sans is already there, Far Away Sans is added
    // though not installed, the second beta Mono is now already there, and Collection Two is
    // added. That makes 3 added and 2 already there; the 1 not installed is counted among the
    // added as well.
    w.form->actions().ImportSelected->trigger();
    QCOMPARE(w.fixture.prompts.told,
             QStringList{QStringLiteral("3 added, 2 already in the list, 1 not installed here")});
    QVERIFY(w.fixture.prompts.errors.isEmpty());
    // New names go to the end in the order of the file, and the two old ones keep their places: 2
    // + 3 = 5.
    QCOMPARE(w.selectedNow(), QByteArray("Quill Sans\r\nAlpha Serif\r\nbeta Mono\r\nFar Away Sans\r\nCollection Two\r\n"));
    QCOMPARE(w.panel("StatusBarSelPanel0"), QStringLiteral("Selected 5"));
    QCOMPARE(w.sel()->model()->rowCount(), 5);
    FormFixture::close(*w.form);
    QCOMPARE(readAll(w.fixture.selected()), QByteArray("Quill Sans\r\nAlpha Serif\r\nbeta Mono\r\nFar Away Sans\r\nCollection Two\r\n"));
}

void TestSelectedTransfer::hostileFileChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    // Where this is empty, only the file name at the front of the message is checked.
    QTest::addColumn<QString>("error"); // the message's start, after "name: "
    QTest::newRow("100 MB (sparse)") << "huge" << "The file is larger than 4 MB";
    QTest::newRow("binary") << "binary" << "The file holds binary data";
    QTest::newRow("a line of 1 MB") << "longline" << "Line 1 is longer than 1024 bytes";
    QTest::newRow("invalid UTF-8") << "latin1" << "Line 1 is not UTF-8 text";
    QTest::newRow("a FIFO: no wait") << "fifo" << "";
    QTest::newRow("a folder") << "folder" << "";
    QTest::newRow("missing") << "missing" << "No such file.";
}

// The huge, binary, long-line and invalid files also hold the acceptable name "New Family", so an
// import that kept the good lines before or after the bad part would change the list and fail.
void TestSelectedTransfer::hostileFileChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    TransferWorld w;
    QTemporaryDir dir;
    w.path = dir.filePath(QStringLiteral("names.txt"));
    if (kind == QLatin1String("huge")) {
        // The file closes at the end of this block, before the import opens it.
        QFile file(w.path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("New Family\n") > 0);
        QVERIFY(file.resize(100LL * 1024 * 1024)); // sparse: no 100 MB written
    } else if (kind == QLatin1String("binary")) {
        // The length is given because the text holds a zero byte, at which a plain C string would
        // end: 11 bytes of name and line end, then 3 of binary.
        QVERIFY(writeAll(w.path, QByteArray("New Family\n\0\x01\x02", 14)));
    } else if (kind == QLatin1String("longline")) {
        // 1048576 bytes in one line, against a limit of 1024.
        QVERIFY(writeAll(w.path, QByteArray(1024 * 1024, 'A') + "\nNew Family\n"));
    } else if (kind == QLatin1String("latin1")) {
        QVERIFY(writeAll(w.path, "Caf\xe9 Sans\nNew Family\n"));
    } else if (kind == QLatin1String("fifo")) {
        // Nobody writes to this FIFO, so a reader that waited for data would never come back.
        QCOMPARE(::mkfifo(QFile::encodeName(w.path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(w.path));
    }
    w.form->actions().ImportSelected->trigger();
    // One message for the whole file, and no summary beside it.
    QCOMPARE(w.fixture.prompts.errors.size(), 1);
    QVERIFY2(w.fixture.prompts.errors.front().startsWith(QStringLiteral("names.txt: ") + error),
             qPrintable(w.fixture.prompts.errors.front()));
    QVERIFY(w.fixture.prompts.told.isEmpty());
    QCOMPARE(w.selectedNow(), FiveSelected);
}

void TestSelectedTransfer::commandsHaveKeysAndMenuItems()
{
    TransferWorld w;
    QTemporaryDir dir;
    w.path = dir.filePath(QStringLiteral("keys.txt"));
    QTest::keySequence(w.form.get(), QKeySequence(QStringLiteral("Ctrl+Shift+E")));
    QCOMPARE(readAll(w.path), FiveSelected);
    // The exported file is overwritten to serve as the import. Alpha Serif is in the list already;
    // New Family is added and also counted as not installed, so two lines give three ones in the
    // message.
    QVERIFY(writeAll(w.path, "Alpha Serif\nNew Family\n"));
    QTest::keySequence(w.form.get(), QKeySequence(QStringLiteral("Ctrl+Shift+I")));
    QCOMPARE(w.fixture.prompts.told, QStringList{QStringLiteral("1 added, 1 already in the list, 1 not installed here")});
    // The same commands in the window's menu and the Selected list's.
    for (const char *item : {"MI_ExportSelected", "MI_ImportSelected", "MI_ExportSel", "MI_ImportSel"})
        QVERIFY2(w.form->findChild<QAction *>(QString::fromLatin1(item)), item);
}

QTEST_MAIN(TestSelectedTransfer)
#include "tst_selectedtransfer.moc"
