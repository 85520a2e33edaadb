#include "ui/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "platform/DataFolder.h"
#include "ui/UserPrompts.h"

#include "FixtureFonts.h"
#include "SfntBuilder.h"
#include "TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <filesystem>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace quillmere;

namespace {

const QString ProgramFolder = QStringLiteral("/opt/quillmere/");

// Answers the window's questions and records them.
class FakePrompts final : public UserPrompts
{
public:
    void fileError(QWidget *, const QString &path, const QString &reason) override
    {
        errors << QFileInfo(path).fileName() + QStringLiteral(": ") + reason;
    }
    bool confirmReplace(QWidget *, const QString &path) override
    {
        asked << QFileInfo(path).fileName();
        return replace;
    }
    bool retrySave(QWidget *, const QString &path, const QString &) override
    {
        retried << QFileInfo(path).fileName();
        return false;
    }
    QStringList errors, asked, retried;
    bool replace = false;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QByteArray defaultSettings()
{
    TConfigRecord record;
    record.SetDefaultSettings(ProgramFolder.toStdString());
    return QByteArray(reinterpret_cast<const char *>(record.bytes().data()), 1092);
}

// A window over a test world of its own.
struct Fixture
{
    Fixture() { ensureDataFolder(env.dataFolder()); }
    std::unique_ptr<TFormDrumo> create()
    {
        auto form = std::make_unique<TFormDrumo>(
            FormEnvironment{env.dataFolder(), ProgramFolder, test::TestEnv::fixtureConfig(), &prompts, {}});
        form->FormCreate();
        return form;
    }
    static void close(TFormDrumo &form)
    {
        form.requestClose();
        QTRY_VERIFY(form.isClosed());
    }
    QString settings() const { return env.dataFolder() + QStringLiteral("QLMR.cfg"); }
    QString selected() const { return env.dataFolder() + QStringLiteral("Selected.cfg"); }
    test::TestEnv env;
    FakePrompts prompts;
};

template<typename T>
T *child(QWidget &form, const char *name)
{
    return form.findChild<T *>(QString::fromLatin1(name));
}

} // namespace

class TestFormDrumo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStart();
    void settingsFile_data();
    void settingsFile();
    void unreadableSettingsAreNeverOverwrittenUnasked_data();
    void unreadableSettingsAreNeverOverwrittenUnasked();
    void unwritableDataFolderOffersRetry();
    void selectedFile_data();
    void selectedFile();
    void unreadableSelectedFileKeepsItsEntriesAndAsks();
    void columnWidthsAreSavedAndClamped();
    void tabFlags_data();
    void tabFlags();
    void closeRunsOnceAndOnlyAfterCreate();
    void closeAnswersAnOpenModalWindow();
    void catalogueRebuild_data();
    void catalogueRebuild();
};

void TestFormDrumo::firstStart()
{
    Fixture f;
    auto form = f.create();
    QCOMPARE(readAll(f.settings()), defaultSettings());
    QCOMPARE(readAll(f.selected()), QByteArray());
    QVERIFY(f.prompts.errors.isEmpty());

    auto *all = child<QTableView>(*form, "ListView1");
    auto *sel = child<QTableView>(*form, "ListViewSel1");
    QCOMPARE(all->model()->rowCount(), form->installedFamilies().count());
    QCOMPARE(all->model()->rowCount(), 10); // nine fixture families and "Default"
    QCOMPARE(all->columnWidth(0), 200);
    QCOMPARE(sel->columnWidth(0), 200);
    QVERIFY(!all->horizontalHeader()->isVisibleTo(all));
    QCOMPARE(child<QLabel>(*form, "StatusBarAllPanel0")->text(), QStringLiteral("Quantity 10"));
    QCOMPARE(child<QLabel>(*form, "StatusBarAllPanel1")->text(), QStringLiteral("Size 18"));
    QCOMPARE(child<QLabel>(*form, "StatusBarSelPanel0")->text(), QStringLiteral("Selected 0"));
    QCOMPARE(child<QLabel>(*form, "StatusBarSelPanel1")->text(), QStringLiteral("Size 18"));
    QCOMPARE(all->font().pointSize(), 21);
    QCOMPARE(form->AllIndex, 0);
    QVERIFY(form->CurrentFromAll);
    QCOMPARE(form->CurrentFontName, form->installedFamilies().name(0));
    QCOMPARE(all->currentIndex().row(), 0);
    // The record's MaximizeAtStart default is 1: stored files rely on it.
    QVERIFY(form->windowState() & Qt::WindowMaximized);
    auto *pages = child<QTabWidget>(*form, "PageControl1");
    QCOMPARE(pages->count(), 5);
    QVERIFY(!pages->isTabVisible(1));
    QVERIFY(pages->isTabVisible(2) && pages->isTabVisible(3) && pages->isTabVisible(4));

    Fixture::close(*form);
    QCOMPARE(readAll(f.settings()), defaultSettings());
    QCOMPARE(readAll(f.selected()), QByteArray());
}

