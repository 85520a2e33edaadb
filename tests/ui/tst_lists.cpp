// The current font, the list commands and the size commands, driven as a
// user would, over the fixture fonts.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "ui/windows/FilesWindow.h"

#include "FixtureFonts.h"
#include "FormFixture.h"
#include "SfntBuilder.h"
#include "TextRecorder.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QToolButton>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Turns a row from the test data into the family's name: "last" means count() - 1, so 9 in a
// catalogue of ten. Other text goes through toInt(), which gives 0 for text that is not a number,
// so a mistyped row reads as row 0.
QString nameAt(const FamilyCatalogue &catalogue, const QString &row)
{
    const int i = row == QLatin1String("last") ? catalogue.count() - 1 : row.toInt();
    return QString::fromStdString(catalogue.name(i));
}

// A family name longer than any name column of its default width.
const QString LongName = QStringLiteral("Quill Sans Condensed Extra Bold Display Compressed Oblique Wide");

// Two families in a folder of their own, one with a long name.
struct NameFonts
{
    // Writes one font file per family and then the fontconfig file. The outcome is gathered in ok,
    // whose && stops further writing after a failure; conf is filled in either way, so a caller
    // must check ok before using it.
    NameFonts()
    {
        const std::filesystem::path root = dir.path().toStdString();
        for (const QString &family : {QStringLiteral("Quill Sans"), LongName}) {
            const std::string name = family.toStdString();
            ok = ok && writeFile(root / "fonts" / (name + ".ttf"),
                                 SfntBuilder::withFamily(name, "Regular").build());
        }
        ok = ok && writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache");
        conf = QString::fromStdString((root / "fonts.conf").string());
    }
    // Deletes the folder with the struct, so a NameFonts has to outlive the form that reads its
    // fonts.
    QTemporaryDir dir;
    QString conf;
    bool ok = true;
};

} // namespace

// Drives the main window through World, which takes a starting Selected list and runs short
// textual steps such as "all:3" or "tab:2". Each test builds a World of its own, so no row depends
// on the state another left behind; a slot ending in _data fills the table for the slot of the
// same name.
class TestLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commands_data();
    void commands();
    void fontReSize_data();
    void fontReSize();
    void keypadAndFurtherShortCuts();
    void escInADialogStaysThere();
    void tabStripMenuTogglesFlags_data();
    void tabStripMenuTogglesFlags();
    void namesAreShownAsPlainText();
    void selectedListIgnoresLetters();
    void copyAndSideKeysDoNothing_data();
    void copyAndSideKeysDoNothing();
    void longNamesAreElidedAndWholeInTheirTooltip_data();
    void longNamesAreElidedAndWholeInTheirTooltip();
    void openedFaceLeavesTheSelectedPanel_data();
    void openedFaceLeavesTheSelectedPanel();
};

