// The Characters tab: every character of the current face by block, empty
// cells for codes it lacks, choosing a cell, going to a code, finding by
// name, copying and the character filter's command. Fonts of its own, with
// known characters.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FontCursor.h"
#include "ui/pages/RepertoirePage.h"
#include "ui/painting/RepertoireView.h"

#include "FixtureFonts.h"
#include "FormFixture.h"
#include "SfntBuilder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <ctime>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Both bounds are inclusive, so utf8(0x20, 0x7E) gives the 95 printable ASCII characters and
// utf8(0xE9, 0xE9) just é. Each code goes through fromUcs4 on its own, which also copes with codes
// above U+FFFF by making a surrogate pair of them.
std::string utf8(char32_t first, char32_t last)
{
    QString text;
    for (char32_t c = first; c <= last; ++c)
        text += QString::fromUcs4(&c, 1);
    return text.toStdString();
}

// Catalogue: Arrows Sans 0, Cyril Serif 1, Default 2 (and Syllabics Sans 3).
//   Arrows Sans     ASCII, é, ← .. ↕ (U+2190..U+2195), ✓ (U+2713)
//   Cyril Serif     ASCII and the whole Cyrillic block (U+0400..U+04FF)
//   Syllabics Sans  ASCII, a few letters of blocks with long names
enum class LongNames { No, Yes };
// A temporary folder holding the test fonts and a Fontconfig configuration that names only that
// folder. The folder is deleted with this object, so a test declares its Fonts before its World:
// the window is then destroyed while its font files still exist.
struct Fonts
{
    explicit Fonts(LongNames longNames = LongNames::No)
    {
        root = dir.path().toStdString();
        add("arrows.ttf", "Arrows Sans", utf8(0x20, 0x7E) + utf8(0xE9, 0xE9) + utf8(0x2190, 0x2195) + utf8(0x2713, 0x2713));
        add("cyril.ttf", "Cyril Serif", utf8(0x20, 0x7E) + utf8(0x400, 0x4FF));
        if (longNames == LongNames::Yes)
            add("syllabics.ttf", "Syllabics Sans", utf8(0x20, 0x7E) + utf8(0x1E00, 0x1E05) + utf8(0x18B0, 0x18B5)
                                                       + utf8(0x20D0, 0x20D1) + utf8(0xFF01, 0xFF03));
        // The chain of "ok &&" stops writing at the first failure and keeps ok false from then on.
        // Tests therefore check ok before they build a World on this configuration.
        ok = ok && writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache");
    }
    // Also called by a test after construction, to put a further face into the folder while the
    // window is open. The file name and the family name are independent, so a family can come back
    // under another file.
    void add(const std::string &file, const char *family, const std::string &characters)
    {
        ok = ok && writeFile(root / "fonts" / file, SfntBuilder::withFamily(family, "Regular").setCharacters(characters).build());
    }
    QString conf() const { return QString::fromStdString((root / "fonts.conf").string()); }

    QTemporaryDir dir;
    std::filesystem::path root;
    bool ok = true;
};

// The index of the Characters tab among the form's pages. reachedFromTheCharacterMap checks it
// against the tab's title, so a change in tab order shows up there.
constexpr int RepertoireTab = 5;

RepertoireView *view(const World &w)
{
    return child<RepertoireView>(*w.form, "RepertoireView");
}

QString details(const World &w)
{
    return child<QLabel>(*w.form, "LabelCharacterDetails")->text();
}

QString message(const World &w)
{
    return child<QLabel>(*w.form, "LabelRepertoireMessage")->text();
}

// Pads to at least four hexadecimal digits, as the expected values in the data tables are written:
// 0x20 becomes "U+0020" and 0x2713 "U+2713". "none" stands for no selection, so a lost selection
// fails with a readable text.
QString selectedCode(const World &w)
{
    const std::optional<char32_t> code = view(w)->selected();
    return code ? QStringLiteral("U+%1").arg(uint(*code), 4, 16, QLatin1Char('0')).toUpper() : QStringLiteral("none");
}

// The Characters tab of the font at row, by its short cut.
void open(World &w, int row)
{
    // Makes the font current first, because the short cut that follows shows the tab for whichever
    // font is current. The key goes to the widget with the focus, as it would from a real
    // keyboard.
    w.run(QStringLiteral("all:%1").arg(row));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.pages()->currentIndex(), RepertoireTab);
    QVERIFY(view(w)->hasFocus());
}