void TestFormDrumo::settingsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("afterStart");
    QTest::addColumn<QByteArray>("afterClose");

    const QByteArray defaults = defaultSettings();
    QByteArray wrongSignature = defaults;
    wrongSignature[0] = char(201);
    QTest::newRow("1091 bytes") << defaults.left(1091) << defaults << defaults;
    QTest::newRow("empty file") << QByteArray() << defaults << defaults;
    QTest::newRow("signature 201") << wrongSignature << defaults << defaults;

    // A valid record with other values in every reserved place survives.
    QByteArray custom = defaults;
    custom.replace(12, 24, QByteArray(24, char(0x11)));
    custom.replace(57, 512, QByteArray(511, 'p') + '\0');
    custom.replace(569, 512, QByteArray("other\0tail", 10) + QByteArray(502, 'q'));
    custom[38] = char(0x38);
    custom[1082] = 0;
    custom[1088] = 7;
    custom[1090] = char(0x90);
    QTest::newRow("reserved fields carried through") << custom << custom << custom;

    QByteArray long2000 = defaults + QByteArray(908, 'z');
    QTest::newRow("2000 bytes") << long2000 << long2000 << defaults;

    QByteArray byte56 = defaults;
    byte56[56] = char(255);
    QTest::newRow("byte 56 of 255") << byte56 << byte56 << defaults;
}

void TestFormDrumo::settingsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, afterStart);
    QFETCH(QByteArray, afterClose);
    Fixture f;
    writeAll(f.settings(), file);
    auto form = f.create();
    QCOMPARE(readAll(f.settings()), afterStart);
    Fixture::close(*form);
    QCOMPARE(readAll(f.settings()), afterClose);
    QVERIFY(f.prompts.errors.isEmpty());
    QVERIFY(f.prompts.asked.isEmpty());
}

void TestFormDrumo::unreadableSettingsAreNeverOverwrittenUnasked_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("keep the old file") << false;
    QTest::newRow("replace it") << true;
}

void TestFormDrumo::unreadableSettingsAreNeverOverwrittenUnasked()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a FIFO");
#else
    QFETCH(bool, replace);
    Fixture f;
    f.prompts.replace = replace;
    // A FIFO cannot be read as a settings file (and must not block us).
    QCOMPARE(::mkfifo(QFile::encodeName(f.settings()).constData(), 0600), 0);
    auto form = f.create();
    QCOMPARE(f.prompts.errors.size(), 1);
    QVERIFY(f.prompts.errors.at(0).startsWith(QStringLiteral("QLMR.cfg: ")));
    QVERIFY(QFileInfo(f.settings()).isSymLink() || !QFileInfo(f.settings()).isFile());
    QCOMPARE(form->config().FontSize(), 18); // the defaults, in memory
    Fixture::close(*form);
    QCOMPARE(f.prompts.asked, QStringList{QStringLiteral("QLMR.cfg")});
    QCOMPARE(QFileInfo(f.settings()).isFile(), replace);
    if (replace)
        QCOMPARE(readAll(f.settings()), defaultSettings());
#endif
}

void TestFormDrumo::unwritableDataFolderOffersRetry()
{
    Fixture f;
    // The data folder is a file: nothing can be written in it.
    QDir(f.env.dataFolder()).removeRecursively();
    writeAll(QDir::cleanPath(f.env.dataFolder()), "in the way");
    auto form = f.create();
    QCOMPARE(f.prompts.errors.size(), 2); // the defaults and the empty list could not be written
    Fixture::close(*form);
    QCOMPARE(f.prompts.retried, (QStringList{QStringLiteral("QLMR.cfg"), QStringLiteral("Selected.cfg")}));
    QCOMPARE(readAll(QDir::cleanPath(f.env.dataFolder())), QByteArray("in the way"));
}

