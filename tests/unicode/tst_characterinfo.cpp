// What the repertoire of a face is made of: blocks with their counts,
// characters' names, categories and bytes, going to a character and
// finding one by name. Faces are coverages built here; no font is read.
#include "unicode/BlockNames.h"
#include "unicode/CharacterInfo.h"
#include "unicode/CharacterLookup.h"

#include "TestText.h"

#include <QStringList>
#include <QTest>

using namespace quillmere;
using quillmere::test::setOf;
using quillmere::test::ucs4;

namespace {

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// "U+2190 U+2192": codes as the tests write them.
QString codesOf(const std::vector<char32_t> &codes)
{
    QStringList written;
    // At least four digits, as U+0041, and as many more as needed, as U+1F600. arg writes
    // hexadecimal in lower case, hence toUpper; no codes give an empty string, which the rows that
    // find nothing expect.
    for (const char32_t c : codes)
        written << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return written.join(QLatin1Char(' '));
}

} // namespace

// The faces come from setOf, which reads hexadecimal ranges, and lists are joined into one string,
// so a failure shows the whole result and its order.
class TestCharacterInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void describe_data();
    void describe();
    void blocks_data();
    void blocks();
    void blockGaps();
    void blockNames_data();
    void blockNames();
    void everyBlockHasItsChartName();
    void goTo_data();
    void goTo();
    void goToHostile_data();
    void goToHostile();
    void search_data();
    void search();
};

// A code without a name of its own gets a label in angle brackets with its code in it, as
// <control-0000>. It has a block and a category all the same: U+0378 is unassigned yet lies in
// Greek and Coptic, and U+10FFFF lies in the last private use block.
void TestCharacterInfo::describe_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("category");
    // UTF-8 in hexadecimal, with blanks between the bytes. U+20AC is 0010 000010 101100 in bits,
    // which become E2, 82 and AC behind the lead and continuation marks.
    QTest::addColumn<QString>("bytes");
    // clang-format off
    QTest::newRow("ASCII letter")   << 0x41u    << "LATIN CAPITAL LETTER A"         << "Basic Latin"        << "Uppercase Letter"     << "41";
    QTest::newRow("accented")       << 0xE9u    << "LATIN SMALL LETTER E WITH ACUTE" << "Latin-1 Supplement" << "Lowercase Letter"     << "C3 A9";
    QTest::newRow("euro")           << 0x20ACu  << "EURO SIGN"                       << "Currency Symbols"   << "Currency Symbol"      << "E2 82 AC";
    QTest::newRow("control") << 0x0u     << "<control-0000>"                  << "Basic Latin"        << "Control"              << "00";
    QTest::newRow("unassigned")     << 0x378u   << "<unassigned-0378>"               << "Greek and Coptic"   << "Unassigned"           << "CD B8";
    QTest::newRow("private use")    << 0xE000u  << "<private use area-E000>"         << "Private Use Area"   << "Private Use"          << "EE 80 80";
    QTest::newRow("ideograph")      << 0x4E00u  << "CJK UNIFIED IDEOGRAPH-4E00"      << "CJK Unified Ideographs" << "Other Letter"     << "E4 B8 80";
    QTest::newRow("astral emoji")   << 0x1F600u << "GRINNING FACE"                   << "Emoticons"          << "Other Symbol"         << "F0 9F 98 80";
    QTest::newRow("astral letter")  << 0x10330u << "GOTHIC LETTER AHSA"              << "Gothic"             << "Other Letter"         << "F0 90 8C B0";
    QTest::newRow("last code point")<< 0x10FFFFu << "<noncharacter-10FFFF>"          << "Supplementary Private Use Area-B" << "Unassigned" << "F4 8F BF BF";
    // UTF-8 has no form for a surrogate, so its bytes are empty.
    QTest::newRow("surrogate")      << 0xD800u  << "<lead surrogate-D800>"           << "High Surrogates"    << "Surrogate"            << "";
    // clang-format on
}

