// The CharMap tab in the window: choosing a character with the mouse and
// the arrow keys, the numbering, the status panels and copying.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FontCursor.h"
#include "settings/TConfigRecord.h"
#include "views/CharGrid.h"

#include "FixtureFonts.h"
#include "FormFixture.h"
#include "SfntBuilder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <filesystem>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Image grabs, cell geometry and mouse presses all go to this one widget, found again by its
// object name at each call.
QWidget *map(const World &w)
{
    return child<QWidget>(*w.form, "PaintBox1");
}

// The middle of a code's cell, in the map's pixels.
QPoint cellCentre(const World &w, int code)
{
    // The grid is built from the size the map has now, so a point holds only while the map keeps
    // that size. Call this after showMap, which waits until there is a size at all.
    const CharGrid grid(map(w)->width(), map(w)->height());
    // Adding 0.5 before the multiplication moves the point from the cell's top left corner to its
    // middle. With 16 codes to a row starting at 32, code 65 is 33 cells on, in row 2 and column
    // 1, so the point lies 1.5 cell widths across and 2.5 cell heights down.
    return QPoint(int(grid.cellWidth() * (CharGrid::columnOf(code) + 0.5)),
                  int(grid.cellHeight() * (CharGrid::rowOf(code) + 0.5)));
}

// Shows the CharMap tab with a character chosen as the settings hold it.
void showMap(World &w, int currentChar)
{
    // Stored before the tab opens, so the window meets the value as it would one from a settings
    // file. The 16-bit cast leaves -1, 300 and 1000 as they are, which the rows with values off
    // the map depend on.
    w.form->config().setCurrentChar(std::int16_t(currentChar));
    QTest::keyClick(w.form.get(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(w.pages()->currentIndex(), 3);
    // A page may be laid out only after the key event has been handled. The wait makes sure that
    // cellCentre and the image grabs work with a real size.
    QTRY_VERIFY(!child<QWidget>(*w.form, "PaintBox1")->size().isEmpty());
}

// The selection is read from the configuration, not from the widget, as that is the value the
// window saves. Here -1 means that no character is chosen.
int currentChar(const World &w)
{
    return w.form->config().CurrentChar();
}

// Two symbol fonts of their own: "Legacy Symbols" holds the codes 0x20..0x7E
// themselves in its symbol cmap, "Pua Symbols" at U+F020..U+F07E. Returns
// the configuration over them.
QString symbolFonts(const QTemporaryDir &dir)
{
    const std::filesystem::path root = dir.path().toStdString();
    // The chain stops at the first write that fails. The configuration comes last, names the
    // folder that now holds both fonts, and keeps its cache inside the same temporary folder.
    const bool written =
        writeFile(root / "fonts" / "legacy.ttf",
                  SfntBuilder::withFamily("Legacy Symbols").setSymbolCmap(true).setSymbolCodesAsBytes(true).build())
        && writeFile(root / "fonts" / "pua.ttf", SfntBuilder::withFamily("Pua Symbols").setSymbolCmap(true).build())
        && writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache");
    return written ? QString::fromStdString((root / "fonts.conf").string()) : QString();
}

// How wide the ink of a cell's character is, in pixels: what is not paper
// inside the cell, its grid lines left out.
int inkWidth(const QImage &image, const CharGrid &grid, int code, QRgb paper)
{
    // Two pixels are cut from each side, so a glyph's ink within that margin is not counted
    // either.
    const QRect cell = grid.cellBox(code).adjusted(2, 2, -2, -2);
    // The start values are the wrong way round on purpose, so that a cell without ink gives a
    // result of zero or less. For a cell from 10 to 29 they are 29 and 9, and the result is -19.
    int left = cell.right(), right = cell.left() - 1;
    // The mask drops the alpha byte, so only the colour decides. Smoothed edge pixels differ from
    // the paper and count as ink.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if ((image.pixel(x, y) & RGB_MASK) != (paper & RGB_MASK)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Both columns belong to the ink, hence the 1: ink from column 12 to column 15 is 4 pixels
    // wide.
    return right - left + 1;
}

} // namespace

// Qt Test runs each slot once for every row of the slot with the same name and _data. Each test
// function builds its own World, so no selection, numbering mode or list carries over from one row
// to the next.
class TestCharMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arrowKeys_data();
    void arrowKeys();
    void mouse_data();
    void mouse();
    void numbering();
    void copy();
    void copyNeedsAFontAndACharacter_data();
    void copyNeedsAFontAndACharacter();
    void nextFontRepaints();
    void savedAtClose();
    void rightClickOnTheEmptyListMapClears();
    void symbolFontsShowTheirOwnCodes_data();
    void symbolFontsShowTheirOwnCodes();
};

