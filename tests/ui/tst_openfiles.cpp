// Font files opened without being installed: each bad file is named with
// its reason, and the window goes on as it was.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "platform/files/FontFileLoad.h"

#include "platform/files/FontInstall.h"
#include "platform/files/LocalPath.h"
#include "ui/windows/FilesWindow.h"
#include "ui/windows/OpenedFacesModel.h"
#include "ui/pages/RepertoirePage.h"
#include "ui/painting/RepertoireView.h"

#include "FixtureFonts.h"
#include "FormFixture.h"
#include "SfntBuilder.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QListView>
#include <QTabWidget>
#include <QTextEdit>
#include <QTableView>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Builds a small font whose only chosen property is its family name. The tests call this once to
// write a file and again for the expected value, as with "A2" in openingAgainKeepsOneEntry, so
// they rely on the builder giving equal bytes for an equal name.
QByteArray fontBytes(std::string_view family)
{
    return toQt(SfntBuilder::withFamily(family).build());
}

// XDG_DATA_HOME in the test's folder, and a fontconfig configuration that
// lists its font folder, as the standard configuration lists the user's.
struct UserFolder
{
    // Needs a fixture that already has its root folder, and must be made before
    // fixture.create(user.conf), so that the form starts with both the variable and the
    // configuration in place. The initialisers run in the order the members are declared, so the
    // old value is read before the body replaces it.
    explicit UserFolder(const FormFixture &fixture)
        : saved(qgetenv("XDG_DATA_HOME")), data(fixture.env.root() + QStringLiteral("/data"))
    {
        // The variable belongs to the whole process, so the change reaches whatever reads it until
        // the destructor puts the old value back.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        // Paths go to std::filesystem as the encoded bytes of the file name, the same form the
        // file system calls use.
        const std::filesystem::path root = QFile::encodeName(fixture.env.root()).toStdString();
        const std::filesystem::path fixtures = QFile::encodeName(TestEnv::fixtureDir()).toStdString();
        // Two font folders are listed: the fixture set, which plays the system's fonts, and
        // data/fonts, which plays the person's. The second is the same folder as data + "/fonts"
        // and need not exist yet; tests that want a font in it from the start make it themselves
        // before the form is created.
        if (writeFontconfigConf(root / "user.conf", {fixtures / "fonts", root / "data" / "fonts"}, root / "cache"))
            conf = fixture.env.root() + QStringLiteral("/user.conf");
    }
    // In the tests the form is declared after this object and the fixture before it, so on leaving
    // a test the form goes first, then the variable is restored, then the fixture goes. This also
    // happens when a failed check returns early.
    ~UserFolder() { qputenv("XDG_DATA_HOME", saved); }
    QByteArray saved;
    // No slash at the end: tests append "/fonts/…" for installed files and "/Trash/…" for removed
    // ones.
    QString data;
    // Stays empty when the configuration could not be written;
    // installTakesTheFontIntoTheInstalledList checks this before relying on it.
    QString conf;
};

} // namespace

// Each test slot builds its own fixture, form and temporary folder, so no test depends on what
// another opened or installed. A slot whose name ends in _data supplies rows for the slot of the
// same name, which Qt Test then runs once per row.
class TestOpenFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openedFaceKeepsItsFaceThroughFontChanges();
    void installingInstalledBytesCopiesNothing();
    void removeTakesOnlyTheUsersCopies();
    void badFilesAreNamedAndSkipped_data();
    void badFilesAreNamedAndSkipped();
    void openingAgainKeepsOneEntry();
    void filesWindowListsEveryFace();
    void webFontsAreDrawnFromTheirBytes_data();
    void webFontsAreDrawnFromTheirBytes();
    void installTakesTheFontIntoTheInstalledList();
    void installFailureNamesTheFile();
    void removeMovesOnlyTheUsersOwnFontsToTheTrash();
    void ctrlOAndDropsOpenFiles();
    void failuresOfOneRequestMakeOneMessage_data();
    void failuresOfOneRequestMakeOneMessage();
    void failuresArrivingWhileAMessageShowsWaitForIt();
    void theMessageNamesTheFirstFewAndCountsTheRest_data();
    void theMessageNamesTheFirstFewAndCountsTheRest();
    void namesThatAreNotUtf8AreOpened_data();
    void namesThatAreNotUtf8AreOpened();
};