// Selects a cell with a real mouse press. The code may be one the face lacks, as long as its block
// is in the grid.
void clickCell(World &w, char32_t code)
{
    RepertoireView *v = view(w);
    QVERIFY(v->grid().contains(code));
    // Starting from no selection makes the next select a change even when code is already the
    // current one.
    v->select(std::nullopt);
    // Scrolled to it first, as a person would.
    v->select(code);
    // The position must be taken while the cell is scrolled into view, since cellRect is in
    // viewport coordinates and moves with the scrolling.
    const QPoint at = v->cellRect(code).center();
    // Cleared again so that a selection found afterwards can only come from the click.
    v->select(std::nullopt);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
}

// The Characters tab of the font with long block names, in a wide window.
void openWide(World &w)
{
    // The size is set before the tab opens, and pending events are run afterwards, so that callers
    // measure widths after the layout has settled. Row 3 exists only with LongNames::Yes.
    w.form->resize(1100, 700);
    open(w, 3);
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test pairs each function with the one of the same name ending in _data and runs it once for
// each row there. Every test builds its own Fonts and World, so no selection, size or search
// carries over from one row to the next.
class TestRepertoire : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blocks_data();
    void blocks();
    void emptyCellsDrawNothing();
    void chooseAndMove_data();
    void chooseAndMove();
    void goTo_data();
    void goTo();
    void findByName_data();
    void findByName();
    void keypadTypesInTheFields();
    void copyAndFilter();
    void reachedFromTheCharacterMap();
    void cellsFollowTheListSize();
    void fontsTakenInAgain();
    void glyphsLetGoWhenTheTabIsLeft_data();
    void glyphsLetGoWhenTheTabIsLeft();
    void sharpAtRatioTwo();
    void blockListShowsNamesWhole();
    void cellsTakeTheWidth();
    void fieldsKeepTheirWidths();
    void keyboardBackOnActivation();
    void copyKeysInTheFields_data();
    void copyKeysInTheFields();
    void reachedFromTheListMenus_data();
    void reachedFromTheListMenus();
};

// The first number of a block counts the face's characters, the second all codes of the block.
// Arrows runs from U+2190 to U+21FF, which is 112 codes, and the face has six of them.
void TestRepertoire::blocks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<QString>("first"); // the cell selected on opening
    // clang-format off
    QTest::newRow("Latin and arrows") << 0 << "Basic Latin 95 of 128|Latin-1 Supplement 1 of 128|Arrows 6 of 112|Dingbats 1 of 192" << "U+0020";
    QTest::newRow("whole Cyrillic")   << 1 << "Basic Latin 95 of 128|Cyrillic 256 of 256" << "U+0020";
    // clang-format on
}

void TestRepertoire::blocks()
{
    QFETCH(int, row);
    QFETCH(QString, blocks);
    QFETCH(QString, first);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, row);
    auto *list = child<QListWidget>(*w.form, "ListBlocks");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown.join(QLatin1Char('|')), blocks);
    QCOMPARE(selectedCode(w), first);
    // Each block is whole: its codes the face lacks have cells too.
    QCOMPARE(view(w)->grid().sectionCount(), list->count());
    QVERIFY(view(w)->grid().contains(0x7F));
    // U+0080 opens Latin-1 Supplement, which Arrows Sans has only through é. Cyril Serif has
    // nothing in that block, so there the block is left out altogether.
    QVERIFY(view(w)->grid().contains(0x80) == (row == 0));
    QVERIFY(!view(w)->grid().contains(0x0370));
    // Choosing a block brings it into view, on its first character.
    const int last = list->count() - 1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(last)).center());
    // The first character is the first one the face has, not the block's first cell: Dingbats
    // starts at U+2700, but the selection lands on U+2713. In Cyrillic the two are the same.
    QCOMPARE(selectedCode(w), row == 0 ? QStringLiteral("U+2713") : QStringLiteral("U+0400"));
    QVERIFY(view(w)->viewport()->rect().contains(view(w)->cellRect(*view(w)->selected())));
}