// One row is a starting list, the steps to run and the whole state expected afterwards. Columns
// that a row's steps should leave alone are filled in too, so an unwanted side effect fails the
// row.
void TestLists::commands_data()
{
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("allRow"); // expected AllIndex ("last" for the catalogue's end)
    QTest::addColumn<int>("selIndex");
    QTest::addColumn<bool>("fromAll");
    QTest::addColumn<QString>("current"); // "all:N", "sel:NAME" or a literal name
    QTest::addColumn<QString>("selStatus"); // panel 0 | panel 2 of StatusBarSel
    // Compared just for rows that end on page 2 or 3; rows ending on page 0 or 1 carry "--" as a
    // filler.
    QTest::addColumn<QString>("steps_enabled"); // PreviousFont/NextFont as "pn", "-n", "p-", "--"
    QTest::addColumn<QByteArray>("savedList");

    // In order the entries are Quill Sans, Alpha Serif, beta Mono, Zeta Display Light and Quill
    // Symbols, numbered 0 to 4 in the sel steps.
    const QByteArray five = FiveSelected;
    // clang-format off
    QTest::newRow("click row 3")            << five << "all:3"               << 0 << "3"    << 0 << true  << "all:3"                   << "Selected 5|"                     << "--" << five;
    // The step follows the list the font came from: next goes from entry 1 to entry 2 of the
    // Selected list, while the Installed row stays 0. The status panel still names Alpha Serif,
    // the entry chosen on the Selected tab itself.
    QTest::newRow("Selected row, Zoom, next")<< five << "tab:1 sel:1 tab:2 next" << 2 << "0" << 2 << false << "beta Mono"               << "Selected 5| Alpha Serif"         << "pn" << five;
    // Row 9 is the last of ten, so next must stay there instead of wrapping to row 0, and just the
    // step back is enabled.
    QTest::newRow("next at catalogue end")  << five << "all:last tab:2 next" << 2 << "last" << 0 << true  << "all:last"                << "Selected 5|"                     << "p-" << five;
    QTest::newRow("prev at first row")      << five << "all:0 tab:3 prev"    << 3 << "0"    << 0 << true  << "all:0"                   << "Selected 5|"                     << "-n" << five;
    QTest::newRow("one Selected entry")     << QByteArray("Quill Sans\r\n") << "tab:1 tab:2" << 2 << "0" << 0 << false << "Quill Sans" << "Selected 1| Quill Sans"          << "--" << QByteArray("Quill Sans\r\n");
    // Visiting the Selected tab drops the from-Installed flag even when the list is empty, yet the
    // family of Installed row 2 stays current because there is no entry to replace it.
    QTest::newRow("empty Selected list")    << QByteArray() << "all:2 tab:1 tab:2 next" << 2 << "2" << 0 << false << "all:2"           << "Selected 0| No selected fonts"   << "-n" << QByteArray();
    QTest::newRow("Esc on Zoom")            << five << "all:4 tab:2 esc"     << 0 << "4"    << 0 << true  << "all:4"                   << "Selected 5|"                     << "--" << five;
    // Esc goes back to the Installed list and its row 4, but the Selected list keeps its own
    // place, entry 2, in both the cursor and the status panel.
    QTest::newRow("Esc after Selected")     << five << "all:4 tab:1 sel:2 esc" << 0 << "4"  << 2 << true  << "all:4"                   << "Selected 5| beta Mono"           << "--" << five;
    // The second Insert finds the name already there: the count goes from 5 to 6 and stops, and
    // the new name is saved once, at the end.
    QTest::newRow("add once, twice")        << five << "all:3 ins ins"       << 0 << "3"    << 0 << true  << "all:3"                   << "Selected 6|"                     << "--" << five + "Collection One\r\n";
    QTest::newRow("add what is there")      << five << "all:7 ins"           << 0 << "7"    << 0 << true  << "all:7"                   << "Selected 5|"                     << "--" << five;
    // Names are told apart by case: "quill sans" does not count as the installed "Quill Sans", so
    // the list grows to 2.
    QTest::newRow("add after case change")  << QByteArray("quill sans\r\n") << "all:7 ins" << 0 << "7" << 0 << true << "all:7"        << "Selected 2|"                     << "--" << QByteArray("quill sans\r\nQuill Sans\r\n");
    // With entry 2 of 0 to 4 gone, the index stays 2 and now points at the entry that moved up,
    // Zeta Display Light.
    QTest::newRow("deselect in the middle") << five << "tab:1 sel:2 ins"     << 1 << "0"    << 2 << false << "Zeta Display Light"      << "Selected 4| Zeta Display Light"  << "--" << QByteArray("Quill Sans\r\nAlpha Serif\r\nZeta Display Light\r\nQuill Symbols\r\n");
    // Here the index cannot stay at 4, since four entries end at 3, so it falls back to the new
    // last one.
    QTest::newRow("deselect the last")      << five << "tab:1 sel:4 ins"     << 1 << "0"    << 3 << false << "Zeta Display Light"      << "Selected 4| Zeta Display Light"  << "--" << QByteArray("Quill Sans\r\nAlpha Serif\r\nbeta Mono\r\nZeta Display Light\r\n");
    // The second Insert meets an empty list and must do nothing; the index rests at 0 and the
    // current name is empty.
    QTest::newRow("deselect the only one")  << QByteArray("Quill Sans\r\n") << "tab:1 ins ins" << 1 << "0" << 0 << false << ""        << "Selected 0| No selected fonts"   << "--" << QByteArray();
    QTest::newRow("Ctrl+E on a hidden tab") << five << "ctrl+e"              << 1 << "0"    << 0 << false << "Quill Sans"              << "Selected 5| Quill Sans"          << "--" << five;
    QTest::newRow("End reaches the last family") << five << "all:3 key:End"  << 0 << "last" << 0 << true  << "all:last"                << "Selected 5|"                     << "--" << five;
    QTest::newRow("Home reaches the first")  << five << "all:6 key:Home"     << 0 << "0"    << 0 << true  << "all:0"                   << "Selected 5|"                     << "--" << five;
    QTest::newRow("arrow key chooses a row") << five << "all:6 key:Down"     << 0 << "7"    << 0 << true  << "all:7"                   << "Selected 5|"                     << "--" << five;
    QTest::newRow("End in the Selected list") << five << "tab:1 key:End"     << 1 << "0"    << 4 << false << "Quill Symbols"           << "Selected 5| Quill Symbols"       << "--" << five;
    // Row 6 is current and could be added, but Insert belongs to the two lists, so the count stays
    // 5.
    QTest::newRow("Insert on Zoom does nothing") << five << "all:6 tab:2 ins" << 2 << "6"   << 0 << true  << "all:6"                   << "Selected 5|"                     << "pn" << five;
    // clang-format on
}

