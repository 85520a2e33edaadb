/*
 * Table-driven checks of the two conversions from a single-byte code to a Unicode value: the plain
 * code page mapping, and the character to look up in a font's character map, which also depends on
 * whether the font is a symbol font. Qt Test runs a slot once for each row that its namesake
 * ending in _data adds, so the pairs communicate only through named columns. The font lookup is
 * exercised through two overloads, one taking a plain flag and one taking a SymbolCodes that
 * records which private use codes the face has.
 */
#include "base/Windows1252.h"

#include <QTest>

using namespace quillmere;

// Expected values are those of Python's cp1252 codec (for the defined
// bytes) and the C1 control of the same number for the undefined ones.
class TestWindows1252 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toUnicode_data();
    void toUnicode();
    void charMapCharacter_data();
    void charMapCharacter();
    void charMapCharacterOfAFace_data();
    void charMapCharacterOfAFace();
};

// The rows cover the whole block 0x80 to 0x9F, 27 remapped bytes and 5 undefined ones, so a slip
// in any single entry fails under its own row name. Outside the block only samples are taken,
// where the value equals the byte.
void TestWindows1252::toUnicode_data()
{
    // QFETCH needs the same name and type as the column, and each streamed value must match it
    // too: plain hex literals are int, and the u suffix makes the expected values uint.
    QTest::addColumn<int>("byte");
    QTest::addColumn<uint>("expected");

    // Remapped by the code page.
    QTest::newRow("0x80 euro sign") << 0x80 << 0x20ACu;
    QTest::newRow("0x82 single low-9 quotation mark") << 0x82 << 0x201Au;
    QTest::newRow("0x83 f with hook") << 0x83 << 0x0192u;
    QTest::newRow("0x84 double low-9 quotation mark") << 0x84 << 0x201Eu;
    QTest::newRow("0x85 horizontal ellipsis") << 0x85 << 0x2026u;
    QTest::newRow("0x86 dagger") << 0x86 << 0x2020u;
    QTest::newRow("0x87 double dagger") << 0x87 << 0x2021u;
    QTest::newRow("0x88 modifier circumflex") << 0x88 << 0x02C6u;
    QTest::newRow("0x89 per mille sign") << 0x89 << 0x2030u;
    QTest::newRow("0x8A S with caron") << 0x8A << 0x0160u;
    QTest::newRow("0x8B single left angle quotation mark") << 0x8B << 0x2039u;
    QTest::newRow("0x8C capital ligature OE") << 0x8C << 0x0152u;
    QTest::newRow("0x8E Z with caron") << 0x8E << 0x017Du;
    QTest::newRow("0x91 left single quotation mark") << 0x91 << 0x2018u;
    QTest::newRow("0x92 right single quotation mark") << 0x92 << 0x2019u;
    QTest::newRow("0x93 left double quotation mark") << 0x93 << 0x201Cu;
    QTest::newRow("0x94 right double quotation mark") << 0x94 << 0x201Du;
    QTest::newRow("0x95 bullet") << 0x95 << 0x2022u;
    QTest::newRow("0x96 en dash") << 0x96 << 0x2013u;
    QTest::newRow("0x97 em dash") << 0x97 << 0x2014u;
    QTest::newRow("0x98 small tilde") << 0x98 << 0x02DCu;
    QTest::newRow("0x99 trade mark sign") << 0x99 << 0x2122u;
    QTest::newRow("0x9A s with caron") << 0x9A << 0x0161u;
    QTest::newRow("0x9B single right angle quotation mark") << 0x9B << 0x203Au;
    QTest::newRow("0x9C small ligature oe") << 0x9C << 0x0153u;
    QTest::newRow("0x9E z with caron") << 0x9E << 0x017Eu;
    QTest::newRow("0x9F Y with diaeresis") << 0x9F << 0x0178u;

    // Left undefined by the code page: the C1 control of the same number.
    QTest::newRow("0x81 undefined") << 0x81 << 0x0081u;
    QTest::newRow("0x8D undefined") << 0x8D << 0x008Du;
    QTest::newRow("0x8F undefined") << 0x8F << 0x008Fu;
    QTest::newRow("0x90 undefined") << 0x90 << 0x0090u;
    QTest::newRow("0x9D undefined") << 0x9D << 0x009Du;

    // Either side of the remapped block, and the map's first code.
    QTest::newRow("0x00 null") << 0x00 << 0x0000u;
    QTest::newRow("0x20 space") << 0x20 << 0x0020u;
    QTest::newRow("0x7F delete") << 0x7F << 0x007Fu;
    QTest::newRow("0xA0 no-break space") << 0xA0 << 0x00A0u;
    QTest::newRow("0xA9 copyright sign") << 0xA9 << 0x00A9u;
    QTest::newRow("0xFF y with diaeresis") << 0xFF << 0x00FFu;
}