void TestRepertoire::emptyCellsDrawNothing()
{
    // A blank the face has is plain background; a code it lacks is hatched,
    // and nothing of another font is drawn in it.
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, 1);
    // Pure white behind black text lets the pixels be compared exactly below.
    w.form->config().setBackColor(0x00FFFFFF);
    w.form->config().setTextColor(0);
    // Selecting the blank scrolls the start of the grid into view, and clearing the selection
    // keeps its highlight out of the picture. The cells measured below must all be visible in this
    // one grab.
    view(w)->select(0x20);
    view(w)->select(std::nullopt);
    const QImage image = view(w)->viewport()->grab().toImage();
    // The share of a cell's pixels that are exactly the background colour. Three pixels are taken
    // off each side so that the cell's border does not count.
    const auto backShare = [&](char32_t code) {
        const QRect cell = view(w)->cellRect(code).adjusted(3, 3, -3, -3);
        int back = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                back += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        return double(back) / (cell.width() * cell.height());
    };
    QCOMPARE(backShare(0x20), 1.0);  // the face's blank
    // Zero means that the hatching leaves no pixel of plain background, not even between its
    // lines, so an absent code cannot be taken for a blank.
    QCOMPARE(backShare(0x1F), 0.0);  // a control the face lacks
    QCOMPARE(backShare(0x7F), 0.0);
    // The lower bound rules out a hatched or filled cell, the upper one a cell in which nothing
    // was drawn.
    QVERIFY(backShare(0x41) > 0.3 && backShare(0x41) < 1.0); // a glyph on the background
}

// The arrows walk through all cells in code order, lacked ones included, and step over the blocks
// the face has nothing in: after U+00FF comes U+2190. Home and End go to the first and last cell
// of the grid, not of a line or block.
void TestRepertoire::chooseAndMove_data()
{
    QTest::addColumn<uint>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("details");
    // The UTF-8 bytes follow from the code: 0xE9 is 11101001 in binary, split into 00011 and
    // 101001, which with the prefixes 110 and 10 gives C3 A9.
    const QString eAcute = QStringLiteral("U+00E9 LATIN SMALL LETTER E WITH ACUTE  ·  Latin-1 Supplement  ·  Lowercase Letter  ·  UTF-8: C3 A9");
    // clang-format off
    QTest::newRow("a click")                 << 0xE9u   << ""          << "U+00E9" << eAcute;
    QTest::newRow("a code the face lacks")   << 0xE9u   << "Right"     << "U+00EA" << "U+00EA LATIN SMALL LETTER E WITH CIRCUMFLEX  ·  Latin-1 Supplement  ·  Lowercase Letter  ·  UTF-8: C3 AA  ·  not in this font";
    QTest::newRow("left and right")          << 0xE9u   << "Right Left" << "U+00E9" << eAcute;
    QTest::newRow("over a block's end")      << 0xFFu   << "Right"     << "U+2190" << "U+2190 LEFTWARDS ARROW  ·  Arrows  ·  Math Symbol  ·  UTF-8: E2 86 90";
    QTest::newRow("back over it")            << 0x2190u << "Left"      << "U+00FF" << "U+00FF LATIN SMALL LETTER Y WITH DIAERESIS  ·  Latin-1 Supplement  ·  Lowercase Letter  ·  UTF-8: C3 BF  ·  not in this font";
    QTest::newRow("Home")                    << 0x2713u << "Home"      << "U+0000" << "U+0000 <control-0000>  ·  Basic Latin  ·  Control  ·  UTF-8: 00  ·  not in this font";
    QTest::newRow("End")                     << 0x41u   << "End"       << "U+27BF" << "U+27BF DOUBLE CURLY LOOP  ·  Dingbats  ·  Other Symbol  ·  UTF-8: E2 9E BF  ·  not in this font";
    QTest::newRow("the last cell stays")     << 0x41u   << "End Right" << "U+27BF" << "U+27BF DOUBLE CURLY LOOP  ·  Dingbats  ·  Other Symbol  ·  UTF-8: E2 9E BF  ·  not in this font";
    // clang-format on
}

void TestRepertoire::chooseAndMove()
{
    QFETCH(uint, start);
    QFETCH(QString, keys);
    QFETCH(QString, selected);
    QFETCH(QString, details);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, 0);
    clickCell(w, start);
    // Turns the words in the keys column into key presses, in order: "End Right" presses two keys
    // and an empty string none, which leaves the click alone to be tested. A name absent from this
    // map yields key 0, so a new word in the data needs an entry here.
    const QMap<QString, Qt::Key> named{{QStringLiteral("Left"), Qt::Key_Left}, {QStringLiteral("Right"), Qt::Key_Right},
                                       {QStringLiteral("Home"), Qt::Key_Home}, {QStringLiteral("End"), Qt::Key_End}};
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QTest::keyClick(view(w), named.value(key));
    QCOMPARE(selectedCode(w), selected);
    // The local variable hides the helper of the same name, hence the leading colons.
    QCOMPARE(::details(w), details);
    // A screen reader reads the cell by its code and name.
    QVERIFY(view(w)->accessibleDescription().startsWith(details.section(QStringLiteral("  ·  "), 0, 0)));
    // Moving by key must also scroll: End from U+0041 lands in the last row of the grid, which has
    // to be in view by now.
    QVERIFY(view(w)->viewport()->rect().contains(view(w)->cellRect(*view(w)->selected())));
}