// Runs the row's steps, then compares the cursor, the views, the status panels and the enabled
// commands, and last the file written on closing. The cursor and the widgets are checked
// separately because either could move without the other.
void TestLists::commands()
{
    QFETCH(QByteArray, selected);
    QFETCH(QString, steps);
    QFETCH(int, page);
    QFETCH(QString, allRow);
    QFETCH(int, selIndex);
    QFETCH(bool, fromAll);
    QFETCH(QString, current);
    QFETCH(QString, selStatus);
    QFETCH(QString, steps_enabled);
    QFETCH(QByteArray, savedList);

    {
        World w(selected);
        const FamilyCatalogue &catalogue = w.form->installedFamilies();
        // The rows count on this size: with another number of fixture families, "last" and the
        // numbered rows would mean other fonts.
        QCOMPARE(catalogue.count(), 10);
        for (const QString &step : steps.split(QLatin1Char(' ')))
            w.run(step);

        QCOMPARE(w.pages()->currentIndex(), page);
        // Comparing the names instead of the row numbers makes a failure print the two families.
        QCOMPARE(QString::fromStdString(catalogue.name(w.form->cursor().AllIndex())), nameAt(catalogue, allRow));
        QCOMPARE(w.form->cursor().SelIndex(), selIndex);
        QCOMPARE(w.form->cursor().CurrentFromAll(), fromAll);
        // "all:" is four characters long, so mid(4) turns "all:7" into "7" for nameAt. Other
        // values, the empty one included, are the name itself.
        const QString expectedName =
            current.startsWith(QLatin1String("all:")) ? nameAt(catalogue, current.mid(4)) : current;
        QCOMPARE(QString::fromStdString(w.form->cursor().CurrentFontName()), expectedName);
        // The panel's text begins with a space before the name, which is why the expected values
        // read "Selected 5| Alpha Serif"; an empty panel leaves nothing after the bar.
        QCOMPARE(w.panel("StatusBarSelPanel0") + QLatin1Char('|') + w.panel("StatusBarSelPanel2"), selStatus);
        if (page == 0)
            QCOMPARE(w.panel("StatusBarAllPanel2"), QLatin1Char(' ') + expectedName);
        if (page >= 2 && page <= 3) {
            const QString enabled = QString(w.form->actions().PreviousFont->isEnabled() ? QLatin1Char('p') : QLatin1Char('-'))
                                    + (w.form->actions().NextFont->isEnabled() ? QLatin1Char('n') : QLatin1Char('-'));
            QCOMPARE(enabled, steps_enabled);
        }
        // An empty list is left out: SelIndex is 0 there, but the view has no row to be current
        // and would report -1.
        if (page == 1 && w.form->selectedFonts().count() > 0)
            QCOMPARE(w.sel()->currentIndex().row(), w.form->cursor().SelIndex());
        QCOMPARE(w.sel()->model()->rowCount(), w.form->selectedFonts().count());
        // Closing writes the list.
        w.form->requestClose();
        // Closing may finish after requestClose returns, so this keeps the event loop running
        // until it has; reading sooner could find the old list.
        QTRY_VERIFY(w.form->isClosed());
        QFile file(w.fixture.env.dataFolder() + QStringLiteral("Selected.cfg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte, so the order of the names and their CRLF line ends count as
        // well.
        QCOMPARE(file.readAll(), savedList);
    }
}

// Steps are of 2 and the size ends between 10 and 65535. decEnabled is the state of the
// smaller-size tool button, which is off at 10.
void TestLists::fontReSize_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("changes");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("decEnabled");
    QTest::newRow("18 up") << 18 << QList<int>{+2} << 20 << true;
    QTest::newRow("12 down to 10") << 12 << QList<int>{-2} << 10 << false;
    QTest::newRow("stays at 10") << 12 << QList<int>{-2, -2} << 10 << false;
    QTest::newRow("10 up again") << 12 << QList<int>{-2, -2, +2} << 12 << true;
    // 5 + 2 is 7, still under the lowest size, so the result is raised to 10 and the button is off
    // although the size went up.
    QTest::newRow("5 from the file, up") << 5 << QList<int>{+2} << 10 << false;
    // 1 - 2 is -1; it has to end at 10 and not turn into a huge unsigned number.
    QTest::newRow("1 from the file, down") << 1 << QList<int>{-2} << 10 << false;
    // 65535 + 2 would wrap round to 1 in sixteen bits, so the size has to stop at the top.
    QTest::newRow("stays at the top") << 65535 << QList<int>{+2} << 65535 << true;
}

void TestLists::fontReSize()
{
    QFETCH(int, start);
    QFETCH(QList<int>, changes);
    QFETCH(int, size);
    QFETCH(bool, decEnabled);
    World w(FiveSelected, start);
    // A row other than 0, so that the checks at the end can tell a kept row from one reset by the
    // font change.
    w.run(QStringLiteral("all:6"));
    for (int change : changes)
        w.form->FontReSize(change);
    QCOMPARE(int(w.form->config().FontSize()), size);
    QCOMPARE(child<QToolButton>(*w.form, "ToolButtonDecSize1")->isEnabled(), decEnabled);
    // The action stays enabled even at 10, where the tool button is off, so the two states are not
    // tied together.
    QVERIFY(w.form->actions().DecFontSize->isEnabled());
    QCOMPARE(w.panel("StatusBarAllPanel1"), QStringLiteral("Size %1").arg(size));
    QCOMPARE(w.panel("StatusBarSelPanel1"), QStringLiteral("Size %1").arg(size));
    // The list font is as large as the font engine draws.
    QCOMPARE(w.all()->font().pointSize(), std::min(size + 3, 1000));
    // The lists draw 3 points larger than the stored size: 20 gives 23, while 65535 gives 65538
    // and is cut to 1000.
    QCOMPARE(w.sel()->font().pointSize(), std::min(size + 3, 1000));
    QCOMPARE(w.all()->currentIndex().row(), 6);
    QCOMPARE(w.form->cursor().AllIndex(), 6);
}

// The form starts at size 18, so the keys take it to 20, back to 18 and to 20 again. The keypad
// keys work with or without Ctrl.
void TestLists::keypadAndFurtherShortCuts()
{
    World w(FiveSelected);
    w.all()->setFocus();
    QTest::keyClick(w.all(), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(int(w.form->config().FontSize()), 20);
    QTest::keyClick(w.all(), Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
    QCOMPARE(int(w.form->config().FontSize()), 18);
    QTest::keyClick(w.all(), Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(int(w.form->config().FontSize()), 20);
    // Keypad keys do nothing where the size commands are off.
    w.run(QStringLiteral("tab:2"));
    // Sent to the form itself, as the Installed list is not on the page being shown.
    QTest::keyClick(w.form.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(int(w.form->config().FontSize()), 20);
}

// On page 2 the main window takes Esc as a way back to page 0; pressed in a dialog, the key must
// not get that far.
void TestLists::escInADialogStaysThere()
{
    World w(FiveSelected);
    w.run(QStringLiteral("tab:2"));
    // Declared after w so that it is destroyed first. The form is its parent and would otherwise
    // try to delete an object on the stack.
    QDialog dialog(w.form.get());
    dialog.show();
    // Shortcuts are matched against the active window, so a key sent before the dialog is active
    // would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(w.pages()->currentIndex(), 2);
}

// The menu turns 0 into 1 and whatever else into 0, so 7 counts as visible and becomes 0, not 6 or
// 1.
void TestLists::tabStripMenuTogglesFlags_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("after");
    QTest::newRow("visible is hidden") << 1 << 0;
    QTest::newRow("hidden is shown") << 0 << 1;
    QTest::newRow("other values hide") << 7 << 0;
}

void TestLists::tabStripMenuTogglesFlags()
{
    QFETCH(int, flag);
    QFETCH(int, after);
    World w(FiveSelected);
    w.form->config().setTabVisible(2, false);
    if (flag == 7) {
        // Only a file can hold other values; the setters store 0 or 1.
        auto *raw = const_cast<std::byte *>(w.form->config().bytes().data());
        // Tab 2's flag was just set to 0. If this index were not that flag's byte, the toggle
        // would turn 0 into 1 and the row would fail, so the index must follow the layout of the
        // configuration.
        raw[1085] = std::byte{7};
    } else {
        w.form->config().setTabVisible(2, flag != 0);
    }
    w.form->findChild<QAction *>(QStringLiteral("MI_Zoom"))->trigger();
    QCOMPARE(int(w.form->config().TabZoomVisible()), after);
    // The stored flag and the tab strip are separate states, and the command has to change both.
    QCOMPARE(w.pages()->isTabVisible(2), after != 0);
}

// One fixture family is named like an HTML image tag, which a label left to guess its format could
// draw as a picture.
void TestLists::namesAreShownAsPlainText()
{
    World w(FiveSelected);
    const int row = w.form->installedFamilies().indexOf("<img src=\"/nonexistent.png\">");
    QVERIFY(row >= 0);
    w.run(QStringLiteral("all:%1").arg(row));
    auto *panel = child<QLabel>(*w.form, "StatusBarAllPanel2");
    // This is the check that matters: text() returns the raw string in either format, so the
    // comparison after it would pass for rich text as well.
    QCOMPARE(panel->textFormat(), Qt::PlainText);
    QCOMPARE(panel->text(), QStringLiteral(" <img src=\"/nonexistent.png\">"));
}

void TestLists::selectedListIgnoresLetters()
{
    // Type-to-find is the Installed list's; the Selected list keeps its row.
    World w(FiveSelected);
    w.run(QStringLiteral("ctrl+e"));
    w.run(QStringLiteral("sel:0"));
    // With type-to-find on, b would lead to beta Mono in row 2 and Z to Zeta Display Light in row
    // 3, so a kept row 0 shows that both letters were ignored.
    QTest::keyClicks(w.sel(), QStringLiteral("bZ"));
    QCOMPARE(w.form->cursor().SelIndex(), 0);
    QCOMPARE(w.sel()->currentIndex().row(), 0);
    QCOMPARE(w.form->cursor().CurrentFontName(), std::string("Quill Sans"));
    QCOMPARE(QApplication::focusWidget(), w.sel());
}

void TestLists::copyAndSideKeysDoNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("Installed") << 0;
    QTest::newRow("Selected") << 1;
}

// Qt's item views copy the current cell on the copy shortcut and move between columns with the
// side keys; both lists must do neither.
void TestLists::copyAndSideKeysDoNothing()
{
    QFETCH(int, page);
    World w(FiveSelected);
    w.run(QStringLiteral("tab:%1").arg(page));
    w.run(page == 0 ? QStringLiteral("all:2") : QStringLiteral("sel:2"));
    QTableView *list = page == 0 ? w.all() : w.sel();
    const std::string current = w.form->cursor().CurrentFontName();
    // A known text, so that a copy by either key shows up as a change.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    // The focus stays on the row's first cell, whatever the side keys.
    QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(list->currentIndex().column(), 0);
    // Left follows a second Right, so it is tried from wherever Right led; the column must still
    // be 0 and the row still 2.
    QTest::keyClick(list, Qt::Key_Right);
    QTest::keyClick(list, Qt::Key_Left);
    QCOMPARE(list->currentIndex().column(), 0);
    QCOMPARE(list->currentIndex().row(), 2);
    QCOMPARE(w.form->cursor().CurrentFontName(), current);
}

void TestLists::longNamesAreElidedAndWholeInTheirTooltip_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("family");
    QTest::newRow("Installed, long") << 0 << LongName;
    QTest::newRow("Installed, short") << 0 << QStringLiteral("Quill Sans");
    QTest::newRow("Selected, long") << 1 << LongName;
    QTest::newRow("Selected, short") << 1 << QStringLiteral("Quill Sans");
}

void TestLists::longNamesAreElidedAndWholeInTheirTooltip()
{
    QFETCH(int, page);
    QFETCH(QString, family);
    // Declared before w so that the font folder is removed after the form that uses it.
    NameFonts fonts;
    QVERIFY(fonts.ok);
    // Both names are in the starting list, so the same search works on either page.
    World w("Quill Sans\r\n" + LongName.toUtf8() + "\r\n", 18, fonts.conf);
    w.run(QStringLiteral("tab:%1").arg(page));
    QTableView *list = page == 0 ? w.all() : w.sel();
    // MatchFixedString compares the whole text without regard to case, so "Quill Sans" does not
    // also hit the long name that begins with it.
    const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, family, 1,
                                                       Qt::MatchFixedString);
    QCOMPARE(found.size(), 1);
    const QModelIndex name = found.first();
    const QModelIndex sample = name.siblingAtColumn(1);
    QCOMPARE(list->columnWidth(0), 200); // the column keeps its width

    // Names are shortened while painting, so the model's text would not show it; the text drawn
    // for the cell does.
    const QString painted = paintedText(list, name);
    if (family == LongName) {
        // The middle goes: both the start and the end, which tells faces of
        // one family apart, stay readable. Qt writes "..." where the name's
        // font lacks the ellipsis.
        const QString dots = painted.contains(QChar(0x2026)) ? QString(QChar(0x2026)) : QStringLiteral("...");
        const qsizetype at = painted.indexOf(dots);
        // Rejects both -1, where nothing was elided, and 0, where the start of the name is gone.
        QVERIFY2(at > 0, qPrintable(painted));
        // The mark is one character or three, hence dots.size(). A painted "Quill Sa...que Wide"
        // would split into "Quill Sa" and "que Wide", and both must be true ends of the full name.
        const QString head = painted.left(at), tail = painted.mid(at + dots.size());
        QVERIFY2(family.startsWith(head) && family.endsWith(tail), qPrintable(painted));
        QVERIFY2(head.startsWith(QLatin1String("Quill")) && tail.endsWith(QLatin1String(" Wide")), qPrintable(painted));
    } else {
        QCOMPARE(painted, family);
    }
    // The whole name is the row's tooltip and what a screen reader reads.
    QCOMPARE(name.data(Qt::ToolTipRole).toString(), family);
    // The second column answers with the name too, so the tooltip does not depend on which cell
    // the mouse is over.
    QCOMPARE(sample.data(Qt::ToolTipRole).toString(), family);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list);
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface *cell = table->tableInterface()->cellAt(name.row(), 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), family);

    // visualRect is in viewport coordinates, so the row has to be scrolled into view for its
    // centre to be a point the mouse could reach.
    list->scrollTo(name);
    const QRect rect = list->visualRect(name);
    QHelpEvent help(QEvent::ToolTip, rect.center(), list->viewport()->mapToGlobal(rect.center()));
    // The event is sent straight to the viewport, where item views handle tooltips, which spares
    // the test the hover delay.
    QApplication::sendEvent(list->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), family);
    // A tip still showing could be mistaken for the next row's.
    QToolTip::hideText();
}