// The lists hand Qt the faces they draw and make it forget them when a
// font goes; an opened file's face stays drawn from its own bytes.
void TestOpenFiles::openedFaceKeepsItsFaceThroughFontChanges()
{
    FormFixture fixture;
    UserFolder user(fixture);
    // The font must be in the person's folder before the form is created, so that the form's first
    // reading of the installed families can take it in.
    const QString gone = user.data + QStringLiteral("/fonts/soon-gone.ttf");
    QVERIFY(QDir().mkpath(user.data + QStringLiteral("/fonts")));
    QVERIFY(writeAll(gone, fontBytes("Soon Gone")));
    auto form = fixture.create(user.conf);
    form->resize(900, 700);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTemporaryDir dir;
    const QString thai = dir.filePath(QStringLiteral("quill-thai.ttf"));
    QVERIFY(writeAll(thai, toQt(SfntBuilder::withFamily("Quill Thai").setGlyphHeight(600)
                                    .setCharacters("\u0E01\u0E02\u0E03").build())));
    form->openFontFiles({thai});
    // Makes the opened face the current one, so that the detail tabs photographed below show it
    // and not an installed family.
    form->chooseOpenedFace(0, true);
    auto *tabs = child<QTabWidget>(*form, "PageControl1");
    // Takes three pictures in a fixed order: the rows of the Files window, the text on tab 2, and
    // the character grid on tab 5. The fixed order lets the loop below compare by position. Each
    // call selects the tabs itself, because the call before it leaves tab 5 showing.
    const auto pictures = [&] {
        QList<QImage> images{form->filesWindow()->list()->viewport()->grab().toImage()};
        tabs->setCurrentIndex(2);
        images << tabs->currentWidget()->findChild<QTextEdit *>()->viewport()->grab().toImage();
        tabs->setCurrentIndex(5);
        images << form->findChild<RepertoirePage *>()->view()->grab().toImage();
        return images;
    };
    const QList<QImage> before = pictures();
    // A font removed: Qt forgets what the lists handed it.
    QVERIFY(QFile::remove(gone));
    // Asked for directly, so the test need not wait for the removal to be noticed in some other
    // way.
    form->refreshInstalledFamilies();
    QCOMPARE(form->installedFamilies().indexOf("Soon Gone"), -1);
    const QList<QImage> after = pictures();
    QCOMPARE(after.size(), before.size());
    // The same glyphs where they were (a view may have changed its height).
    for (int i = 0; i < before.size(); ++i) {
        // Both rectangles start at 0,0, so their intersection is the smaller width by the smaller
        // height. Pictures of 400x300 and 400x280 would be compared over their top 400x280 pixels.
        const QRect common = before[i].rect() & after[i].rect();
        QVERIFY2(after[i].copy(common) == before[i].copy(common), qPrintable(QStringLiteral("picture %1 changed").arg(i)));
    }
    FormFixture::close(*form);
}

// A file whose very bytes are installed already (in any folder, the
// system's too) is not copied again.
void TestOpenFiles::installingInstalledBytesCopiesNothing()
{
    FormFixture fixture;
    UserFolder user(fixture);
    auto form = fixture.create(user.conf);
    // Each fixture entry pairs a file name with the font's bytes. The bytes are written below
    // under another name, downloaded.ttf, so the match with the installed file has to come from
    // the contents.
    const FontBytes installed = standardFixtureFiles().front().second;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("downloaded.ttf"));
    QVERIFY(writeAll(copy, toQt(installed)));
    form->openFontFiles({copy});
    // The argument is a position among the opened files, and this test opened one.
    form->installOpenedFile(0);
    QCOMPARE(fixture.prompts.told.size(), 1);
    const QString system = TestEnv::fixtureDir() + QStringLiteral("/fonts/") + QString::fromStdString(standardFixtureFiles().front().first);
    // The person is told the full path of the file that already holds these bytes, which here lies
    // in the fixture folder and not in the person's own.
    QVERIFY2(fixture.prompts.told[0].contains(QStringLiteral("already installed as ") + QFileInfo(system).absoluteFilePath()),
             qPrintable(fixture.prompts.told[0]));
    QVERIFY(!QFileInfo::exists(user.data + QStringLiteral("/fonts/downloaded.ttf")));
    FormFixture::close(*form);
}