// An empty message means that the code was reached and the face has it. Where the expected
// selection is U+0020, the input was refused and the cell selected on opening stays. A lacked code
// is still selected if its block is in the grid, with a message to say so.
void TestRepertoire::goTo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("U+ and code")          << "U+2192"     << "U+2192" << "";
    QTest::newRow("bare hex")             << "2713"       << "U+2713" << "";
    QTest::newRow("a pasted character")   << "é"          << "U+00E9" << "";
    QTest::newRow("a code it lacks")      << "U+00EA"     << "U+00EA" << "U+00EA LATIN SMALL LETTER E WITH CIRCUMFLEX is not in this font";
    QTest::newRow("a block it lacks")     << "U+0416"     << "U+0020" << "U+0416 CYRILLIC CAPITAL LETTER ZHE: this font has nothing in Cyrillic";
    QTest::newRow("past the last code")   << "U+110000"   << "U+0020" << "The code is beyond U+10FFFF, the last code point";
    // Sixty digits do not fit any built-in integer, so this row shows that the value is reported
    // as too large and does not wrap round to some valid code.
    QTest::newRow("huge hex")             << QStringLiteral("U+") + QString(60, QLatin1Char('F')) << "U+0020" << "The code is beyond U+10FFFF, the last code point";
    QTest::newRow("a surrogate")          << "DC00"       << "U+0020" << "U+DC00 is half of a surrogate pair, not a character";
    // The letter a is itself a hexadecimal digit, yet the answer concerns the length and not the
    // last code point, unlike the sixty digits after U+ above.
    QTest::newRow("10,000 characters")    << QString(10000, QLatin1Char('a')) << "U+0020" << "That is too long for one character. Type a code such as U+20AC or 20AC, or paste one character";
    // clang-format on
}

void TestRepertoire::goTo()
{
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    QFETCH(QString, message);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, 0);
    auto *edit = child<QLineEdit>(*w.form, "EditGoTo");
    edit->setFocus();
    // The whole text arrives as one change, with no half-typed codes in between. Return is not
    // pressed, so the selection has to follow from the change of text alone.
    edit->insert(typed); // pasted
    QCOMPARE(selectedCode(w), selected);
    QCOMPARE(::message(w), message);
}

// An empty cells column means that the grid is not compared in that row. The message is compared
// only where goTo is empty, since going to a code may replace it.
void TestRepertoire::findByName_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("goTo"); // then typed to go to; the search stays unless it hides the code
    QTest::addColumn<QString>("after");
    // clang-format off
    QTest::newRow("arrows")             << "arrow"      << "U+2190 U+2191 U+2192 U+2193 U+2194 U+2195" << "6 characters" << ""      << "arrow";
    QTest::newRow("two words")          << "check mark" << "U+2713" << "1 character" << "" << "check mark";
    QTest::newRow("only the face's")    << "cyrillic"   << "" << "No character of this font has those words in its name" << "" << "cyrillic";
    QTest::newRow("going to one shown") << "arrow"      << "U+2190 U+2191 U+2192 U+2193 U+2194 U+2195" << "" << "2192" << "arrow";
    QTest::newRow("going to one hidden ends the search") << "arrow" << "" << "" << "E9" << "";
    // clang-format on
}

void TestRepertoire::findByName()
{
    QFETCH(QString, words);
    QFETCH(QString, cells);
    QFETCH(QString, message);
    QFETCH(QString, goTo);
    QFETCH(QString, after);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, 0);
    auto *find = child<QLineEdit>(*w.form, "EditFindName");
    find->setFocus();
    // Typed letter by letter, so the search runs through "a", "ar" and so on; only the state after
    // the last letter is checked.
    QTest::keyClicks(find, words);
    if (!goTo.isEmpty()) {
        auto *edit = child<QLineEdit>(*w.form, "EditGoTo");
        edit->setFocus();
        edit->insert(goTo);
        // The typed code is padded to match selectedCode: "E9" becomes "U+00E9".
        QCOMPARE(selectedCode(w), QStringLiteral("U+%1").arg(goTo.rightJustified(4, QLatin1Char('0'))));
    } else {
        QCOMPARE(::message(w), message);
    }
    // Going to U+2192 keeps the search, since that cell is among the arrows found. U+00E9 is not,
    // so the field must be emptied for its cell to be shown.
    QCOMPARE(find->text(), after);
    if (cells.isEmpty())
        return;
    QStringList shown;
    // Reads the grid row by row, which gives the codes in order, and passes over positions that
    // hold no code. During a search only the matches have cells; if whole blocks were still laid
    // out, their other codes would turn up in this list.
    const RepertoireGrid &grid = view(w)->grid();
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columns(); ++column)
            if (const auto code = grid.cellAt(row, column).code)
                shown << QStringLiteral("U+%1").arg(uint(*code), 4, 16, QLatin1Char('0')).toUpper();
    QCOMPARE(shown.join(QLatin1Char(' ')), cells);
    // A search by itself selects its first match. After going to a code, that code is the
    // selection instead and was checked above.
    if (goTo.isEmpty())
        QCOMPARE(selectedCode(w), cells.section(QLatin1Char(' '), 0, 0));
}