void TestWindows1252::toUnicode()
{
    QFETCH(int, byte);
    QFETCH(uint, expected);
    // Both sides are brought to uint because QCOMPARE wants operands of one type, and a failure
    // then prints numbers.
    QCOMPARE(uint(windows1252ToUnicode(std::uint8_t(byte))), expected);
}

void TestWindows1252::charMapCharacter_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("symbolFont");
    QTest::addColumn<uint>("expected");

    QTest::newRow("text font, 0x41") << 0x41 << false << 0x0041u;
    QTest::newRow("text font, 0x80 is the euro sign") << 0x80 << false << 0x20ACu;
    QTest::newRow("symbol font, first code") << 0x20 << true << 0xF020u;
    QTest::newRow("symbol font, 0x41") << 0x41 << true << 0xF041u;
    // A symbol font bypasses the code page: 0xF000 + 0x80 gives 0xF080, where the text font row
    // above gives 0x20AC for the same code.
    QTest::newRow("symbol font, 0x80 is not remapped") << 0x80 << true << 0xF080u;
    QTest::newRow("symbol font, last code") << 0xFF << true << 0xF0FFu;
}

void TestWindows1252::charMapCharacter()
{
    QFETCH(int, code);
    QFETCH(bool, symbolFont);
    QFETCH(uint, expected);
    // The namespace must be spelled out: inside this class the bare name finds the test slot,
    // which hides the free function.
    QCOMPARE(uint(quillmere::charMapCharacter(std::uint8_t(code), symbolFont)), expected);
}

void TestWindows1252::charMapCharacterOfAFace_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("symbolFont");
    QTest::addColumn<QString>("privateUse"); // codes the face maps at U+F000 + code, in hex
    QTest::addColumn<uint>("expected");

    // clang-format off
    QTest::newRow("text font, 0x80 is the euro sign")    << 0x80 << false << ""      << 0x20ACu;
    QTest::newRow("text font, private use ignored")      << 0x41 << false << "41"    << 0x0041u;
    QTest::newRow("symbol font, mapped at U+F041")       << 0x41 << true  << "41"    << 0xF041u;
    QTest::newRow("legacy symbol font, the code itself") << 0x41 << true  << ""      << 0x0041u;
    // The face does map a private use code, but 0x41 and not 0x80, so the choice falls on the code
    // itself; it stays 0x0080 and does not become the euro sign.
    QTest::newRow("legacy symbol font, 0x80 itself")     << 0x80 << true  << "41"    << 0x0080u;
    QTest::newRow("symbol font holding both, per code")  << 0xFF << true  << "41 ff" << 0xF0FFu;
    // clang-format on
}

void TestWindows1252::charMapCharacterOfAFace()
{
    QFETCH(int, code);
    QFETCH(bool, symbolFont);
    QFETCH(QString, privateUse);
    QFETCH(uint, expected);
    SymbolCodes face;
    face.symbol = symbolFont;
    // "41 ff" sets entries 65 and 255. Skipping empty parts matters for the "" rows: otherwise one
    // empty part would remain, toInt would return 0 for it, and entry 0 would be set. Text that is
    // not hex also yields 0, so new rows need valid hex codes separated by spaces.
    for (const QString &mapped : privateUse.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        face.privateUse.set(std::size_t(mapped.toInt(nullptr, 16)));
    QCOMPARE(uint(quillmere::charMapCharacter(std::uint8_t(code), face)), expected);
}

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