// A family with files of the person's and of the system's: only the
// person's go, and the message says the others stay.
void TestOpenFiles::removeTakesOnlyTheUsersCopies()
{
    FormFixture fixture;
    UserFolder user(fixture);
    const QString mine = user.data + QStringLiteral("/fonts/my-quill-sans.ttf");
    QVERIFY(QDir().mkpath(user.data + QStringLiteral("/fonts")));
    // Shares its family name with a fixture font, so the one family "Quill Sans" ends up with
    // files in both folders.
    QVERIFY(writeAll(mine, toQt(SfntBuilder::withFamily("Quill Sans", "Bold").setWeight(700).build())));
    auto form = fixture.create(user.conf);
    QStringList others;
    // The return value holds the files in the person's folder; the second argument collects the
    // family's remaining files, which the removal must leave alone.
    QCOMPARE(form->userFontFiles("Quill Sans", &others), QStringList{mine});
    QVERIFY(!others.isEmpty());
    form->cursor().selectInstalled(form->installedFamilies().indexOf("Quill Sans"));
    // Whether the remove action is visible is settled when the menu is about to show. Emitting the
    // signal runs that step without opening a popup, so it has to come after the family is
    // selected and before the action is looked at.
    Q_EMIT child<QMenu>(*form, "PopupMenuAll")->aboutToShow();
    auto *remove = child<QAction>(*form, "MI_RemoveUserFont");
    QVERIFY(remove->isVisible());
    remove->trigger();
    QVERIFY(!QFile::exists(mine));
    for (const QString &path : std::as_const(others))
        QVERIFY(QFile::exists(path));
    // The family stays listed because the fixture copies still provide it; compare
    // removeMovesOnlyTheUsersOwnFontsToTheTrash, where the last file goes and the family with it.
    QVERIFY(form->installedFamilies().indexOf("Quill Sans") >= 0);
    QCOMPARE(fixture.prompts.told.size(), 1);
    QVERIFY2(fixture.prompts.told[0].contains(QStringLiteral("stay")), qPrintable(fixture.prompts.told[0]));
    QCOMPARE(fixture.prompts.errors, QStringList());
    FormFixture::close(*form);
}

// The kind tells the test what to create at the path. An empty reason selects the branch that
// expects the file to open, so the "font" row is the control for the failing ones.
void TestOpenFiles::badFilesAreNamedAndSkipped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // a part of the message; empty: opened

    QTest::newRow("font")       << "font"   << "";
    QTest::newRow("not a font") << "text"   << "not a font";
    QTest::newRow("cut short")  << "cut"    << "cut short";
    QTest::newRow("folder")     << "folder" << "folder";
    QTest::newRow("fifo")       << "fifo"   << "FIFO";
    QTest::newRow("too large")  << "large"  << "too large";
}

void TestOpenFiles::badFilesAreNamedAndSkipped()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    FormFixture fixture;
    auto form = fixture.create();
    // The list and the current font are noted first, since opening a file, whether it succeeds or
    // fails, must leave both as they were.
    const int families = form->installedFamilies().count();
    const std::string current = form->cursor().CurrentFontName();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dropped ü.ttf"));
    const QByteArray font = fontBytes("Dropped");
    // The "cut" file is the first half of a real font, so it begins like one and ends too early.
    // The "large" file is a whole valid font stretched to one byte above kMaxFontFileBytes, which
    // leaves its size as the sole reason to refuse it.
    if (kind == QLatin1String("font"))
        QVERIFY(writeAll(path, font));
    else if (kind == QLatin1String("text"))
        QVERIFY(writeAll(path, "<html>a download page, not a font</html>"));
    else if (kind == QLatin1String("cut"))
        QVERIFY(writeAll(path, font.first(font.size() / 2)));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); // must not hang
    else if (kind == QLatin1String("large"))
        QVERIFY(writeAll(path, font) && QFile::resize(path, qint64(kMaxFontFileBytes) + 1));

    // Relative to the working folder, as a command line gives it.
    const QString saved = QDir::currentPath();
    // The working folder is shared by the whole process. It is put back right after the call and
    // before the checks, because a failed check returns at once and would leave later tests in a
    // folder that is then deleted.
    QVERIFY(QDir::setCurrent(dir.path()));
    form->openFontFiles({QStringLiteral("Dropped ü.ttf")});
    QDir::setCurrent(saved);

    if (reason.isEmpty()) {
        QCOMPARE(fixture.prompts.errors, QStringList());
        QCOMPARE(form->openedFiles().size(), std::size_t(1));
        // The name was given relative to the working folder, yet the entry holds the absolute
        // path, so it stays right after the working folder changes back.
        QCOMPARE(form->openedFiles()[0].path, path);
        QCOMPARE(form->openedFiles()[0].data, font);
        QCOMPARE(form->openedFiles()[0].kind.faceCount, 1u);
    } else {
        QCOMPARE(fixture.prompts.errors.size(), 1);
        // The message begins with the bare file name and then gives the reason. The reason is
        // matched without regard to case, so the rows above need not follow the wording's
        // capitals.
        QVERIFY2(fixture.prompts.errors[0].startsWith(QStringLiteral("Dropped ü.ttf: "))
                     && fixture.prompts.errors[0].contains(reason, Qt::CaseInsensitive),
                 qPrintable(fixture.prompts.errors[0]));
        QVERIFY(form->openedFiles().empty());
    }
    QCOMPARE(form->installedFamilies().count(), families);
    QCOMPARE(form->cursor().CurrentFontName(), current);
    FormFixture::close(*form);
}