void TestRepertoire::keypadTypesInTheFields()
{
    // The keypad's + and - change the cell size on this tab, except in its
    // fields, where they are typed.
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, 0);
    // The size is checked inside the loop, after each field, so that a plus and a minus that both
    // reached the view in one field are told apart from the other field's. The text "U+-" shows
    // that both keys were typed.
    for (const char *name : {"EditGoTo", "EditFindName"}) {
        auto *edit = child<QLineEdit>(*w.form, name);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("U"));
        QTest::keyClick(edit, '+', Qt::KeypadModifier);
        QTest::keyClick(edit, '-', Qt::KeypadModifier);
        QCOMPARE(edit->text(), QStringLiteral("U+-"));
        QCOMPARE(int(w.form->config().FontSize()), 12);
    }
    view(w)->setFocus();
    QTest::keyClick(view(w), '+', Qt::KeypadModifier);
    // With the focus on the cells the same key is a command again: one step up from size 12 is 14.
    QCOMPARE(int(w.form->config().FontSize()), 14);
}

void TestRepertoire::copyAndFilter()
{
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, 0);
    clickCell(w, 0x2191);
    // Emptied first, so that what is read below can only come from this copy.
    QApplication::clipboard()->clear();
    QVERIFY(w.form->actions().CopyCharacter->isEnabled());
    QTest::keyClick(view(w), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    QVERIFY(clip);
    QCOMPARE(clip->text(), QStringLiteral("↑"));
    const QByteArray rtf = clip->data(QStringLiteral("text/rtf"));
    QVERIFY2(rtf.contains("{\\f0\\fnil Arrows Sans;}"), rtf.constData());
    // RTF writes a character as its decimal code, and U+2191 is 8593. The question mark is what a
    // reader without Unicode support shows instead.
    QVERIFY2(rtf.contains("\\u8593?"), rtf.constData());

    // The U+ command: the Installed list narrowed to the families with it
    // (Default is drawn in Arrows Sans here).
    QTest::mouseClick(child<QToolButton>(*w.form, "ToolButtonFilterChar5"), Qt::LeftButton);
    QCOMPARE(w.pages()->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>(*w.form, "EditCharacters")->text(), QStringLiteral("↑"));
    // The two are Arrows Sans and Default; Cyril Serif has no U+2191. The count is polled, so it
    // need not be up to date when the click returns.
    QTRY_COMPARE(w.panel("StatusBarAllPanel0"), QStringLiteral("2 of 3 families"));
}

void TestRepertoire::reachedFromTheCharacterMap()
{
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    w.run(QStringLiteral("all:1"));
    // The button is on this page and has to be visible before it can be clicked.
    w.pages()->setCurrentIndex(3);
    auto *button = child<QToolButton>(*w.form, "ToolButtonRepertoire");
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(w.pages()->currentIndex(), RepertoireTab);
    QCOMPARE(w.pages()->tabText(RepertoireTab), QStringLiteral("Characters"));
    QCOMPARE(child<QListWidget>(*w.form, "ListBlocks")->count(), 2);
    // Next font: the tab follows it.
    w.run(QStringLiteral("prev"));
    // One step back from row 1 is row 0. Its four blocks, against the two of Cyril Serif, show
    // that the list was filled again without the tab being reopened.
    QCOMPARE(QString::fromStdString(w.form->cursor().CurrentFontName()), QStringLiteral("Arrows Sans"));
    QCOMPARE(child<QListWidget>(*w.form, "ListBlocks")->count(), 4);
}