// The map holds the codes 32 to 255, 16 to a row. Left and Right step by 1 and pass over row ends,
// Up and Down step by 16. A step that would leave the map is dropped, not cut to the edge: Up from
// 40 would give 24 and Down from 250 would give 266, so both stay.
void TestCharMap::arrowKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("hint"); // status panel 1
    // clang-format off
    QTest::newRow("right")                  << 65  << "Right"       << 66  << " Key: Alt+0066";
    QTest::newRow("right crosses a row")    << 47  << "Right"       << 48  << " Key: Alt+0048";
    QTest::newRow("left crosses a row")     << 48  << "Left"        << 47  << " Key: Alt+0047";
    QTest::newRow("down keeps the column")  << 32  << "Down"        << 48  << " Key: Alt+0048";
    QTest::newRow("up keeps the column")    << 48  << "Up"          << 32  << " Key: Alt+0032";
    QTest::newRow("right at 255")           << 255 << "Right"       << 255 << " Key: Alt+0255";
    QTest::newRow("left at 32")             << 32  << "Left"        << 32  << " Key: Alt+0032";
    QTest::newRow("up in the top row")      << 40  << "Up"          << 40  << " Key: Alt+0040";
    QTest::newRow("down in the bottom row") << 250 << "Down"        << 250 << " Key: Alt+0250";
    // With nothing chosen the arrow does not move from -1 but picks the first cell, so Down gives
    // 32 and not 48.
    QTest::newRow("no selection: 32")       << -1  << "Down"        << 32  << " Key: Alt+0032";
    // 300 counts as no selection, so Left goes to 32 and neither to 299 nor to 255.
    QTest::newRow("stored value off the map") << 300 << "Left"      << 32  << " Key: Alt+0032";
    // The steps are 32, 48, 64 and then 65.
    QTest::newRow("to 65 and on")           << 32  << "Down Down Right" << 65 << " Key: Alt+0065";
    // clang-format on
}

void TestCharMap::arrowKeys()
{
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(int, after);
    QFETCH(QString, hint);
    World w(FiveSelected);
    showMap(w, start);
    const QMap<QString, Qt::Key> arrows{{QStringLiteral("Left"), Qt::Key_Left},
                                        {QStringLiteral("Right"), Qt::Key_Right},
                                        {QStringLiteral("Up"), Qt::Key_Up},
                                        {QStringLiteral("Down"), Qt::Key_Down}};
    // The keys go to whatever has the focus, not to the map by name, so the test also shows that
    // opening the tab puts the focus where the arrows work. A key name missing from the table
    // would send key 0.
    for (const QString &key : keys.split(QLatin1Char(' ')))
        QTest::keyClick(QApplication::focusWidget(), arrows.value(key));
    QCOMPARE(currentChar(w), after);
    QCOMPARE(w.panel("StatusBarCharMapPanel1"), hint);
    QVERIFY(w.form->actions().CopyCharacter->isEnabled());
}