// Opens a and b, rewrites a on disk and opens it again. The path identifies the entry: a keeps
// position 0 and takes the new bytes, and the count stays 2 where a second entry would have made
// it 3.
void TestOpenFiles::openingAgainKeepsOneEntry()
{
    FormFixture fixture;
    auto form = fixture.create();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.ttf"));
    const QString b = dir.filePath(QStringLiteral("b.ttf"));
    QVERIFY(writeAll(a, fontBytes("A")));
    QVERIFY(writeAll(b, fontBytes("B")));
    form->openFontFiles({a, b});
    QVERIFY(writeAll(a, fontBytes("A2")));
    form->openFontFiles({a});
    QCOMPARE(form->openedFiles().size(), std::size_t(2));
    QCOMPARE(form->openedFiles()[0].data, fontBytes("A2")); // read anew
    FormFixture::close(*form);
}

void TestOpenFiles::filesWindowListsEveryFace()
{
    FormFixture fixture;
    auto form = fixture.create();
    QVERIFY(!form->filesWindow()); // nothing opened: nothing new on screen
    QTemporaryDir dir;
    const QString single = dir.filePath(QStringLiteral("single.ttf"));
    const QString trio = dir.filePath(QStringLiteral("trio.ttc"));
    QVERIFY(writeAll(single, fontBytes("Single")));
    // One file with two faces. The window lists faces while openedFiles() lists files, so
    // single.ttf and trio.ttc together give three rows but two entries.
    const FontBytes collection = SfntBuilder::buildCollection(
        {SfntBuilder::withFamily("Trio", "Regular"), SfntBuilder::withFamily("Trio", "Bold")});
    QVERIFY(writeAll(trio, QByteArray(reinterpret_cast<const char *>(collection.data()), qsizetype(collection.size()))));

    form->openFontFiles({single, trio});
    FilesWindow *window = form->filesWindow();
    QVERIFY(window && window->isVisible());
    QAbstractItemModel *model = window->list()->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    QCOMPARE(names, (QStringList{QStringLiteral("Single Regular"), QStringLiteral("Trio Regular"), QStringLiteral("Trio Bold")}));
    // The accessible text adds the file name to the face's name, so that someone who hears the row
    // also learns which file it comes from.
    QCOMPARE(model->index(2, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Trio Bold, trio.ttc"));
    // The file opened last is current.
    QCOMPARE(window->currentFile(), 1);
    // Moving the current row is what refills the Info text, so each check of that text below
    // follows a change of row.
    window->list()->setCurrentIndex(model->index(0, 0));
    // Info: where the file is, and its names as the name reader finds them.
    auto *info = child<QPlainTextEdit>(*window, "MemoFileInfo");
    QVERIFY(info->toPlainText().contains(QStringLiteral("Location - ") + single));
    QVERIFY2(info->toPlainText().contains(QStringLiteral("Summary of \"Single\" Font Family")), qPrintable(info->toPlainText()));
    window->list()->setCurrentIndex(model->index(2, 0));
    QVERIFY(info->toPlainText().contains(QStringLiteral("Location - ") + trio));
    // Faces within a collection are counted from 0: row 2 is the second face of trio.ttc, hence
    // "font 1".
    QVERIFY2(info->toPlainText().contains(QStringLiteral("trio.ttc (font 1)")), qPrintable(info->toPlainText()));
    // Back to single.ttf, because the Close button acts on the file of the current row. Closing it
    // takes one row away and leaves two rows, both from the one remaining file.
    window->list()->setCurrentIndex(model->index(0, 0));

    child<QPushButton>(*window, "ButtonCloseFile")->click();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(form->openedFiles().size(), std::size_t(1));
    child<QPushButton>(*window, "ButtonCloseAll")->click();
    QCOMPARE(model->rowCount(), 0);
    // The emptied window is hidden and not destroyed; the pointers to it and to its model taken
    // earlier are still used here.
    QVERIFY(!window->isVisible());
    QCOMPARE(fixture.prompts.errors, QStringList());
    FormFixture::close(*form);
}

// Both rows pack the same TrueType font, so the expected names are equal and only the container
// and its format label differ.
void TestOpenFiles::webFontsAreDrawnFromTheirBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    const FontBytes ttf = SfntBuilder::withFamily("Web Face").build();
    QTest::newRow("woff")  << "web.woff"  << toQt(SfntBuilder::toWoff(ttf))  << "WOFF font";
    QTest::newRow("woff2") << "web.woff2" << toQt(SfntBuilder::toWoff2(ttf)) << "WOFF2 font";
}

// WOFF and WOFF2 keep their tables compressed: the list's name and sample
// come from Qt's font engine, which unpacks them; Info names the format.
void TestOpenFiles::webFontsAreDrawnFromTheirBytes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    FormFixture fixture;
    auto form = fixture.create();
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(name), bytes));
    form->openFontFiles({dir.filePath(name)});
    QCOMPARE(fixture.prompts.errors, QStringList());
    FilesWindow *window = form->filesWindow();
    QVERIFY(window);
    const QModelIndex row = window->list()->model()->index(0, 0);
    QCOMPARE(row.data().toString(), QStringLiteral("Web Face Regular"));
    const auto face = row.data(OpenedFacesModel::RawFaceRole).value<QRawFont>();
    QVERIFY(face.isValid());
    const QList<quint32> glyphs = face.glyphIndexesForString(QStringLiteral("A"));
    // Glyph 0 is the one a font uses for characters it lacks. An index other than 0 shows that the
    // character map was unpacked and really contains "A".
    QVERIFY(glyphs.size() == 1 && glyphs[0] != 0);
    // An outline that is not empty shows that the glyph data was unpacked too, and not just the
    // tables that map characters.
    QVERIFY(!face.pathForGlyph(glyphs[0]).isEmpty());
    // The names are read from the tables as the font engine decompressed them.
    const QString info = child<QPlainTextEdit>(*window, "MemoFileInfo")->toPlainText();
    QVERIFY2(info.contains(QStringLiteral("Format - ") + format), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Web Face")), qPrintable(info));
    // Its size is the file's; the size of its tables unpacked is said as such.
    const QRegularExpression size(QStringLiteral("\\nSize\\n%1 bytes in the file, \\d+ bytes unpacked\\n").arg(bytes.size()));
    QVERIFY2(size.match(info).hasMatch(), qPrintable(info));
    FormFixture::close(*form);
}