void TestRepertoire::cellsFollowTheListSize()
{
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, 0);
    const int before = view(w)->cellSize();
    QTest::keyClick(view(w), Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(int(w.form->config().FontSize()), 14);
    QVERIFY(view(w)->cellSize() > before);
    QTest::keyClick(view(w), Qt::Key_Less, Qt::ControlModifier | Qt::ShiftModifier);
    // The cell size depends on the font size alone: going 12, 14, 12 must end at exactly the cell
    // size it began with.
    QCOMPARE(view(w)->cellSize(), before);
}

void TestRepertoire::fontsTakenInAgain()
{
    // A face replaced while the tab is shown: its characters are read anew.
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, 0);
    auto *list = child<QListWidget>(*w.form, "ListBlocks");
    QCOMPARE(list->count(), 4);
    // Fontconfig sees a folder change by its time, to the second.
    const std::time_t before = std::time(nullptr);
    while (std::time(nullptr) == before)
        QTest::qWait(20);
    // The family stays but its file and characters change, so the current font can be found again
    // by name while anything remembered of its old characters would be wrong.
    std::filesystem::remove(fonts.root / "fonts" / "arrows.ttf");
    fonts.add("arrows-cyrillic.ttf", "Arrows Sans", utf8(0x20, 0x7E) + utf8(0x400, 0x4FF));
    QVERIFY(fonts.ok);
    // The tab is neither left nor reopened, so the block list has to be refilled as part of this
    // call. The same list widget is read before and after.
    w.form->refreshInstalledFamilies();
    QCOMPARE(QString::fromStdString(w.form->cursor().CurrentFontName()), QStringLiteral("Arrows Sans"));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown.join(QLatin1Char('|')), QStringLiteral("Basic Latin 95 of 128|Cyrillic 256 of 256"));
}

// The view draws about 350 glyphs in each row of this table. A threshold of 40 is therefore passed
// and one of 100000 is not, in which case leaving the tab releases nothing.
void TestRepertoire::glyphsLetGoWhenTheTabIsLeft_data()
{
    QTest::addColumn<long>("afterGlyphs");
    QTest::addColumn<bool>("backAtOnce");
    QTest::addColumn<int>("released");
    QTest::newRow("many glyphs drawn, tab left") << 40L << false << 4;
    QTest::newRow("many glyphs drawn, back at once") << 40L << true << 0;
    QTest::newRow("few glyphs drawn") << 100000L << false << 0;
}