void TestCharMap::mouse_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("press"); // "left:CODE" in the middle of a cell, "right:CODE"
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("copyEnabled");
    // clang-format off
    QTest::newRow("left press selects")       << 32  << "left:65"   << 65  << " Key: Alt+0065" << true;
    QTest::newRow("middle button selects too") << 32 << "middle:200" << 200 << " Key: Alt+0200" << true;
    // The code under a right press does not matter: cell 100 is not chosen, and the old choice of
    // 65 is dropped.
    QTest::newRow("right press clears")       << 65  << "right:100" << -1  << " "              << false;
    // 255 is 223 cells after 32, which is row 13 and column 15, the last cell of the map.
    QTest::newRow("the corner cell")          << 32  << "left:255"  << 255 << " Key: Alt+0255" << true;
    QTest::newRow("a stored value off the map is no selection") << 20 << "right:40" << -1 << " " << false;
    // clang-format on
}

void TestCharMap::mouse()
{
    QFETCH(int, start);
    QFETCH(QString, press);
    QFETCH(int, after);
    QFETCH(QString, hint);
    QFETCH(bool, copyEnabled);
    World w(FiveSelected);
    showMap(w, start);
    // The text before the colon names the button and the rest is the code: "right:100" gives
    // "right" and 100. A name other than left or right stands for the middle button.
    const QString button = press.section(QLatin1Char(':'), 0, 0);
    const Qt::MouseButton which = button == QLatin1String("left")    ? Qt::LeftButton
                                  : button == QLatin1String("right") ? Qt::RightButton
                                                                     : Qt::MiddleButton;
    // Only a press is sent and no release, so the selection has to change on the press itself.
    QTest::mousePress(map(w), which, {}, cellCentre(w, press.section(QLatin1Char(':'), 1).toInt()));
    QCOMPARE(currentChar(w), after);
    QCOMPARE(w.panel("StatusBarCharMapPanel1"), hint);
    QCOMPARE(w.form->actions().CopyCharacter->isEnabled(), copyEnabled);
}

void TestCharMap::numbering()
{
    World w(FiveSelected);
    showMap(w, 65);
    auto *button = child<QToolButton>(*w.form, "ToolButtonNumber");
    QVERIFY(button->isVisible());
    auto checked = [&] {
        for (const char *item : {"MI_Off", "MI_Character", "MI_Decimal", "MI_Hexadecimal"})
            if (w.form->findChild<QAction *>(QString::fromLatin1(item))->isChecked())
                return QString::fromLatin1(item);
        return QString();
    };
    QCOMPARE(checked(), QStringLiteral("MI_Off"));
    // The picture without labels is the reference for both image checks below, so it must be taken
    // before the first click.
    const QImage off = map(w)->grab().toImage();
    // The button cycles through the modes; the menu's check mark follows.
    const QStringList cycle{QStringLiteral("MI_Character"), QStringLiteral("MI_Decimal"),
                            QStringLiteral("MI_Hexadecimal"), QStringLiteral("MI_Off")};
    // The modes count from 0 for off, so the clicks give 1, 2, 3 and 0. The last click returns to
    // MI_Off, and the menu test below starts from there.
    for (int i = 0; i < 4; ++i) {
        button->click();
        QCOMPARE(int(w.form->config().NumberMode()), (i + 1) % 4);
        QCOMPARE(checked(), cycle.at(i));
    }
    // A menu item sets its mode, and the map shows the labels.
    w.form->findChild<QAction *>(QStringLiteral("MI_Decimal"))->trigger();
    // From off, a click on the button would lead to mode 1. Mode 2 shows that the menu item sets
    // its own mode directly.
    QCOMPARE(int(w.form->config().NumberMode()), 2);
    QTRY_VERIFY(map(w)->grab().toImage() != off);
    w.form->findChild<QAction *>(QStringLiteral("MI_Off"))->trigger();
    // The picture must match the reference pixel for pixel, so no trace of the labels may stay
    // behind.
    QTRY_COMPARE(map(w)->grab().toImage(), off);
}