void TestOpenFiles::installTakesTheFontIntoTheInstalledList()
{
    FormFixture fixture;
    UserFolder user(fixture);
    // Without the configuration the person's folder would not be listed, and the checks for the
    // new family below would fail for a reason unrelated to installing.
    QVERIFY(!user.conf.isEmpty());
    auto form = fixture.create(user.conf);
    QTemporaryDir dir;
    const QString downloaded = dir.filePath(QStringLiteral("Fresh Face.ttf"));
    const QByteArray font = fontBytes("Fresh Face");
    QVERIFY(writeAll(downloaded, font));
    QCOMPARE(form->installedFamilies().indexOf("Fresh Face"), -1);

    form->openFontFiles({downloaded});
    // The button installs the file of the current row, here the one just opened; the later steps
    // call installOpenedFile with its position directly.
    child<QPushButton>(*form->filesWindow(), "ButtonInstall")->click();
    const QString installed = user.data + QStringLiteral("/fonts/Fresh Face.ttf");
    // The installed copy keeps the file's own name, space included, and holds exactly the bytes
    // that were opened.
    QCOMPARE(readAll(installed), font);
    // The list has been read again by the time the click returns, and the new family is made
    // current, with no refresh asked for by the test.
    QVERIFY(form->installedFamilies().indexOf("Fresh Face") >= 0);
    QCOMPARE(form->cursor().CurrentFontName(), std::string("Fresh Face"));
    QCOMPARE(fixture.prompts.told.size(), 1);
    QVERIFY(fixture.prompts.told[0].contains(QStringLiteral(" is installed as ")));

    // The same bytes again: nothing is asked or written.
    form->installOpenedFile(0);
    // Equal contents are recognised before the clash of names is, so the question about a taken
    // name does not come up.
    QCOMPARE(fixture.prompts.asked, QStringList());
    // value(1) gives an empty string if no second message was recorded, so a missing message fails
    // the check instead of indexing past the end of the list.
    QVERIFY(fixture.prompts.told.value(1).contains(QStringLiteral("already installed")));

    // Other bytes under that name: asked, and kept both when so answered.
    QVERIFY(writeAll(downloaded, fontBytes("Fresh Face Two")));
    // Opening the same path again replaces the contents of entry 0 in place, so the installs below
    // still use position 0 but now carry the new bytes.
    form->openFontFiles({downloaded});
    // The recorded answer must be set before the install that will ask for it. Cancel comes first,
    // to show that the installed file is left untouched.
    fixture.prompts.nameTaken = UserPrompts::NameTakenAnswer::Cancel;
    form->installOpenedFile(0);
    QCOMPARE(fixture.prompts.asked, QStringList{QStringLiteral("Fresh Face.ttf")});
    QCOMPARE(readAll(installed), font);
    fixture.prompts.nameTaken = UserPrompts::NameTakenAnswer::KeepBoth;
    form->installOpenedFile(0);
    // Keeping both puts a number before the suffix: "Fresh Face.ttf" is taken, so the new copy
    // becomes "Fresh Face (2).ttf" and the old one keeps its bytes.
    QCOMPARE(readAll(user.data + QStringLiteral("/fonts/Fresh Face (2).ttf")), fontBytes("Fresh Face Two"));
    QCOMPARE(readAll(installed), font);
    QVERIFY(form->installedFamilies().indexOf("Fresh Face Two") >= 0);
    QCOMPARE(fixture.prompts.errors, QStringList());
    FormFixture::close(*form);
}