void TestFormDrumo::selectedFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QByteArray>("afterClose");
    QTest::newRow("two names") << QByteArray("Quill Sans\r\nAlpha Serif\r\n") << 2
                               << QByteArray("Quill Sans\r\nAlpha Serif\r\n");
    QTest::newRow("LF, no last line end") << QByteArray("A\nB") << 2 << QByteArray("A\r\nB\r\n");
    QTest::newRow("not UTF-8") << QByteArray("Caf\xe9\r\n") << 1 << QByteArray("Caf\xe9\r\n");
    QTest::newRow("byte 26") << QByteArray("A\r\n\x1a" "B\r\n") << 1 << QByteArray("A\r\n");
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
}

void TestFormDrumo::selectedFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, entries);
    QFETCH(QByteArray, afterClose);
    Fixture f;
    writeAll(f.selected(), file);
    auto form = f.create();
    QCOMPARE(form->selectedFonts().count(), entries);
    QCOMPARE(child<QTableView>(*form, "ListViewSel1")->model()->rowCount(), entries);
    QCOMPARE(child<QLabel>(*form, "StatusBarSelPanel0")->text(), QStringLiteral("Selected %1").arg(entries));
    QCOMPARE(readAll(f.selected()), file); // reading never writes
    Fixture::close(*form);
    QCOMPARE(readAll(f.selected()), afterClose);
}

void TestFormDrumo::unreadableSelectedFileKeepsItsEntriesAndAsks()
{
    Fixture f;
    QVERIFY(QDir().mkdir(f.selected())); // a folder by that name cannot be read
    auto form = f.create();
    QCOMPARE(f.prompts.errors.size(), 1);
    QVERIFY(f.prompts.errors.at(0).startsWith(QStringLiteral("Selected.cfg: ")));
    QCOMPARE(form->selectedFonts().count(), 0);
    Fixture::close(*form);
    QCOMPARE(f.prompts.asked, QStringList{QStringLiteral("Selected.cfg")});
    QVERIFY(QFileInfo(f.selected()).isDir());
}

void TestFormDrumo::columnWidthsAreSavedAndClamped()
{
    Fixture f;
    QByteArray settings = defaultSettings();
    settings.replace(4, 4, QByteArray::fromHex("f6ffffff")); // -10
    settings.replace(8, 4, QByteArray::fromHex("2c010000")); // 300
    writeAll(f.settings(), settings);
    auto form = f.create();
    auto *all = child<QTableView>(*form, "ListView1");
    QCOMPARE(all->columnWidth(0), 50);
    QCOMPARE(child<QTableView>(*form, "ListViewSel1")->columnWidth(0), 300);
    QCOMPARE(form->config().ColWidthAll(), -10); // the record keeps its bytes until saved
    all->setColumnWidth(0, 321);
    Fixture::close(*form);
    const QByteArray saved = readAll(f.settings());
    QCOMPARE(saved.mid(4, 8), QByteArray::fromHex("410100002c010000"));
}

void TestFormDrumo::tabFlags_data()
{
    QTest::addColumn<QByteArray>("flags"); // offsets 1084..1087
    QTest::addColumn<QList<bool>>("visible");
    QTest::newRow("defaults") << QByteArray::fromHex("00010101") << QList<bool>{true, false, true, true, true};
    QTest::newRow("all off: Installed only") << QByteArray::fromHex("00000000")
                                             << QList<bool>{true, false, false, false, false};
    QTest::newRow("any non-zero is on") << QByteArray::fromHex("ff020000")
                                        << QList<bool>{true, true, true, false, false};
}

void TestFormDrumo::tabFlags()
{
    QFETCH(QByteArray, flags);
    QFETCH(QList<bool>, visible);
    Fixture f;
    QByteArray settings = defaultSettings();
    settings.replace(1084, 4, flags);
    writeAll(f.settings(), settings);
    auto form = f.create();
    auto *pages = child<QTabWidget>(*form, "PageControl1");
    for (int i = 0; i < 5; ++i)
        QCOMPARE(pages->isTabVisible(i), visible.at(i));
    Fixture::close(*form);
}