void TestCharacterInfo::describe()
{
    QFETCH(uint, code);
    QFETCH(QString, name);
    QFETCH(QString, block);
    QFETCH(QString, category);
    QFETCH(QString, bytes);
    QCOMPARE(text(characterName(code)), name);
    QCOMPARE(text(blockOf(code).name), block);
    QVERIFY(blockOf(code).first <= code && code <= blockOf(code).last);
    QCOMPARE(text(categoryName(code)), category);
    QCOMPARE(text(utf8Bytes(code)), bytes);
    // toUpper acts on the code before the name is added, so lower case in a name survives: code 0
    // gives U+0000 <control-0000>.
    QCOMPARE(text(codeAndName(code)), QStringLiteral("U+%1 ").arg(code, 4, 16, QLatin1Char('0')).toUpper() + name);
}

void TestCharacterInfo::blocks_data()
{
    QTest::addColumn<QString>("face");   // hexadecimal ranges
    QTest::addColumn<QString>("blocks"); // "name covered of size; ..."
    // clang-format off
    QTest::newRow("nothing")                 << ""                  << "";
    // 0x7E - 0x20 + 1 = 95 characters; the 128 is the size of the whole block, controls included.
    QTest::newRow("printable ASCII")         << "20-7E"             << "Basic Latin 95 of 128";
    // 0x60-0x7F gives 32, 0x80-0xFF gives 128 and 0x100-0x10F gives 16: the 176 codes of the range
    // are split at the block bounds.
    QTest::newRow("a range over two blocks") << "60-10F"            << "Basic Latin 32 of 128; Latin-1 Supplement 128 of 128; Latin Extended-A 16 of 128";
    QTest::newRow("whole Cyrillic")          << "400-4FF"           << "Cyrillic 256 of 256";
    // 5 double arrows and 6 single ones make 11. U+0041 stands last in the ranges but its block
    // comes first, since the result is in code order.
    QTest::newRow("some arrows, in order")   << "21D0-21D4,2190-2195,41" << "Basic Latin 1 of 128; Arrows 11 of 112";
    QTest::newRow("astral and private")      << "E000-E0FF,1D400-1D401" << "Private Use Area 256 of 6400; Mathematical Alphanumeric Symbols 2 of 1024";
    // U+40000 is in no block, so these 17 codes add no entry.
    QTest::newRow("unassigned plane left out") << "41,40000-40010"  << "Basic Latin 1 of 128";
    // clang-format on
}

void TestCharacterInfo::blocks()
{
    QFETCH(QString, face);
    QFETCH(QString, blocks);
    QStringList shown;
    for (const BlockCoverage &b : blockCoverage(setOf(face)))
        shown << QStringLiteral("%1 %2 of %3").arg(text(b.block.name)).arg(b.covered).arg(b.block.size());
    QCOMPARE(shown.join(QStringLiteral("; ")), blocks);
}

void TestCharacterInfo::blockGaps()
{
    // Blocks follow each other in code order without overlapping; a code
    // between them or beyond the last code point is in no block.
    const std::vector<UnicodeBlock> &all = unicodeBlocks();
    // Guards the loop below, which would pass on an empty list without checking anything.
    QVERIFY(all.size() > 300);
    for (std::size_t i = 1; i < all.size(); ++i)
        QVERIFY(all[i - 1].last < all[i].first);
    const UnicodeBlock gap = blockOf(0x40000);
    // A code outside the blocks still gets an answer: id 0, no name, and a range that encloses the
    // code. The id is what marks it.
    QCOMPARE(gap.id, 0);
    QVERIFY(gap.name.empty());
    QVERIFY(gap.first <= 0x40000 && gap.last >= 0x40000);
    QCOMPARE(blockOf(0x110000).id, 0);
    QCOMPARE(text(characterName(0x110000)), QString());
}

void TestCharacterInfo::blockNames_data()
{
    // As the Unicode charts write them: hyphens, small "and" and "for".
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("name");
    // clang-format off
    QTest::newRow("hyphen in a name")     << 0x00E9u  << "Latin-1 Supplement";
    QTest::newRow("hyphen before a letter") << 0x0101u << "Latin Extended-A";
    QTest::newRow("additional")           << 0x1E00u  << "Latin Extended Additional";
    QTest::newRow("small and")            << 0x0391u  << "Greek and Coptic";
    QTest::newRow("small for")            << 0x20D0u  << "Combining Diacritical Marks for Symbols";
    QTest::newRow("capitals kept")        << 0x3400u  << "CJK Unified Ideographs Extension A";
    QTest::newRow("astral, hyphenated")   << 0x1F800u << "Supplemental Arrows-C";
    QTest::newRow("astral, two hyphens")  << 0x1E030u << "Cyrillic Extended-D";
    QTest::newRow("in no block")          << 0x40000u << "";
    // clang-format on
}