void TestRepertoire::glyphsLetGoWhenTheTabIsLeft()
{
    // Leaving the tab after drawing many glyphs hands the freed heap back a
    // few times while Qt sheds the face's engine, unless the tab is back by
    // then; the cells draw as before when it is shown again.
    QFETCH(long, afterGlyphs);
    QFETCH(bool, backAtOnce);
    QFETCH(int, released);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    auto *page = w.form->findChild<RepertoirePage *>();
    int releases = 0;
    // Puts a counter in the place of the real release, so the test can count the calls. It is set
    // before the tab opens, and thus before the first glyph is drawn.
    page->setGlyphRelease([&releases] { ++releases; }, afterGlyphs, 100);
    open(w, 1);
    RepertoireView *v = view(w);
    QScrollBar *bar = v->verticalScrollBar();
    // Moves down one cell height at a time. repaint draws at once, whereas update would merge the
    // steps into one painting and leave most cells undrawn.
    for (int value = 0; value <= bar->maximum(); value += v->cellSize()) {
        bar->setValue(value);
        v->viewport()->repaint();
    }
    // The face has 95 + 256 = 351 characters. Neighbouring steps paint many of the same cells
    // again, so the upper bound also shows that a glyph is counted once, however often it is
    // painted, and that lacked cells are not counted.
    QVERIFY(v->glyphsDrawn() >= 95 + 256 - 1); // every cell the face has, the blank aside or not
    QVERIFY(v->glyphsDrawn() <= 95 + 256);
    w.pages()->setCurrentIndex(0);
    if (backAtOnce)
        w.pages()->setCurrentIndex(RepertoireTab);
    // Long enough for all four releases. The rows that expect none need the wait just as much,
    // since without it a late release would go unseen.
    QTest::qWait(800);
    QCOMPARE(releases, released);
    w.pages()->setCurrentIndex(RepertoireTab);
    v->verticalScrollBar()->setValue(0);
    const QImage image = v->viewport()->grab().toImage();
    const QRect cell = v->cellRect(U'A');
    // Ink is counted as pixels darker than mid grey, so this relies on dark text over a light
    // background. Two pixels at each edge are left out, to keep the cell's border from passing as
    // a glyph.
    int ink = 0;
    for (int y = cell.top() + 2; y < cell.bottom() - 2; ++y)
        for (int x = cell.left() + 2; x < cell.right() - 2; ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    QVERIFY(ink > 0);
}

void TestRepertoire::sharpAtRatioTwo()
{
    // At device pixel ratio 2 the cells are drawn at the device's pixels,
    // not as a picture of ratio 1 enlarged.
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, 0);
    w.form->config().setBackColor(0x00FFFFFF);
    QWidget *viewport = view(w)->viewport();
    // Renders the viewport into an image with ratio times as many pixels each way. Setting the
    // image's ratio keeps the painter in logical coordinates, so the layout is the same at 1 and 2
    // and only the detail differs.
    const auto rendered = [&](qreal ratio) {
        QImage image(viewport->size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        viewport->render(&image);
        return image;
    };
    const QImage one = rendered(1);
    const QImage two = rendered(2);
    const QRect cell = view(w)->cellRect(U'A');
    // Each pixel simply becomes a block of two by two, which is what the cell would look like if
    // it were drawn at ratio 1 and stretched.
    const QImage enlarged = one.copy(cell).scaled(cell.size() * 2);
    // copy counts in device pixels, so the cell's logical position and size are both doubled.
    const QImage drawn = two.copy(QRect(cell.topLeft() * 2, cell.size() * 2));
    // A null picture would also differ from the enlarged one, so the next check means something
    // only after this.
    QVERIFY(!drawn.isNull());
    QVERIFY(drawn != enlarged);
}

void TestRepertoire::blockListShowsNamesWhole()
{
    // Wide enough for its names, without a horizontal scroll bar.
    Fonts fonts(LongNames::Yes);
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    openWide(w);
    auto *list = child<QListWidget>(*w.form, "ListBlocks");
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        names << list->item(i)->text();
        QVERIFY2(list->fontMetrics().horizontalAdvance(names.back()) < list->viewport()->width(),
                 qPrintable(QStringLiteral("%1 in %2 pixels").arg(names.back()).arg(list->viewport()->width())));
    }
    // Makes sure that the long name is really in the list; with short names only, the widths above
    // would prove little. Six characters were put into this block of 80 codes.
    QVERIFY(names.contains(QStringLiteral("Unified Canadian Aboriginal Syllabics Extended 6 of 80")));
    QVERIFY(!list->horizontalScrollBar()->isVisible());
}

void TestRepertoire::cellsTakeTheWidth()
{
    // Less than a cell is left over at the right.
    Fonts fonts(LongNames::Yes);
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    openWide(w);
    RepertoireView *cells = view(w);
    // With cells of 30 in 320 pixels, 10 columns leave 20 and pass, while 9 would leave 50, room
    // for one more. A negative rest would mean that the last column is cut off.
    const int leftOver = cells->viewport()->width() - cells->grid().columns() * cells->cellSize();
    QVERIFY2(leftOver >= 0 && leftOver < cells->cellSize(),
             qPrintable(QStringLiteral("%1 columns of %2 in %3 pixels")
                            .arg(cells->grid().columns()).arg(cells->cellSize()).arg(cells->viewport()->width())));
}

void TestRepertoire::fieldsKeepTheirWidths()
{
    // While a count or a message comes and goes; the cells do not move.
    Fonts fonts(LongNames::Yes);
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    openWide(w);
    auto *goTo = child<QLineEdit>(*w.form, "EditGoTo");
    auto *find = child<QLineEdit>(*w.form, "EditFindName");
    // Taken before any message is shown, as the measure for both cases below: a short count and a
    // long refusal.
    const QList<int> widths{goTo->width(), find->width()};
    const int cellsTop = view(w)->y();
    QVERIFY(goTo->width() >= goTo->fontMetrics().horizontalAdvance(goTo->placeholderText()));
    find->setFocus();
    QTest::keyClicks(find, QStringLiteral("syllabics"));
    QCoreApplication::processEvents();
    QVERIFY2(message(w).endsWith(QStringLiteral(" characters")), qPrintable(message(w)));
    QCOMPARE((QList<int>{goTo->width(), find->width()}), widths);
    // The search is emptied first, so that the message checked next is the one about the code and
    // not the count.
    find->clear();
    goTo->setFocus();
    goTo->insert(QString(300, QLatin1Char('x')));
    QCoreApplication::processEvents();
    QVERIFY(message(w).startsWith(QStringLiteral("That is too long")));
    QCOMPARE((QList<int>{goTo->width(), find->width()}), widths);
    // An unchanged top edge shows that the long message did not wrap and push the cells down.
    QCOMPARE(view(w)->y(), cellsTop);
}