void TestLists::openedFaceLeavesTheSelectedPanel_data()
{
    QTest::addColumn<QString>("steps"); // World's steps, and "open" (a face of an opened file
                                        // chosen on Zoom), "closeall" (its file closed)
    QTest::addColumn<QString>("selStatus"); // panel 2 of StatusBarSel afterwards
    QTest::addColumn<bool>("fromSelected");
    // clang-format off
    QTest::newRow("never shown")              << "tab:2 open"                   << ""             << false;
    // The panel keeps Alpha Serif, chosen before the file was opened, although the opened face is
    // the current font.
    QTest::newRow("after a Selected row")     << "tab:1 sel:1 tab:2 open"       << " Alpha Serif" << false;
    QTest::newRow("then Esc")                 << "tab:1 sel:1 tab:2 open esc"   << " Alpha Serif" << false;
    QTest::newRow("then Close all")           << "tab:1 sel:1 tab:2 open closeall" << " Alpha Serif" << false;
    // Going back to the Selected tab makes its entry current again, the one row here that ends
    // with fromSelected true.
    QTest::newRow("Selected shown again")     << "tab:1 sel:1 tab:2 open tab:1" << " Alpha Serif" << true;
    // clang-format on
}

// Handles "open" and "closeall" itself and hands the other steps to World.
void TestLists::openedFaceLeavesTheSelectedPanel()
{
    // The Selected tab's panel names the Selected list's font: a face of an
    // opened file, current meanwhile, never reaches it.
    QFETCH(QString, steps);
    QFETCH(QString, selStatus);
    QFETCH(bool, fromSelected);
    // Comes before w, so the opened font file is still there for as long as the form lives.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quill-thai.ttf"));
    QVERIFY(writeFile(path.toStdString(),
                      SfntBuilder::withFamily("Quill Thai").setCharacters("\u0E01\u0E02").build()));
    World w(FiveSelected);
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("open")) {
            w.form->openFontFiles({path});
            w.form->chooseOpenedFace(0, false);
            // Checks the premise: were the opened face not current, an unchanged panel would prove
            // nothing.
            QVERIFY(w.form->cursor().CurrentFromOpened());
            // The Files window took the keyboard; the main window has it back.
            w.form->activateWindow();
            // The window system grants activation in its own time, and a following "esc" needs the
            // main window to be the active one.
            QTRY_COMPARE(QApplication::activeWindow(), w.form.get());
        } else if (step == QLatin1String("closeall")) {
            w.form->filesWindow()->findChild<QPushButton *>(QStringLiteral("ButtonCloseAll"))->click();
            // With its file closed the face cannot stay current, and the cursor falls back to the
            // Installed list, not to the Selected one.
            QVERIFY(w.form->cursor().CurrentFromAll());
        } else {
            w.run(step);
        }
    }
    QCOMPARE(w.form->cursor().CurrentFromSelected(), fromSelected);
    QCOMPARE(w.panel("StatusBarSelPanel2"), selStatus);
}

// Builds the application object and runs the slots. The moc include after it is needed because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestLists)
#include "tst_lists.moc"
