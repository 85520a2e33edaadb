// The two data files as the window reads and writes them.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "ui/application/SampleTextStore.h"

#include "FormFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QLabel>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace quillmere;
using namespace quillmere::test;

// Each test puts its files in place first, since create() reads them and close() writes them back.
// The fixture's prompts record what the window reported or asked, and answer in place of a person.
class TestDataFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsFile_data();
    void settingsFile();
    void unreadableSettingsAreNeverOverwrittenUnasked_data();
    void unreadableSettingsAreNeverOverwrittenUnasked();
    void unwritableDataFolderOffersRetry();
    void dataFilesBehindLinks_data();
    void dataFilesBehindLinks();
    void selectedFile_data();
    void selectedFile();
    void unreadableSelectedFileKeepsItsEntriesAndAsks();
    void columnWidthsAreSavedAndClamped();
};

void TestDataFiles::settingsFile_data()
{
    // The three columns are the file's bytes before the start, after the start and after closing.
    // Comparing the second with the first shows whether the window wrote to the file before it was
    // closed.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("afterStart");
    QTest::addColumn<QByteArray>("afterClose");

    const QByteArray defaults = defaultSettings();
    QByteArray wrongSignature = defaults;
    wrongSignature[0] = char(201);
    // A full record has 1092 bytes, so this one is a single byte short. It is replaced by the
    // defaults at the start already, not only on closing.
    QTest::newRow("1091 bytes") << defaults.left(1091) << defaults << defaults;
    QTest::newRow("empty file") << QByteArray() << defaults << defaults;
    QTest::newRow("signature 201") << wrongSignature << defaults << defaults;

    // A valid record with other values in every reserved place survives.
    QByteArray custom = defaults;
    custom.replace(12, 24, QByteArray(24, char(0x11)));
    // Every replacement has the length of what it replaces, 511 + 1 and 10 + 502 bytes, so the
    // offsets further down stay right. The bytes after the zero in "other" must survive too, so
    // the field has to be carried as raw bytes and not as a string.
    custom.replace(57, 512, QByteArray(511, 'p') + '\0');
    custom.replace(569, 512, QByteArray("other\0tail", 10) + QByteArray(502, 'q'));
    custom[38] = char(0x38);
    custom[1082] = 0;
    custom[1088] = 7;
    custom[1090] = char(0x90);
    QTest::newRow("reserved fields carried through") << custom << custom << custom;

    // 1092 + 908 gives 2000 bytes. The extra tail does no harm at the start and is dropped when
    // the record is saved.
    QByteArray long2000 = defaults + QByteArray(908, 'z');
    QTest::newRow("2000 bytes") << long2000 << long2000 << defaults;

    QByteArray byte56 = defaults;
    byte56[56] = char(255);
    // Unlike a wrong signature, this value does not cause a rewrite at the start. It is put right
    // only by the save on closing.
    QTest::newRow("byte 56 of 255") << byte56 << byte56 << defaults;
}

void TestDataFiles::settingsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, afterStart);
    QFETCH(QByteArray, afterClose);
    FormFixture f;
    QVERIFY(writeAll(f.settings(), file));
    auto form = f.create();
    QCOMPARE(readAll(f.settings()), afterStart);
    FormFixture::close(*form);
    QCOMPARE(readAll(f.settings()), afterClose);
    // A damaged file that can still be read is replaced without a word. Errors and questions are
    // kept for files that cannot be read, as in the next test.
    QVERIFY(f.prompts.errors.isEmpty());
    QVERIFY(f.prompts.asked.isEmpty());
}

void TestDataFiles::unreadableSettingsAreNeverOverwrittenUnasked_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("keep the old file") << false;
    QTest::newRow("replace it") << true;
}