void TestOpenFiles::installFailureNamesTheFile()
{
    FormFixture fixture;
    UserFolder user(fixture);
    // A regular file stands at the path of the data folder, so the fonts folder beneath it cannot
    // be made and the system reports "Not a directory".
    QVERIFY(writeAll(user.data, "a file where the data folder should be"));
    auto form = fixture.create(user.conf);
    const int families = form->installedFamilies().count();
    QTemporaryDir dir;
    const QString downloaded = dir.filePath(QStringLiteral("blocked.ttf"));
    QVERIFY(writeAll(downloaded, fontBytes("Blocked")));
    form->openFontFiles({downloaded});
    form->installOpenedFile(0);
    QCOMPARE(fixture.prompts.errors.size(), 1);
    // The file name appears twice: once as the prefix that failure messages carry, and once in the
    // reason itself, which goes on to name the target folder.
    QVERIFY2(fixture.prompts.errors[0].startsWith(QStringLiteral("blocked.ttf: Cannot install blocked.ttf into "))
                 && fixture.prompts.errors[0].contains(QStringLiteral("Not a directory")),
             qPrintable(fixture.prompts.errors[0]));
    QCOMPARE(fixture.prompts.told, QStringList());
    QCOMPARE(form->installedFamilies().count(), families);
    FormFixture::close(*form);
}

void TestOpenFiles::removeMovesOnlyTheUsersOwnFontsToTheTrash()
{
    FormFixture fixture;
    UserFolder user(fixture);
    const QString mine = user.data + QStringLiteral("/fonts/mine.ttf");
    QVERIFY(QDir().mkpath(user.data + QStringLiteral("/fonts")));
    QVERIFY(writeAll(mine, fontBytes("Mine Sans")));
    auto form = fixture.create(user.conf);
    // The position stays usable further down because nothing changes the installed list between
    // here and the selection of this row.
    const int row = form->installedFamilies().indexOf("Mine Sans");
    QVERIFY(row >= 0);
    auto *menu = child<QMenu>(*form, "PopupMenuAll");
    auto *remove = child<QAction>(*form, "MI_RemoveUserFont");
    QVERIFY(menu && remove);

    // A fixture family is a system font here: never offered.
    form->cursor().selectInstalled(form->installedFamilies().indexOf("Quill Sans"));
    Q_EMIT menu->aboutToShow();
    // The negative case runs first, and the menu signal is then emitted again for the person's own
    // family. The same action must change from hidden to visible, which shows that it is worked
    // out anew each time the menu opens.
    QVERIFY(!remove->isVisible());
    QVERIFY(form->userFontFiles("Quill Sans").isEmpty());

    form->cursor().selectInstalled(row);
    Q_EMIT menu->aboutToShow();
    QVERIFY(remove->isVisible());
    remove->trigger();
    QVERIFY(!QFile::exists(mine));
    // The trash of the freedesktop.org standard lies under XDG_DATA_HOME, so with the variable
    // redirected the file lands in the test's folder and not in the real trash. The file itself
    // goes under files, and a matching .trashinfo record goes under info.
    QCOMPARE(readAll(user.data + QStringLiteral("/Trash/files/mine.ttf")), fontBytes("Mine Sans"));
    QVERIFY(QFile::exists(user.data + QStringLiteral("/Trash/info/mine.ttf.trashinfo")));
    QCOMPARE(form->installedFamilies().indexOf("Mine Sans"), -1);
    QCOMPARE(fixture.prompts.errors, QStringList());
    FormFixture::close(*form);
}

