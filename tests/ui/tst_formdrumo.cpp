// The window's start, close and installed-font changes.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"

#include "FormFixture.h"

#include "FixtureFonts.h"
#include "SfntBuilder.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QAction>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <ctime>
#include <filesystem>
#include <thread>

using namespace quillmere;
using namespace quillmere::test;

class TestFormDrumo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStart();
    void tabFlags_data();
    void tabFlags();
    void closeRunsOnceAndOnlyAfterCreate();
    void closeAnswersAnOpenModalWindow();
    void catalogueRebuild_data();
    void catalogueRebuild();
    void rebuildKeepsTheSelectedFont_data();
    void rebuildKeepsTheSelectedFont();
    void stepCommandsFollowARebuild();
    void infoFindsAFileCopiedIn();
    void sessionSaveRequestSavesAndGoesOn();
    void searchGoesOnOverARebuiltList();
};

void TestFormDrumo::firstStart()
{
    FormFixture f;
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
    QCOMPARE(form->cursor().AllIndex(), 0);
    QVERIFY(form->cursor().CurrentFromAll());
    QCOMPARE(form->cursor().CurrentFontName(), form->installedFamilies().name(0));
    QCOMPARE(all->currentIndex().row(), 0);
    // The record's MaximizeAtStart default is 1: stored files rely on it.
    QVERIFY(form->windowState() & Qt::WindowMaximized);
    auto *pages = child<QTabWidget>(*form, "PageControl1");
    QCOMPARE(pages->count(), 6);
    QVERIFY(!pages->isTabVisible(1));
    QVERIFY(pages->isTabVisible(2) && pages->isTabVisible(3) && pages->isTabVisible(4));
    // The Characters tab has no flag in the record: always shown.
    QVERIFY(pages->isTabVisible(5));

    FormFixture::close(*form);
    QCOMPARE(readAll(f.settings()), defaultSettings());
    QCOMPARE(readAll(f.selected()), QByteArray());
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
    FormFixture f;
    QByteArray settings = defaultSettings();
    settings.replace(1084, 4, flags);
    QVERIFY(writeAll(f.settings(), settings));
    auto form = f.create();
    auto *pages = child<QTabWidget>(*form, "PageControl1");
    for (int i = 0; i < 5; ++i)
        QCOMPARE(pages->isTabVisible(i), visible.at(i));
    FormFixture::close(*form);
}

void TestFormDrumo::closeRunsOnceAndOnlyAfterCreate()
{
    FormFixture f;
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
    FormFixture f;
    QVERIFY(writeAll(f.selected(), "Quill Sans\r\n"));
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
    QTest::addColumn<bool>("byInfoTab");    // noticed by the Info tab's scan, not by activation
    const QString mike = QStringLiteral("Mike"), oscar = QStringLiteral("Oscar");
    QTest::newRow("row follows its family") << mike << QStringList{} << mike << false;
    // Alpha comes in before them; a family that goes leaves its row number.
    QTest::newRow("family gone: row stays") << mike << QStringList{QStringLiteral("mike.ttf")}
                                            << QStringLiteral("Default") << false;
    QTest::newRow("row past the end: clamped")
        << oscar << QStringList{QStringLiteral("mike.ttf"), QStringLiteral("oscar.ttf")} << QStringLiteral("Default")
        << false;
    QTest::newRow("the Info tab's scan updates the list too") << mike << QStringList{} << mike << true;
}

