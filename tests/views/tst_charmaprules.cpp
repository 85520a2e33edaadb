/*
 * Checks the character map's rules as pure functions: which code counts as selected, where an
 * arrow moves it, how the numbering mode advances, and which texts and characters a code yields.
 * Each `_data` slot fills a table, and the slot of the same name then runs once per row, fetching
 * its columns by name and comparing one static call with the expected value. The rows share no
 * state, so their order does not matter. Throughout, codes run from 32 to 255 and -1 means no
 * selection.
 */
#include "views/CharMapRules.h"

#include <QTest>

using namespace quillmere;
using Arrow = CharMapRules::Arrow;

// Qt Test stores table values by metatype, so `addColumn<Arrow>` and the matching fetch need this.
// The macro specializes a template, so it must stay at global scope and ahead of the first use.
Q_DECLARE_METATYPE(CharMapRules::Arrow)

class TestCharMapRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs slots by name: renaming a test without its `_data` slot leaves it without rows
    // to fetch.
    void selectedCode_data();
    void selectedCode();
    void move_data();
    void move();
    void numberingCycle_data();
    void numberingCycle();
    void altKeyHint_data();
    void altKeyHint();
    void numberLabel_data();
    void numberLabel();
    void character_data();
    void character();
};

void TestCharMapRules::selectedCode_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("selected");
    QTest::newRow("none")                 << -1    << -1;
    QTest::newRow("first code")           << 32    << 32;
    QTest::newRow("last code")            << 255   << 255;
    // 31 and 256 sit just outside the two limits. Every stored value out of range comes back as
    // -1, not as the nearest valid code.
    QTest::newRow("below the map")        << 31    << -1;
    QTest::newRow("zero")                 << 0     << -1;
    QTest::newRow("above the map")        << 256   << -1;
    QTest::newRow("negative, not -1")     << -5    << -1;
    QTest::newRow("int16 minimum")        << -32768 << -1;
}

void TestCharMapRules::selectedCode()
{
    QFETCH(int, stored);
    QFETCH(int, selected);
    QCOMPARE(CharMapRules::selectedCode(stored), selected);
}

void TestCharMapRules::move_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<Arrow>("arrow");
    QTest::addColumn<int>("result");
    // The map has 16 codes to a row, so Up and Down change the code by 16. 65 is 33 past the first
    // code: row 2, column 1. Up gives 49 (row 1, column 1) and Down gives 81 (row 3, column 1).
    QTest::newRow("right inside a row")       << 65  << Arrow::Right << 66;
    QTest::newRow("left inside a row")        << 65  << Arrow::Left  << 64;
    QTest::newRow("up keeps the column")      << 65  << Arrow::Up    << 49;
    QTest::newRow("down keeps the column")    << 65  << Arrow::Down  << 81;
    // A move that would leave the map keeps the code; nothing wraps to the opposite edge.
    QTest::newRow("right at 255 stays")       << 255 << Arrow::Right << 255;
    QTest::newRow("left at 32 stays")         << 32  << Arrow::Left  << 32;
    QTest::newRow("up in row 0 (32) stays")   << 32  << Arrow::Up    << 32;
    QTest::newRow("up in row 0 (47) stays")   << 47  << Arrow::Up    << 47;
    QTest::newRow("down in row 13 (240)")     << 240 << Arrow::Down  << 240;
    QTest::newRow("down in row 13 (255)")     << 255 << Arrow::Down  << 255;
    // Left and Right step through codes, not columns: 47 ends row 0 and 48 starts row 1, so the
    // step crosses the row boundary.
    QTest::newRow("right 47 to next row")     << 47  << Arrow::Right << 48;
    QTest::newRow("left 48 to previous row")  << 48  << Arrow::Left  << 47;
    QTest::newRow("down 32 to 48")            << 32  << Arrow::Down  << 48;
    QTest::newRow("up 48 to 32")              << 48  << Arrow::Up    << 32;
    QTest::newRow("down 239 to 255")          << 239 << Arrow::Down  << 255;
    QTest::newRow("up 255 to 239")            << 255 << Arrow::Up    << 239;
    QTest::newRow("left 255 to 254")          << 255 << Arrow::Left  << 254;
    // With nothing selected, the first arrow press only selects 32. It does not also move, so
    // Right gives 32 and not 33.
    QTest::newRow("none, left")               << -1  << Arrow::Left  << 32;
    QTest::newRow("none, right")              << -1  << Arrow::Right << 32;
    QTest::newRow("none, up")                 << -1  << Arrow::Up    << 32;
    QTest::newRow("none, down")               << -1  << Arrow::Down  << 32;
    // An invalid start counts as no selection and is not clamped first: 300 with Left gives 32,
    // not 254.
    QTest::newRow("stored 300, right")        << 300 << Arrow::Right << 32;
    QTest::newRow("stored 300, left")         << 300 << Arrow::Left  << 32;
    QTest::newRow("stored -5, down")          << -5  << Arrow::Down  << 32;
    QTest::newRow("stored 20, up")            << 20  << Arrow::Up    << 32;
    QTest::newRow("stored 20, right")         << 20  << Arrow::Right << 32;
}

void TestCharMapRules::move()
{
    QFETCH(int, start);
    // The fetched type must match the column's declared type exactly, or Qt Test aborts the run.
    QFETCH(Arrow, arrow);
    QFETCH(int, result);
    QCOMPARE(CharMapRules::move(start, arrow), result);
}