void TestOpenFiles::ctrlOAndDropsOpenFiles()
{
    World w(FiveSelected);
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("chosen.otf"));
    const QString dropped = dir.filePath(QStringLiteral("dropped.ttf"));
    QVERIFY(writeAll(chosen, fontBytes("Chosen")));
    QVERIFY(writeAll(dropped, fontBytes("Dropped")));
    int asked = 0;
    // Stands in for the Open dialog, which would otherwise wait for a person. Counting the calls
    // shows that one key press asks once.
    w.form->setFileChooser([&] {
        ++asked;
        return QStringList{chosen};
    });
    QTest::keyClick(w.all(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QCOMPARE(w.form->openedFiles().size(), std::size_t(1));

    // The events below refer to this data without owning it, so it has to outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    // A drop goes where the drag entered and was accepted.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the result can be checked on the next
    // line without running the event loop.
    QApplication::sendEvent(w.form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.form.get(), &drop);
    QCOMPARE(w.form->openedFiles().size(), std::size_t(2));
    // The dropped file is added after the one chosen with Ctrl+O, so opening more files keeps the
    // earlier ones and their positions.
    QCOMPARE(w.form->openedFiles()[1].path, dropped);
    QCOMPARE(w.fixture.prompts.errors, QStringList());
}

// The same four paths are sent in by three routes, and the checks at the end of the test are
// shared, so each route must group its failures in the same way.
void TestOpenFiles::failuresOfOneRequestMakeOneMessage_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("command line or a later start") << "start";
    QTest::newRow("Open dialog") << "dialog";
    QTest::newRow("drop") << "drop";
}

// However many files of one request fail, the person gets one message
// naming them with their reasons; the others open.
void TestOpenFiles::failuresOfOneRequestMakeOneMessage()
{
    QFETCH(QString, how);
    World w(FiveSelected);
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("good.ttf")), fontBytes("Good")));
    QVERIFY(writeAll(dir.filePath(QStringLiteral("notes.ttf")), "shopping list, not a font"));
    QStringList paths;
    // The good file stands between bad ones, which shows that a failure does not stop the rest of
    // the request. Of the four paths three fail, two because nothing is there and one because of
    // its contents.
    for (const char *name : {"missing-1.ttf", "good.ttf", "notes.ttf", "missing-2.ttf"})
        paths << dir.filePath(QString::fromLatin1(name));

    if (how == QLatin1String("start")) {
        w.form->openFontFiles(paths);
    } else if (how == QLatin1String("dialog")) {
        w.form->setFileChooser([&] { return paths; });
        QTest::keyClick(w.all(), Qt::Key_O, Qt::ControlModifier);
    } else {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : std::as_const(paths))
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &drop);
    }
    // notOpened holds one list per message, with one line per failed file. Here that is one list
    // of three lines, in the order of the request with good.ttf left out.
    const RecordingPrompts &prompts = w.fixture.prompts;
    QCOMPARE(prompts.notOpened.size(), 1);
    const QStringList &message = prompts.notOpened[0];
    QCOMPARE(message.size(), 3);
    QVERIFY2(message[0].startsWith(QStringLiteral("missing-1.ttf: ")) && message[1].startsWith(QStringLiteral("notes.ttf: "))
                 && message[2].startsWith(QStringLiteral("missing-2.ttf: ")),
             qPrintable(message.join(u'|')));
    QVERIFY2(message[0].contains(QStringLiteral("No such file")), qPrintable(message[0]));
    QCOMPARE(w.form->openedFiles().size(), std::size_t(1));
    // At no moment were two messages on screen together.
    QCOMPARE(prompts.mostShowing, 1);
}

// A later start hands its files over while a message shows (its modal loop
// serves the socket): their failures never open a message inside it, but
// wait, and all that waited come in one message after it.
void TestOpenFiles::failuresArrivingWhileAMessageShowsWaitForIt()
{
    FormFixture fixture;
    auto form = fixture.create();
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("good.ttf")), fontBytes("Good")));
    // Runs while the first message is showing, which makes these calls nested inside the outer
    // openFontFiles. A failed QCOMPARE in here leaves only this function, though Qt Test still
    // records the failure.
    fixture.prompts.whileShowing = [&] {
        form->openFontFiles({dir.filePath(QStringLiteral("b.ttf"))});
        form->openFontFiles({dir.filePath(QStringLiteral("c.ttf")), dir.filePath(QStringLiteral("good.ttf"))});
        // Files that open still open at once.
        QCOMPARE(form->openedFiles().size(), std::size_t(1));
    };
    // Starts the chain: a.ttf fails and its message shows, then b.ttf and c.ttf fail meanwhile and
    // are held back. Both messages are expected by the time this call returns, since the checks
    // below follow without running the event loop.
    form->openFontFiles({dir.filePath(QStringLiteral("a.ttf"))});

    const QList<QStringList> &messages = fixture.prompts.notOpened;
    QCOMPARE(fixture.prompts.mostShowing, 1);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].size(), 1);
    QVERIFY(messages[0][0].startsWith(QStringLiteral("a.ttf: ")));
    // The failures of two separate requests share the second message, in the order in which they
    // arrived.
    QCOMPARE(messages[1].size(), 2);
    QVERIFY(messages[1][0].startsWith(QStringLiteral("b.ttf: ")) && messages[1][1].startsWith(QStringLiteral("c.ttf: ")));
    FormFixture::close(*form);
}