void TestCharacterInfo::blockNames()
{
    QFETCH(uint, code);
    QFETCH(QString, name);
    QCOMPARE(text(blockOf(code).name), name);
}

void TestCharacterInfo::everyBlockHasItsChartName()
{
    // Each block ICU knows starts where a block of the charts' list starts,
    // and is shown under that name. A block of a newer Unicode version than
    // the list fails here: the list is written again by
    // tools/unicode_block_names.py.
    for (const UnicodeBlock &block : unicodeBlocks()) {
        // The pointer is null when no block of the list starts at this code. It has to be checked
        // before the comparison, because a std::string cannot be made from a null pointer.
        const char *chartName = chartBlockName(block.first);
        QVERIFY2(chartName, qPrintable(QStringLiteral("U+%1 %2").arg(uint(block.first), 4, 16).arg(text(block.name))));
        QCOMPARE(block.name, std::string(chartName));
        QVERIFY2(block.name.find('_') == std::string::npos, block.name.c_str());
    }
}

void TestCharacterInfo::goTo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<uint>("code"); // 0 with an error
    QTest::addColumn<QString>("error");
    // Used alone when the input is neither a code nor a single character, and after a first
    // sentence when U+ promises a code that does not follow.
    const QString usage = QStringLiteral("Type a code such as U+20AC or 20AC, or paste one character");
    // clang-format off
    QTest::newRow("U+ and code")         << "U+20AC"     << 0x20ACu  << "";
    QTest::newRow("lower case")          << "u+20ac"     << 0x20ACu  << "";
    QTest::newRow("bare hex")            << "20AC"       << 0x20ACu  << "";
    QTest::newRow("blanks around")       << "  U+00E9 "  << 0xE9u    << "";
    QTest::newRow("astral code")         << "1F600"      << 0x1F600u << "";
    // The value counts, not the number of digits: these ten give 0x41.
    QTest::newRow("leading zeros")       << "U+0000000041" << 0x41u  << "";
    QTest::newRow("a pasted character")  << "€"          << 0x20ACu  << "";
    QTest::newRow("an astral character") << QString::fromUcs4(U"\U0001F600", 1) << 0x1F600u << "";
    // A is a hexadecimal digit too, but one character alone is read as itself: U+0041, not U+000A.
    // In the same way 7 gives U+0037.
    QTest::newRow("one hex digit is itself") << "A"      << 0x41u    << "";
    QTest::newRow("a digit is itself")   << "7"          << 0x37u    << "";
    // The blanks around the input are dropped first, so a lone blank is empty input and not
    // U+0020.
    QTest::newRow("a blank alone")       << " "          << 0u       << usage;
    QTest::newRow("empty")               << ""           << 0u       << usage;
    QTest::newRow("two characters")      << "éa"         << 0u       << usage;
    QTest::newRow("a word")              << "arrow"      << 0u       << usage;
    QTest::newRow("U+ without digits")   << "U+"         << 0u       << QStringLiteral("U+ must be followed by hexadecimal digits. ") + usage;
    QTest::newRow("U+ and no hex")       << "U+XYZ"      << 0u       << QStringLiteral("U+ must be followed by hexadecimal digits. ") + usage;
    QTest::newRow("beyond the last")     << "U+110000"   << 0u       << "The code is beyond U+10FFFF, the last code point";
    QTest::newRow("a surrogate code")    << "D800"       << 0u       << "U+D800 is half of a surrogate pair, not a character";
    // clang-format on
}

void TestCharacterInfo::goTo()
{
    QFETCH(QString, typed);
    QFETCH(uint, code);
    QFETCH(QString, error);
    // ucs4 makes one element of each character, so U+1F600, two units in a QString, arrives as a
    // single pasted character.
    const GoToTarget target = parseGoTo(ucs4(typed));
    QCOMPARE(text(target.error), error);
    if (error.isEmpty())
        QCOMPARE(uint(target.code), code);
}