namespace {

// A font folder of its own with "Mike" and "Oscar"; returns its configuration.
QString mikeAndOscar(const FormFixture &f)
{
    const std::filesystem::path root = f.env.root().toStdString();
    for (const char *family : {"Mike", "Oscar"}) {
        const std::string file = QString::fromLatin1(family).toLower().toStdString() + ".ttf";
        if (!test::writeFile(root / "fonts" / file, test::SfntBuilder::withFamily(family).build()))
            return {};
    }
    if (!test::writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"))
        return {};
    return QString::fromStdString((root / "fonts.conf").string());
}

// Installs a font of family into that folder, and takes away files.
void changeFonts(const FormFixture &f, const char *family, const QStringList &remove = {})
{
    // Let the change land in a later second than the build, as most do.
    const std::time_t built = std::time(nullptr);
    while (std::time(nullptr) == built)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const QString fonts = f.env.root() + QStringLiteral("/fonts/");
    QVERIFY(test::writeFile((fonts + QString::fromLatin1(family).toLower() + QStringLiteral(".ttf")).toStdString(),
                            test::SfntBuilder::withFamily(family).build()));
    for (const QString &file : remove)
        QVERIFY(QFile::remove(fonts + file));
}

} // namespace

void TestFormDrumo::catalogueRebuild()
{
    QFETCH(QString, current);
    QFETCH(QStringList, remove);
    QFETCH(QString, expected);
    QFETCH(bool, byInfoTab);
    FormFixture f;
    const auto created = f.create(mikeAndOscar(f));
    TFormDrumo &form = *created;
    QCOMPARE(form.installedFamilies().count(), 3); // Default, Mike, Oscar
    form.cursor().selectInstalled(form.installedFamilies().indexOf(current.toStdString()));

    changeFonts(f, "Alpha", remove);
    if (byInfoTab)
        child<QTabWidget>(form, "PageControl1")->setCurrentIndex(4);
    else
        form.refreshInstalledFamilies();

    const int count = 4 - int(remove.size());
    QCOMPARE(form.installedFamilies().count(), count);
    QCOMPARE(QString::fromStdString(form.installedFamilies().name(form.cursor().AllIndex())), expected);
    QCOMPARE(QString::fromStdString(form.cursor().CurrentFontName()), expected);
    auto *all = child<QTableView>(form, "ListView1");
    QCOMPARE(all->model()->rowCount(), count);
    QCOMPARE(all->currentIndex().row(), form.cursor().AllIndex());
    QCOMPARE(child<QLabel>(form, "StatusBarAllPanel0")->text(), QStringLiteral("Quantity %1").arg(count));
    FormFixture::close(form);
}

void TestFormDrumo::rebuildKeepsTheSelectedFont_data()
{
    QTest::addColumn<bool>("byInfoTab"); // noticed by the Info tab's scan, not by activation
    QTest::newRow("activation") << false;
    QTest::newRow("Info tab") << true;
}

void TestFormDrumo::rebuildKeepsTheSelectedFont()
{
    // The Selected list is the source; the installed fonts change. The
    // Installed list's row is moved by the program, not by a person: the
    // current font stays the Selected family.
    QFETCH(bool, byInfoTab);
    FormFixture f;
    QVERIFY(writeAll(f.selected(), "Oscar\r\n"));
    const auto created = f.create(mikeAndOscar(f));
    TFormDrumo &form = *created;
    form.showAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *pages = child<QTabWidget>(form, "PageControl1");
    pages->setCurrentIndex(1);
    pages->setCurrentIndex(2);
    const QString installedStatus = child<QLabel>(form, "StatusBarAllPanel2")->text();

    changeFonts(f, "Alpha");
    if (byInfoTab)
        pages->setCurrentIndex(4);
    else
        form.OnActivateProc();

    QCOMPARE(form.installedFamilies().count(), 4);
    QCOMPARE(form.cursor().CurrentFontName(), std::string("Oscar"));
    QVERIFY(!form.cursor().CurrentFromAll());
    QCOMPARE(child<QLabel>(form, "StatusBarZoomPanel1")->text(), QStringLiteral(" Oscar"));
    QCOMPARE(child<QLabel>(form, "StatusBarAllPanel2")->text(), installedStatus);
    // The Installed row followed its family ("Default", now after "Alpha").
    QCOMPARE(child<QTableView>(form, "ListView1")->currentIndex().row(), 1);
    if (byInfoTab) {
        const QString report = child<QTextEdit>(form, "RichEditInfo")->toPlainText();
        QVERIFY2(report.startsWith(QLatin1String("Summary of \"Oscar\" Font Family")), qPrintable(report));
    }
    FormFixture::close(form);
}

void TestFormDrumo::stepCommandsFollowARebuild()
{
    // On the Zoom tab at the last family, a family added after it makes
    // Next possible.
    FormFixture f;
    const auto created = f.create(mikeAndOscar(f));
    TFormDrumo &form = *created;
    form.cursor().selectInstalled(form.installedFamilies().indexOf("Oscar"));
    child<QTabWidget>(form, "PageControl1")->setCurrentIndex(2);
    QVERIFY(!form.actions().NextFont->isEnabled());
    QVERIFY(form.actions().PreviousFont->isEnabled());

    changeFonts(f, "Papa");
    form.refreshInstalledFamilies();
    QCOMPARE(form.installedFamilies().count(), 4);
    QVERIFY(form.actions().NextFont->isEnabled());
    form.actions().NextFont->trigger();
    QCOMPARE(form.cursor().CurrentFontName(), std::string("Papa"));
    QVERIFY(!form.actions().NextFont->isEnabled());
    FormFixture::close(form);
}

void TestFormDrumo::infoFindsAFileCopiedIn()
{
    // The Info tab reads only the current family's files, as fontconfig
    // lists them when the tab is shown: a face copied in since the last
    // showing is in the report.
    FormFixture f;
    const auto created = f.create(mikeAndOscar(f));
    TFormDrumo &form = *created;
    form.cursor().selectInstalled(form.installedFamilies().indexOf("Oscar"));
    auto *pages = child<QTabWidget>(form, "PageControl1");
    auto *view = child<QTextEdit>(form, "RichEditInfo");
    pages->setCurrentIndex(4);
    QVERIFY(view->toPlainText().contains(QLatin1String("Quantity of font subfamilys - 1\n")));

    pages->setCurrentIndex(0);
    const std::time_t built = std::time(nullptr); // the change lands in a later second, as most do
    while (std::time(nullptr) == built)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QVERIFY(test::writeFile(f.env.root().toStdString() + "/fonts/oscar-bold.ttf",
                            test::SfntBuilder::withFamily("Oscar", "Bold").build()));
    pages->setCurrentIndex(4);
    const QString report = view->toPlainText();
    QVERIFY2(report.contains(QLatin1String("Quantity of font subfamilys - 2\nFamily size")), qPrintable(report));
    QVERIFY(report.contains(QLatin1String("    - oscar-bold.ttf\n    - oscar.ttf\n")));
    FormFixture::close(form);
}

void TestFormDrumo::sessionSaveRequestSavesAndGoesOn()
{
    // A logout asks to save first and may then be cancelled: both files are
    // written, and the program keeps running; its close saves again.
    FormFixture f;
    QVERIFY(writeAll(f.selected(), "Quill Sans\r\n"));
    auto form = f.create();
    form->show();
    form->config().setFontSize(30);
    form->saveForSession();
    QCOMPARE(readAll(f.settings()).at(48), char(30));
    QCOMPARE(readAll(f.selected()), QByteArray("Quill Sans\r\n"));
    QTest::qWait(20);
    QVERIFY(!form->isClosed());
    QVERIFY(form->isVisible());

    form->config().setFontSize(32);
    FormFixture::close(*form);
    QCOMPARE(readAll(f.settings()).at(48), char(32));
}

void TestFormDrumo::searchGoesOnOverARebuiltList()
{
    // Fonts installed while the search box is open: the next keystroke
    // searches the new list.
    FormFixture f;
    const auto created = f.create(mikeAndOscar(f));
    TFormDrumo &form = *created;
    form.showAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *list = child<QTableView>(form, "ListView1");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_O);
    QCOMPARE(form.cursor().CurrentFontName(), std::string("Oscar"));

    changeFonts(f, "Papa");
    form.refreshInstalledFamilies();
    auto *edit = child<QLineEdit>(form, "Edit1");
    QVERIFY(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_P);
    QCOMPARE(form.cursor().CurrentFontName(), std::string("Papa"));
    QCOMPARE(form.cursor().AllIndex(), form.installedFamilies().indexOf("Papa"));
    QCOMPARE(list->currentIndex().row(), form.cursor().AllIndex());
    FormFixture::close(form);
}

QTEST_MAIN(TestFormDrumo)
#include "tst_formdrumo.moc"