// The rows lie on both sides of the limit: one file has its own wording, five are all named, and
// twelve go beyond it.
void TestOpenFiles::theMessageNamesTheFirstFewAndCountsTheRest_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("lines"); // the message's lines after the first
    const QString reason = QStringLiteral("No such file or directory");
    // With a single failure the first line already holds the path, so the reason stands alone on
    // the next.
    QTest::newRow("one") << 1 << QStringList{reason};
    QStringList five;
    for (int i = 0; i < 5; ++i)
        five << QStringLiteral("\"/fonts/%1.ttf\": %2").arg(i).arg(reason);
    QTest::newRow("five") << 5 << five;
    // Five of the twelve are named, and 12 - 5 leaves the 7 that are counted.
    QTest::newRow("twelve") << 12 << (QStringList(five) << QStringLiteral("and 7 more."));
}

// Works on made-up failures and calls the text functions directly, so no form, file or message box
// is needed.
void TestOpenFiles::theMessageNamesTheFirstFewAndCountsTheRest()
{
    QFETCH(int, count);
    QFETCH(QStringList, lines);
    QList<FileFailure> failures;
    for (int i = 0; i < count; ++i)
        failures.push_back({QStringLiteral("/fonts/%1.ttf").arg(i), QStringLiteral("No such file or directory")});
    // The first line is taken off and checked by itself, since its wording depends on the count;
    // what remains must equal the row's lines exactly. The details are then checked by their line
    // breaks: twelve failures give twelve lines and so eleven breaks, with none at the end.
    QStringList text = notOpenedText(failures).split(u'\n');
    const QString first = text.takeFirst();
    QCOMPARE(first, count == 1 ? QStringLiteral("The file \"/fonts/0.ttf\" could not be opened:")
                               : QStringLiteral("%1 files could not be opened:").arg(count));
    QCOMPARE(text, lines);
    // The details name every one.
    QCOMPARE(notOpenedDetails(failures).count(u'\n'), count - 1);
}

// The three routes differ in how the name reaches the form: whole, completed from the working
// folder, or decoded from a URL.
void TestOpenFiles::namesThatAreNotUtf8AreOpened_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("absolute") << "absolute";
    QTest::newRow("relative to the working folder") << "relative";
    QTest::newRow("dropped") << "drop";
}

// A name of bytes that are not UTF-8 is kept as those bytes all the way.
void TestOpenFiles::namesThatAreNotUtf8AreOpened()
{
    QFETCH(QString, how);
    const bool relative = how == QLatin1String("relative");
    FormFixture fixture;
    auto form = fixture.create();
    QTemporaryDir dir;
    // Each hex escape is followed by a character that is not a hex digit (a backslash, a space,
    // "t" or "."), which is what ends it. Putting a digit or a letter from a to f there would
    // change the byte.
    const QByteArray name = "bad\xff\xfe \xe9t\xe9.ttf";
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    const QByteArray font = fontBytes("Not Unicode");
    // The file is made with the system call because it takes the name as raw bytes, whereas a
    // QString name would have to be encoded first. O_EXCL makes the call fail if the name already
    // exists.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, font.constData(), std::size_t(font.size())), ssize_t(font.size()));
    ::close(fd);
    // Deletes the file by its raw name. The guard is declared after the temporary folder, so it
    // runs before that folder is cleared away, and it also runs when a check fails.
    const auto removeFile = qScopeGuard([&] { ::unlink(path.constData()); });

    const QString saved = QDir::currentPath();
    if (relative)
        QVERIFY(QDir::setCurrent(dir.path()));
    if (how == QLatin1String("drop")) {
        // As a file manager offers it: a file URL of the percent-encoded bytes.
        QMimeData data;
        data.setUrls({QUrl::fromEncoded("file://" + path.toPercentEncoding("/"))});
        form->openFontFiles(droppedPaths(&data));
    } else {
        form->openFontFiles({LocalPath::fromBytes(relative ? name : path)});
    }
    // Put back before the checks, for they return from the test on failure.
    QDir::setCurrent(saved);
    QCOMPARE(fixture.prompts.errors, QStringList());
    QCOMPARE(form->openedFiles().size(), std::size_t(1));
    // Compared as bytes, since that is where a lost or replaced character would show. For the
    // relative route this also shows that the folder was added without disturbing the name.
    QCOMPARE(LocalPath::toBytes(form->openedFiles()[0].path), path);
    QCOMPARE(form->openedFiles()[0].data, font);
    FormFixture::close(*form);
}

// Supplies main(), with the application object the widgets need. The .moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestOpenFiles)
#include "tst_openfiles.moc"