void TestRepertoire::keyboardBackOnActivation()
{
    // Back from another application, the arrows move through the cells.
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, 0);
    clickCell(w, 0x41);
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    // The window system may change the active window with a delay, so both switches are polled
    // for.
    QTRY_VERIFY(!view(w)->hasFocus());
    w.form->activateWindow();
    QTRY_VERIFY(w.form->isActiveWindow());
    // Called directly, so the return of the focus does not hang on when the activation event is
    // delivered.
    w.form->OnActivateProc();
    QCOMPARE(QApplication::focusWidget(), view(w));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // One step right of U+0041: the selection outlived the switch along with the focus.
    QCOMPARE(selectedCode(w), QStringLiteral("U+0042"));
}

// Each text makes its field choose a character: U+0042 selects B, and "arrow" selects its first
// match, U+2190. In both cases the text and the character differ, which lets the test tell which
// of them was copied.
void TestRepertoire::copyKeysInTheFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key"); // with Ctrl
    QTest::addColumn<QString>("typed");
    for (const char *field : {"EditGoTo", "EditFindName"}) {
        const QString typed = QByteArray(field) == "EditGoTo" ? QStringLiteral("U+0042") : QStringLiteral("arrow");
        QTest::addRow("%s Ctrl+C", field) << QString::fromLatin1(field) << int(Qt::Key_C) << typed;
        QTest::addRow("%s Ctrl+Insert", field) << QString::fromLatin1(field) << int(Qt::Key_Insert) << typed;
    }
}

void TestRepertoire::copyKeysInTheFields()
{
    // In a field the copy keys copy the text selected there; the character
    // is copied from the view.
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(QString, typed);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    open(w, 0);
    auto *edit = w.form->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QVERIFY(view(w)->selected()); // the field chose a character: copying it is on
    QVERIFY(w.form->actions().CopyCharacter->isEnabled());
    edit->selectAll();
    QApplication::clipboard()->clear();
    QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), typed);
    // The text is still there, so the key neither cut nor replaced the selected text.
    QCOMPARE(edit->text(), typed);

    view(w)->setFocus();
    // The same key with the focus on the cells now copies the character. The clipboard held the
    // field's text until here, so a key that did nothing would fail the comparison.
    QTest::keyClick(view(w), Qt::Key(key), Qt::ControlModifier);
    const char32_t code = *view(w)->selected();
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUcs4(&code, 1));
}

void TestRepertoire::reachedFromTheListMenus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::newRow("Installed") << "PopupMenuAll" << "MI_RepertoireAll";
    QTest::newRow("Selected") << "PopupMenuSel" << "MI_RepertoireSel";
}

void TestRepertoire::reachedFromTheListMenus()
{
    // Each list's menu opens every tab that shows its font, the Characters
    // tab too, after Info.
    QFETCH(QString, menu);
    QFETCH(QString, item);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("", 12, fonts.conf());
    w.run(QStringLiteral("all:1"));
    auto *popup = w.form->findChild<QMenu *>(menu);
    QVERIFY(popup);
    QStringList texts;
    for (const QAction *action : popup->actions())
        texts << action->objectName();
    const qsizetype at = texts.indexOf(item);
    // Asking for more than 0 covers both an entry that was not found, at -1, and one with nothing
    // before it, and so guards the look at the previous entry.
    QVERIFY2(at > 0 && texts[at - 1].startsWith(QLatin1String("MI_Info")), qPrintable(texts.join(u' ')));
    QAction *entry = popup->actions()[at];
    // In a menu, Qt shows what follows the tab character in the short cut column.
    QCOMPARE(entry->text(), QStringLiteral("All characters\tCtrl+Shift+M"));
    // The entry of the Selected menu is checked for its place and text only. Triggering the other
    // must show Cyril Serif, the font of row 1, with its two blocks.
    if (menu == QLatin1String("PopupMenuAll")) {
        entry->trigger();
        QCOMPARE(w.pages()->currentIndex(), RepertoireTab);
        QCOMPARE(child<QListWidget>(*w.form, "ListBlocks")->count(), 2);
    }
}

// Supplies main with a QApplication, which the widgets need. The class with Q_OBJECT is declared
// in this source file and not in a header, so its moc output has to be included after it.
QTEST_MAIN(TestRepertoire)
#include "tst_repertoire.moc"