void TestDataFiles::unreadableSettingsAreNeverOverwrittenUnasked()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a FIFO");
#else
    QFETCH(bool, replace);
    FormFixture f;
    // The answer has to be in place before the window exists, as the question comes during
    // close().
    f.prompts.replace = replace;
    // A FIFO cannot be read as a settings file (and must not block us).
    QCOMPARE(::mkfifo(QFile::encodeName(f.settings()).constData(), 0600), 0);
    auto form = f.create();
    QCOMPARE(f.prompts.errors.size(), 1);
    QVERIFY(f.prompts.errors.at(0).startsWith(QStringLiteral("QLMR.cfg: ")));
    // The start must have left the FIFO alone, so there may be no regular file by that name yet.
    QVERIFY(QFileInfo(f.settings()).isSymLink() || !QFileInfo(f.settings()).isFile());
    QCOMPARE(form->config().FontSize(), 18); // the defaults, in memory
    FormFixture::close(*form);
    QCOMPARE(f.prompts.asked, QStringList{QStringLiteral("QLMR.cfg")});
    // A regular file exists afterwards exactly when the answer was to replace.
    QCOMPARE(QFileInfo(f.settings()).isFile(), replace);
    if (replace)
        QCOMPARE(readAll(f.settings()), defaultSettings());
#endif
}

void TestDataFiles::unwritableDataFolderOffersRetry()
{
    FormFixture f;
    // The data folder is a file: nothing can be written in it.
    QDir(f.env.dataFolder()).removeRecursively();
    // The folder's path ends in a slash, which cleanPath removes so that it can name a file.
    QVERIFY(writeAll(QDir::cleanPath(f.env.dataFolder()), "in the way"));
    auto form = f.create();
    QCOMPARE(f.prompts.errors.size(), 2); // the defaults and the empty list could not be written
    FormFixture::close(*form);
    // On closing, each file gets its own offer to retry, the settings first and the list second.
    QCOMPARE(f.prompts.retried, (QStringList{QStringLiteral("QLMR.cfg"), QStringLiteral("Selected.cfg")}));
    QCOMPARE(readAll(QDir::cleanPath(f.env.dataFolder())), QByteArray("in the way"));
}

void TestDataFiles::dataFilesBehindLinks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fifo"); // where the link leads: a FIFO, else a regular file
    // Three names with two kinds of target give six rows.
    for (const char *name : {"QLMR.cfg", "Selected.cfg", "Quillmere.ini"}) {
        QTest::addRow("%s, link to a file in a dotfiles folder", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, link to a FIFO", name) << QString::fromLatin1(name) << true;
    }
}

void TestDataFiles::dataFilesBehindLinks()
{
#ifndef Q_OS_UNIX
    QSKIP("needs symbolic links and a FIFO");
#else
    QFETCH(QString, name);
    QFETCH(bool, fifo);
    FormFixture f;
    f.prompts.replace = true;
    const QString path = f.env.dataFolder() + name;
    const QString target = f.env.root() + QStringLiteral("/dotfiles/") + name;
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    else
        QVERIFY(writeAll(target, QByteArray()));
    // The first argument is the file that exists and the second is the link to be made in the data
    // folder.
    QVERIFY(QFile::link(target, path));

    auto form = f.create();
    // The typed text gives Quillmere.ini something to save that can be recognised behind the link.
    form->sampleText().setTyped(QStringLiteral("behind a link"));
    FormFixture::close(*form);

    // Saving has to write through the link. Putting a new file in the link's place would leave the
    // target stale and fail here.
    QVERIFY(QFileInfo(path).isSymLink());
    struct stat status = {};
    // Asking for the status tells the kind of file without opening it, as opening a FIFO can
    // block.
    QCOMPARE(::lstat(QFile::encodeName(target).constData(), &status), 0);
    if (fifo) {
        // Read as unreadable, and never replaced, even when the person says so.
        QVERIFY(S_ISFIFO(status.st_mode));
        QCOMPARE(f.prompts.errors.size(), 1);
        QVERIFY(f.prompts.errors.at(0).startsWith(name + QStringLiteral(": ")));
        QCOMPARE(f.prompts.asked, QStringList{name});
        // The answer is yes, but the save still fails and a retry is offered. A FIFO that lies
        // directly in the data folder is replaced after the same answer.
        QCOMPARE(f.prompts.retried, QStringList{name});
    } else {
        QVERIFY(S_ISREG(status.st_mode));
        QVERIFY(f.prompts.errors.isEmpty());
        QVERIFY(f.prompts.retried.isEmpty());
        if (name == QLatin1String("QLMR.cfg"))
            QCOMPARE(readAll(target), defaultSettings());
        if (name == QLatin1String("Quillmere.ini"))
            QVERIFY(readAll(target).contains("behind a link"));
    }
#endif
}