void TestCharMap::copy()
{
    World w(FiveSelected);
    w.run(QStringLiteral("all:7")); // Quill Sans
    // Starting one code before A makes the copy depend on the arrow key: 64 becomes 65, which is
    // A, and later 66, which is B.
    showMap(w, 64);
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_Right);
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    // The clipboard owns this object and may drop it when its contents change. It is therefore
    // read in full before the second copy, which asks the clipboard anew.
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    QVERIFY(clip);
    QCOMPARE(clip->text(), QStringLiteral("A"));
    // In an RTF font table a semicolon ends each entry, so searching with it finds the complete
    // font name there.
    for (const char *type : {"text/rtf", "application/rtf", "text/richtext"})
        QVERIFY2(clip->data(QString::fromLatin1(type)).contains("Quill Sans;"), type);
    // The focus stays: the arrows go on moving, and a second copy copies
    // the new character.
    QCOMPARE(QApplication::focusWidget(), focus);
    QTest::keyClick(focus, Qt::Key_Right);
    QTest::keyClick(focus, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("B"));
    QCOMPARE(currentChar(w), 66);
}

// Each row takes away one thing a copy needs: a font, a chosen character or the CharMap tab
// itself. An empty fontPanel means that the panel is not checked.
void TestCharMap::copyNeedsAFontAndACharacter_data()
{
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("currentChar");
    QTest::addColumn<QString>("fontPanel"); // status panel 2
    QTest::newRow("empty Selected list") << QByteArray() << "tab:1 tab:3" << 65 << "Selected list is empty.";
    QTest::newRow("no character chosen") << FiveSelected << "tab:3" << -1 << " Alpha Serif";
    QTest::newRow("stored value off the map") << FiveSelected << "tab:3" << 1000 << " Alpha Serif";
    QTest::newRow("another tab") << FiveSelected << "tab:2" << 65 << "";
}

void TestCharMap::copyNeedsAFontAndACharacter()
{
    QFETCH(QByteArray, selected);
    QFETCH(QString, steps);
    // This local variable hides the helper function of the same name for the rest of the test.
    QFETCH(int, currentChar);
    QFETCH(QString, fontPanel);
    World w(selected);
    w.run(QStringLiteral("all:1")); // Alpha Serif
    w.form->config().setCurrentChar(std::int16_t(currentChar));
    // A known text goes in first, so that finding it again at the end proves that no copy took
    // place.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    for (const QString &step : steps.split(QLatin1Char(' ')))
        w.run(step);
    QVERIFY(!w.form->actions().CopyCharacter->isEnabled());
    // Even triggered directly, nothing is copied.
    w.form->actions().CopyCharacter->setEnabled(true);
    // A disabled QAction ignores trigger(), so the action is enabled by hand first. Only then does
    // the call reach the copying code, which has to refuse by itself.
    w.form->actions().CopyCharacter->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    if (!fontPanel.isEmpty())
        QCOMPARE(w.panel("StatusBarCharMapPanel2"), fontPanel);
}

void TestCharMap::nextFontRepaints()
{
    World w(FiveSelected);
    w.run(QStringLiteral("all:1"));
    showMap(w, 65);
    const QImage before = map(w)->grab().toImage();
    // Page Down changes the font while the map keeps the focus, here from Alpha Serif to the next
    // one in the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QCOMPARE(w.panel("StatusBarCharMapPanel2"), QStringLiteral(" beta Mono"));
    QTRY_VERIFY(map(w)->grab().toImage() != before);
}

void TestCharMap::savedAtClose()
{
    World w(FiveSelected);
    showMap(w, 32);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    child<QToolButton>(*w.form, "ToolButtonNumber")->click();
    w.form->requestClose();
    // The file is read only after the window reports that it has closed, since closing is what
    // saves the settings.
    QTRY_VERIFY(w.form->isClosed());
    const QByteArray saved = readAll(w.fixture.settings());
    QCOMPARE(int(saved.at(52)), 1);            // NumberMode
    // Down from 32 gives 48, which is 0x30. The length of 2 is needed because the second byte is
    // zero and would otherwise end the literal.
    QCOMPARE(saved.mid(54, 2), QByteArray("\x30\x00", 2)); // CurrentChar 48, little-endian
}