void TestCharMapRules::numberingCycle_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("next");
    QTest::newRow("off to character")       << 0   << 1;
    QTest::newRow("character to decimal")   << 1   << 2;
    QTest::newRow("decimal to hexadecimal") << 2   << 3;
    QTest::newRow("hexadecimal to off")     << 3   << 0;
    // An unknown mode is returned as it is. Plain modulo arithmetic would fail here, since (7 + 1)
    // % 4 is 0.
    QTest::newRow("unknown 7 stays")        << 7   << 7;
    QTest::newRow("unknown 255 stays")      << 255 << 255;
}

void TestCharMapRules::numberingCycle()
{
    QFETCH(int, mode);
    QFETCH(int, next);
    QCOMPARE(CharMapRules::nextNumberMode(mode), next);
}

void TestCharMapRules::altKeyHint_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("hint");
    // No selection gives a single space, not an empty string.
    QTest::newRow("no selection")      << -1  << QStringLiteral(" ");
    // The code is decimal, padded with zeros to four digits: 32 takes two zeros, 100 takes one.
    QTest::newRow("first code")        << 32  << QStringLiteral(" Key: Alt+0032");
    QTest::newRow("two digits")        << 65  << QStringLiteral(" Key: Alt+0065");
    QTest::newRow("largest two")       << 99  << QStringLiteral(" Key: Alt+0099");
    QTest::newRow("smallest three")    << 100 << QStringLiteral(" Key: Alt+0100");
    QTest::newRow("copyright sign")    << 169 << QStringLiteral(" Key: Alt+0169");
    QTest::newRow("last code")         << 255 << QStringLiteral(" Key: Alt+0255");
}

void TestCharMapRules::altKeyHint()
{
    QFETCH(int, code);
    QFETCH(QString, hint);
    QCOMPARE(CharMapRules::altKeyHint(code), hint);
}

void TestCharMapRules::numberLabel_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("label");
    // `QCOMPARE` treats null and empty strings as equal, so this row requires only an empty label.
    QTest::newRow("off")                  << 0 << 65  << QString();
    QTest::newRow("character")            << 1 << 65  << QStringLiteral("A");
    QTest::newRow("decimal, first")       << 2 << 32  << QStringLiteral("32");
    QTest::newRow("decimal, last")        << 2 << 255 << QStringLiteral("255");
    QTest::newRow("hexadecimal, first")   << 3 << 32  << QStringLiteral("20");
    QTest::newRow("hexadecimal, letters") << 3 << 255 << QStringLiteral("FF");
    QTest::newRow("hexadecimal, A")       << 3 << 65  << QStringLiteral("41");
    // Hexadecimal labels are upper case without a prefix: 171 is 10 * 16 + 11, hence AB.
    QTest::newRow("hexadecimal, 0xAB")    << 3 << 171 << QStringLiteral("AB");
    QTest::newRow("unknown mode 5")       << 5 << 65  << QString();
}

void TestCharMapRules::numberLabel()
{
    QFETCH(int, mode);
    QFETCH(int, code);
    QFETCH(QString, label);
    // The typed character is "A" for every row, so the decimal and hexadecimal rows also show that
    // it is ignored in those modes.
    QCOMPARE(CharMapRules::numberLabel(mode, code, QStringLiteral("A")), label);
}

void TestCharMapRules::character_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("symbol");
    QTest::addColumn<uint>("unicode");
    QTest::newRow("space")                   << 0x20 << false << 0x0020u;
    QTest::newRow("A")                       << 0x41 << false << 0x0041u;
    // Codes 0x80 to 0x9F follow Windows-1252, so they can map far from their own value; 0x81,
    // which has no character there, keeps it.
    QTest::newRow("euro sign at 0x80")       << 0x80 << false << 0x20ACu;
    QTest::newRow("undefined 0x81: C1")      << 0x81 << false << 0x0081u;
    QTest::newRow("left double quote 0x93")  << 0x93 << false << 0x201Cu;
    QTest::newRow("y diaeresis 0x9F")        << 0x9F << false << 0x0178u;
    QTest::newRow("copyright sign 0xA9")     << 0xA9 << false << 0x00A9u;
    QTest::newRow("last 0xFF")               << 0xFF << false << 0x00FFu;
    QTest::newRow("symbol font, space")      << 0x20 << true  << 0xF020u;
    QTest::newRow("symbol font, A")          << 0x41 << true  << 0xF041u;
    // For a symbol font the result is 0xF000 + code, and this takes precedence over the
    // Windows-1252 mapping: 0x80 gives U+F080, not the euro sign.
    QTest::newRow("symbol font, 0x80")       << 0x80 << true  << 0xF080u;
    QTest::newRow("symbol font, last")       << 0xFF << true  << 0xF0FFu;
}

void TestCharMapRules::character()
{
    QFETCH(int, code);
    QFETCH(bool, symbol);
    QFETCH(uint, unicode);
    const QString text = CharMapRules::character(code, symbol);
    // A failed comparison leaves the function, so `at(0)` below is reached only when there is
    // exactly one UTF-16 unit.
    QCOMPARE(text.size(), 1);
    QCOMPARE(uint(text.at(0).unicode()), unicode);
}

// This main creates no application object, so the rules tested here must work without one.
QTEST_APPLESS_MAIN(TestCharMapRules)
#include "tst_charmaprules.moc"