void TestDataFiles::selectedFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QByteArray>("afterClose");
    QTest::newRow("two names") << QByteArray("Quill Sans\r\nAlpha Serif\r\n") << 2
                               << QByteArray("Quill Sans\r\nAlpha Serif\r\n");
    // A bare LF is accepted when reading, and saving writes CR LF after every name, the last one
    // included.
    QTest::newRow("LF, no last line end") << QByteArray("A\nB") << 2 << QByteArray("A\r\nB\r\n");
    // The byte E9 followed by CR is not valid UTF-8. It must come back unchanged, so a name may
    // not be lost in a conversion.
    QTest::newRow("not UTF-8") << QByteArray("Caf\xe9\r\n") << 1 << QByteArray("Caf\xe9\r\n");
    // Byte 26 ends the list, so B is neither shown nor saved. The literal is split because B is a
    // hex digit and would otherwise become part of the escape.
    QTest::newRow("byte 26") << QByteArray("A\r\n\x1a" "B\r\n") << 1 << QByteArray("A\r\n");
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
}

void TestDataFiles::selectedFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, entries);
    QFETCH(QByteArray, afterClose);
    FormFixture f;
    QVERIFY(writeAll(f.selected(), file));
    auto form = f.create();
    QCOMPARE(form->selectedFonts().count(), entries);
    // The list, the table and the label must agree on the count, so an entry that fails to reach
    // the display is noticed.
    QCOMPARE(child<QTableView>(*form, "ListViewSel1")->model()->rowCount(), entries);
    QCOMPARE(child<QLabel>(*form, "StatusBarSelPanel0")->text(), QStringLiteral("Selected %1").arg(entries));
    QCOMPARE(readAll(f.selected()), file); // reading never writes
    FormFixture::close(*form);
    QCOMPARE(readAll(f.selected()), afterClose);
}

void TestDataFiles::unreadableSelectedFileKeepsItsEntriesAndAsks()
{
    FormFixture f;
    QVERIFY(QDir().mkdir(f.selected())); // a folder by that name cannot be read
    auto form = f.create();
    QCOMPARE(f.prompts.errors.size(), 1);
    QVERIFY(f.prompts.errors.at(0).startsWith(QStringLiteral("Selected.cfg: ")));
    QCOMPARE(form->selectedFonts().count(), 0);
    FormFixture::close(*form);
    QCOMPARE(f.prompts.asked, QStringList{QStringLiteral("Selected.cfg")});
    // The folder must still be there after the question, with nothing saved over it.
    QVERIFY(QFileInfo(f.selected()).isDir());
}

void TestDataFiles::columnWidthsAreSavedAndClamped()
{
    FormFixture f;
    QByteArray settings = defaultSettings();
    // The widths are 32-bit little-endian numbers, at offset 4 for the Installed list and at
    // offset 8 for the Selected list.
    settings.replace(4, 4, QByteArray::fromHex("f6ffffff")); // -10
    settings.replace(8, 4, QByteArray::fromHex("2c010000")); // 300
    QVERIFY(writeAll(f.settings(), settings));
    auto form = f.create();
    auto *all = child<QTableView>(*form, "ListView1");
    // The stored -10 is raised to 50 for the display only.
    QCOMPARE(all->columnWidth(0), 50);
    QCOMPARE(child<QTableView>(*form, "ListViewSel1")->columnWidth(0), 300);
    QCOMPARE(form->config().ColWidthAll(), -10); // the record keeps its bytes until saved
    all->setColumnWidth(0, 321);
    FormFixture::close(*form);
    const QByteArray saved = readAll(f.settings());
    // 321 is 0x141, stored as 41 01 00 00. The width that was not touched is saved as 300 again.
    QCOMPARE(saved.mid(4, 8), QByteArray::fromHex("410100002c010000"));
}

QTEST_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