void TestFormDrumo::closeRunsOnceAndOnlyAfterCreate()
{
    Fixture f;
    auto form = std::make_unique<TFormDrumo>(
        FormEnvironment{f.env.dataFolder(), ProgramFolder, test::TestEnv::fixtureConfig(), &f.prompts, {}});
    // A close request before FormCreate has finished waits for it.
    form->requestClose();
    QTest::qWait(20);
    QVERIFY(!form->isClosed());
    QVERIFY(!QFile::exists(f.settings()));
    form->FormCreate();
    QTRY_VERIFY(form->isClosed());
    QCOMPARE(readAll(f.settings()), defaultSettings());
    // Later requests do nothing: the file written at close stays as it is.
    QFile::remove(f.settings());
    form->requestClose();
    form->requestClose();
    QTest::qWait(20);
    QVERIFY(!QFile::exists(f.settings()));
}

void TestFormDrumo::closeAnswersAnOpenModalWindow()
{
    Fixture f;
    writeAll(f.selected(), "Quill Sans\r\n");
    auto form = f.create();
    form->show();
    bool requested = false;
    QTimer::singleShot(50, form.get(), [&] {
        requested = true;
        form->requestClose();
    });
    QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("t"), QMessageBox::Ok, form.get());
    box.exec(); // returns because the close request answers it
    QVERIFY(requested);
    QTRY_VERIFY(form->isClosed());
    QCOMPARE(readAll(f.selected()), QByteArray("Quill Sans\r\n"));
    QCOMPARE(readAll(f.settings()).size(), 1092);
}

void TestFormDrumo::catalogueRebuild_data()
{
    QTest::addColumn<QString>("current");   // the family at AllIndex before the change
    QTest::addColumn<QStringList>("remove"); // font files taken away
    QTest::addColumn<QString>("expected");  // the family at AllIndex afterwards
    const QString mike = QStringLiteral("Mike"), oscar = QStringLiteral("Oscar");
    QTest::newRow("row follows its family") << mike << QStringList{} << mike;
    // Alpha comes in before them; a family that goes leaves its row number.
    QTest::newRow("family gone: row stays") << mike << QStringList{QStringLiteral("mike.ttf")}
                                            << QStringLiteral("Default");
    QTest::newRow("row past the end: clamped")
        << oscar << QStringList{QStringLiteral("mike.ttf"), QStringLiteral("oscar.ttf")} << QStringLiteral("Default");
}

void TestFormDrumo::catalogueRebuild()
{
    QFETCH(QString, current);
    QFETCH(QStringList, remove);
    QFETCH(QString, expected);
    Fixture f;
    const std::filesystem::path root = f.env.root().toStdString();
    for (const char *family : {"Mike", "Oscar"}) {
        const std::string file = QString::fromLatin1(family).toLower().toStdString() + ".ttf";
        QVERIFY(test::writeFile(root / "fonts" / file, test::SfntBuilder::withFamily(family).build()));
    }
    QVERIFY(test::writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));
    TFormDrumo form(FormEnvironment{f.env.dataFolder(), ProgramFolder,
                                    QString::fromStdString((root / "fonts.conf").string()), &f.prompts, {}});
    form.FormCreate();
    QCOMPARE(form.installedFamilies().count(), 3); // Default, Mike, Oscar
    form.AllIndex = form.installedFamilies().indexOf(current.toStdString());

    // Fontconfig compares folder times in whole seconds.
    const std::time_t built = std::time(nullptr);
    while (std::time(nullptr) == built)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QVERIFY(test::writeFile(root / "fonts/alpha.ttf", test::SfntBuilder::withFamily("Alpha").build()));
    for (const QString &file : remove)
        QVERIFY(QFile::remove(QString::fromStdString((root / "fonts").string()) + QLatin1Char('/') + file));
    form.refreshInstalledFamilies();

    const int count = 4 - int(remove.size());
    QCOMPARE(form.installedFamilies().count(), count);
    QCOMPARE(QString::fromStdString(form.installedFamilies().name(form.AllIndex)), expected);
    QCOMPARE(QString::fromStdString(form.CurrentFontName), expected);
    auto *all = child<QTableView>(form, "ListView1");
    QCOMPARE(all->model()->rowCount(), count);
    QCOMPARE(all->currentIndex().row(), form.AllIndex);
    QCOMPARE(child<QLabel>(form, "StatusBarAllPanel0")->text(), QStringLiteral("Quantity %1").arg(count));
    Fixture::close(form);
}

QTEST_MAIN(TestFormDrumo)
#include "tst_formdrumo.moc"