void TestCharacterInfo::goToHostile_data()
{
    // Chooses the input built in goToHostile. A QString column could not carry them all: a value
    // above U+10FFFF has no UTF-16 form.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("huge hex") << 0 << "The code is beyond U+10FFFF, the last code point";
    QTest::newRow("10,000 characters") << 1 << "That is too long for one character. Type a code such as U+20AC or 20AC, or paste one character";
    QTest::newRow("a lone surrogate") << 2 << "U+DC00 is half of a surrogate pair, not a character";
    QTest::newRow("beyond UTF-32's characters") << 3 << "The character is beyond U+10FFFF, the last code point";
}

void TestCharacterInfo::goToHostile()
{
    QFETCH(int, kind);
    QFETCH(QString, error);
    std::u32string typed;
    switch (kind) {
    // 40 digits F are 160 bits, more than a built-in integer holds, so the value must be refused
    // as too large and not wrap around to a valid code.
    case 0: typed = U"U+" + std::u32string(40, U'F'); break;
    // These are hexadecimal digits too, yet the answer is about length, not value: so long an
    // input is turned away as such, while the 42 characters of the case above are still read as a
    // code.
    case 1: typed = std::u32string(10000, U'1'); break;
    case 2: typed = std::u32string(1, char32_t(0xDC00)); break;
    default: typed = std::u32string(1, char32_t(0x7FFFFFFF)); break;
    }
    QCOMPARE(text(parseGoTo(typed).error), error);
}

void TestCharacterInfo::search_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("found");
    // Printable ASCII and a few characters picked for their names: U+2011 is NON-BREAKING HYPHEN,
    // U+2713 CHECK MARK, U+2714 HEAVY CHECK MARK, U+2716 HEAVY MULTIPLICATION X, U+25B6 BLACK
    // RIGHT-POINTING TRIANGLE.
    const QString symbols = QStringLiteral("20-7E,2011,2190-2193,21A0,2713-2714,2716,25B6");
    // clang-format off
    QTest::newRow("a word")                  << symbols << "arrow"      << "U+2190 U+2191 U+2192 U+2193 U+21A0";
    QTest::newRow("words, any case")         << symbols << "Check MARK" << "U+2713 U+2714";
    // Every typed word has to start a word of the name: U+2716 has HEAVY without MARK and U+2713
    // MARK without HEAVY, so U+2714 is left.
    QTest::newRow("in any order")            << symbols << "mark heavy" << "U+2714";
    QTest::newRow("the start of a word")     << symbols << "tri"        << "U+25B6";
    QTest::newRow("not inside a word")       << symbols << "rrow"       << "";
    QTest::newRow("after a hyphen")          << symbols << "breaking"   << "U+2011";
    QTest::newRow("only the face's")         << "20-7E,2713" << "check" << "U+2713";
    QTest::newRow("nothing typed")           << symbols << "   "        << "";
    QTest::newRow("no such name")            << symbols << "zebra"      << "";
    QTest::newRow("ideographs by their name") << "4E00-4E02" << "ideograph-4e01" << "U+4E01";
    QTest::newRow("astral")                  << "1F600-1F602" << "grinning" << "U+1F600 U+1F601";
    // characterName gives <control-0000> for code 0, but such labels are not searched.
    QTest::newRow("a control has no name")   << "0-1F"  << "control"    << "";
    QTest::newRow("nor a private one")       << "E000-E0FF" << "private" << "";
    // clang-format on
}

void TestCharacterInfo::search()
{
    QFETCH(QString, face);
    QFETCH(QString, words);
    QFETCH(QString, found);
    const CharacterNameIndex index(setOf(face));
    // The index counts the whole face, also characters that cannot be found by name, such as the
    // controls 0-1F.
    QCOMPARE(index.size(), setOf(face).size());
    QCOMPARE(codesOf(index.search(words.toStdString())), found);
}

QTEST_GUILESS_MAIN(TestCharacterInfo)
#include "tst_characterinfo.moc"