// The World below needs its braces: with round brackets around QByteArray() the line would declare
// a function instead of an object.
void TestCharMap::rightClickOnTheEmptyListMapClears()
{
    // The map shows only the notice; a right click still clears the
    // selection, and the key hint keeps its text.
    World w{QByteArray()};
    w.run(QStringLiteral("tab:1"));
    showMap(w, 65);
    QCOMPARE(w.panel("StatusBarCharMapPanel2"), QStringLiteral("Selected list is empty."));
    const QString hint = w.panel("StatusBarCharMapPanel1");
    // The left press is tried first to show that it changes nothing here, so the -1 further down
    // can only come from the right press.
    QTest::mousePress(map(w), Qt::LeftButton, {}, cellCentre(w, 100));
    QCOMPARE(currentChar(w), 65);
    QTest::mousePress(map(w), Qt::RightButton, {}, cellCentre(w, 100));
    QCOMPARE(currentChar(w), -1);
    QCOMPARE(w.panel("StatusBarCharMapPanel1"), hint);
    QVERIFY(!w.form->actions().CopyCharacter->isEnabled());
}

void TestCharMap::symbolFontsShowTheirOwnCodes_data()
{
    QTest::addColumn<QString>("row");    // of the Installed list: Default, Legacy Symbols, Pua Symbols
    QTest::addColumn<QString>("family");
    QTest::addColumn<uint>("copied");    // the plain text of a copied 0x41
    QTest::newRow("codes held as themselves") << "all:1" << "Legacy Symbols" << 0x41u;
    // The copied character is the one the font maps, so 0xF000 + 0x41 gives 0xF041 and not a plain
    // A.
    QTest::newRow("codes at U+F000 + code")   << "all:2" << "Pua Symbols"    << 0xF041u;
}

void TestCharMap::symbolFontsShowTheirOwnCodes()
{
    // Each cell shows the symbol font's own glyph for its code, wherever its
    // cmap keeps it, and the copy holds the character the cell draws.
    QFETCH(QString, row);
    QFETCH(QString, family);
    QFETCH(uint, copied);
    // Declared before the World so that it is destroyed after it: the folder with the fonts must
    // exist as long as the window uses them.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The Selected list is empty, yet the map draws glyphs, because the font is chosen in the
    // Installed list and tab 1 is not visited.
    World w(QByteArray(), 18, symbolFonts(dir));
    w.run(row);
    QCOMPARE(QString::fromStdString(w.form->cursor().CurrentFontName()), family);
    // White paper is what inkWidth is told to ignore below, so the colour must be set before the
    // picture is taken.
    w.form->config().setBackColor(0x00FFFFFF);
    // Choosing 32 keeps the selection away from the two cells that are measured.
    showMap(w, 32);
    const QImage image = map(w)->grab().toImage();
    // The grid uses the widget's size and is applied to the picture, so both must have the same
    // scale.
    const CharGrid grid(map(w)->width(), map(w)->height());
    // The glyphs of A and B differ in width (400 and 450 units of advance);
    // a missing glyph's box would be the same in both cells.
    const int a = inkWidth(image, grid, 0x41, qRgb(255, 255, 255));
    const int b = inkWidth(image, grid, 0x42, qRgb(255, 255, 255));
    QVERIFY2(a > 0 && b > a, qPrintable(QStringLiteral("A %1, B %2").arg(a).arg(b)));

    QTest::mousePress(map(w), Qt::LeftButton, {}, cellCentre(w, 0x41));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    QVERIFY(clip);
    // Comparing whole code point lists also fails if anything stands before or after the one
    // character.
    QCOMPARE(clip->text().toUcs4(), QList<uint>{copied});
    QVERIFY(clip->data(QStringLiteral("text/rtf")).contains(family.toLatin1() + ';'));
}

// The macro supplies the QApplication that the widgets, the focus and the clipboard need.
QTEST_MAIN(TestCharMap)
#include "tst_charmap.moc"
