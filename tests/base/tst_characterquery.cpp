// The character filter's plain parts: the code-point set (ranges, union,
// containment) and the reading of the filter's text.
#include "base/CharacterQuery.h"
#include "base/CodePointSet.h"

#include "TestText.h"

#include <QString>
#include <QTest>

using namespace quillmere;
using quillmere::test::setOf;
using quillmere::test::ucs4;

namespace {

// Writes a set as upper-case hex ranges joined by commas, a range of one code as a single number:
// the codes 41 to 43 and 61 give "41-43,61". It neither sorts nor merges, so comparing its result
// with an expected text also checks that the set keeps its ranges in order and joined.
QString textOf(const CodePointSet &set)
{
    QStringList items;
    for (const auto &r : set.ranges())
        items << (r.first == r.last ? QString::number(r.first, 16) : QStringLiteral("%1-%2").arg(r.first, 0, 16).arg(r.last, 0, 16));
    return items.join(QLatin1Char(',')).toUpper();
}

} // namespace

// Qt Test runs each slot once per row of the _data slot named after it. Most slots check a result
// twice: against the row's expected value, and by a second route such as adding codes singly,
// testing them singly or reading the written text back.
class TestCharacterQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ranges_data();
    void ranges();
    void containsAll_data();
    void containsAll();
    void parse_data();
    void parse();
    void brokenText_data();
    void brokenText();
    void textOfOneCharacter_data();
    void textOfOneCharacter();
};

void TestCharacterQuery::ranges_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("joined"); // fromRanges(a), then unite(b)
    // Counts code points, not ranges: "41-43,61" is 3 + 1 = 4.
    QTest::addColumn<int>("size");
    // clang-format off
    QTest::newRow("sorted, apart")         << "41-43"      << "61"        << "41-43,61"   << 4;
    // 43 and 44 share no code but are neighbours, so they must end up as one range; otherwise the
    // text would read "41-43,44".
    QTest::newRow("touching ranges join")  << "41-43,44"   << ""          << "41-44"      << 4;
    // The second range starts below the first and overlaps it in 50-55, which must count once: 41
    // to 60 in hex is 32 codes.
    QTest::newRow("out of order, overlap") << "50-60,41-55"<< ""          << "41-60"      << 32;
    QTest::newRow("inside another")        << "41-5A"      << "45-46"     << "41-5A"      << 26;
    // The one added code touches both ranges, so three ranges have to collapse into one: 3 + 1 + 3
    // = 7 codes.
    QTest::newRow("union bridges a gap")   << "41-43,45-47"<< "44"        << "41-47"      << 7;
    QTest::newRow("union of disjoint")     << "20AC"       << "41-43,A3"  << "41-43,A3,20AC" << 5;
    // A range whose first code is above its last adds nothing, and does not spoil the valid one
    // beside it.
    QTest::newRow("backwards range ignored") << "43-41,61" << ""          << "61"         << 1;
    QTest::newRow("empty and empty")       << ""           << ""          << ""           << 0;
    // 1F600-1F64F is 80 codes, and the last code point makes 81.
    QTest::newRow("beyond the BMP")        << "1F600-1F64F"<< "10FFFF"    << "1F600-1F64F,10FFFF" << 81;
    // clang-format on
}

void TestCharacterQuery::ranges()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, joined);
    QFETCH(int, size);
    CodePointSet set = setOf(a);
    set.unite(setOf(b));
    QCOMPARE(textOf(set), joined);
    QCOMPARE(int(set.size()), size);
    // Adding the codes one by one, in any order, gives the same set.
    CodePointSet added;
    // Takes b before a and each range from its last code down, so that add() has to insert in
    // front of and between existing ranges. The inner loop starts one past the end and decrements
    // in its test: for 41-43 the body sees 43, 42, 41. Counting this way also ends properly for a
    // range starting at 0, where an unsigned c >= 0 would always hold.
    for (const CodePointSet &part : {setOf(b), setOf(a)})
        for (const auto &r : part.ranges())
            for (char32_t c = r.last + 1; c-- > r.first;)
                added.add(c);
    QCOMPARE(textOf(added), joined);
}

void TestCharacterQuery::containsAll_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("covered");
    // clang-format off
    QTest::newRow("one code inside")        << "20-7E"          << "41"        << true;
    QTest::newRow("both ends of a range")   << "20-7E"          << "20,7E"     << true;
    QTest::newRow("just past the end")      << "20-7E"          << "7F"        << false;
    QTest::newRow("just before the start")  << "20-7E"          << "1F"        << false;
    QTest::newRow("spread over ranges")     << "20-7E,A0-FF,20AC" << "41,E9,20AC" << true;
    QTest::newRow("one of several missing") << "20-7E,A0-FF"    << "41,E9,20AC" << false;
    QTest::newRow("in the gap")             << "20-7E,A0-FF"    << "80"        << false;
    // Both ends, 70 and A5, are in the font, but 7F-9F between them is not: looking at the ends
    // alone would give the wrong answer.
    QTest::newRow("a wanted range across a gap") << "20-7E,A0-FF" << "70-A5"   << false;
    // An empty wanted set is covered by whatever the font holds.
    QTest::newRow("nothing wanted")         << "20-7E"          << ""          << true;
    QTest::newRow("an empty font")          << ""               << "41"        << false;
    QTest::newRow("beyond the BMP")         << "20-7E,1F600-1F64F" << "41,1F642" << true;
    // clang-format on
}

void TestCharacterQuery::containsAll()
{
    QFETCH(QString, font);
    QFETCH(QString, wanted);
    QFETCH(bool, covered);
    const CodePointSet set = setOf(font);
    const CodePointSet want = setOf(wanted);
    QCOMPARE(set.containsAll(want), covered);
    // Each code on its own agrees.
    bool each = true;
    // With nothing wanted the loops do not run and each stays true, which agrees with the row that
    // expects an empty set to be covered.
    for (const auto &r : want.ranges())
        for (char32_t c = r.first; c <= r.last; ++c)
            each = each && set.contains(c);
    QCOMPARE(each, covered);
}

void TestCharacterQuery::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("characters"); // as in ranges(), or "error: ..."
    // clang-format off
    QTest::newRow("one character")             << "€"                 << "20AC";
    QTest::newRow("several characters")        << "€£¥"               << "A3,A5,20AC";
    QTest::newRow("a code")                    << "U+20AC"            << "20AC";
    QTest::newRow("lower-case u and digits")   << "u+20ac"            << "20AC";
    QTest::newRow("a short code")              << "U+41"              << "41";
    QTest::newRow("codes apart by blanks")     << "U+20AC U+00A3"     << "A3,20AC";
    QTest::newRow("codes apart by commas")     << "U+20AC,U+00A3, €"  << "A3,20AC";
    // U is no hex digit, so it ends the first code and begins the next without a separator.
    QTest::newRow("codes back to back")        << "U+41U+42"          << "41-42";
    QTest::newRow("a code takes every digit")  << "U+41BC"            << "41BC";
    // The comma ends the code, so B and C are read as the characters 42 and 43 and join 41 in one
    // range; without it the row above gives 41BC.
    QTest::newRow("code, comma, then a letter")<< "U+41,BC"           << "41-43";
    QTest::newRow("code and characters mixed") << "aU+20AC,b"         << "61-62,20AC";
    // The b meant as a letter is a hex digit and is taken into the code, giving 20ACB.
    QTest::newRow("a hex letter joins the code") << "U+20ACb"         << "20ACB";
    QTest::newRow("beyond the BMP by code")    << "U+1F642"           << "1F642";
    QTest::newRow("beyond the BMP as typed")   << "🙂"                << "1F642";
    QTest::newRow("the last code point")       << "U+10FFFF"          << "10FFFF";
    // Without a digit after it, U+ is no code: U, + and G count as the characters 55, 2B and 47.
    QTest::newRow("U+ then no digit: literal") << "U+G"               << "2B,47,55";
    QTest::newRow("U+ at the end: literal")    << "xU+"               << "2B,55,78";
    QTest::newRow("a lone U")                  << "U"                 << "55";
    QTest::newRow("blanks and commas only")    << " , \t"             << "";
    QTest::newRow("empty")                     << ""                  << "";
    QTest::newRow("a space by its code")       << "U+0020"            << "20";
    QTest::newRow("a comma by its code")       << "U+002C"            << "2C";
    QTest::newRow("repeats count once")        << "aaU+61"            << "61";
    QTest::newRow("no-break space is a character") << "\u00A0"        << "A0";
    QTest::newRow("beyond U+10FFFF")           << "U+110000"          << "error: U+110000 is beyond U+10FFFF, the last code point";
    // The value decides, not the number of digits: seven digits are fine when they come to 41.
    QTest::newRow("leading zeros")             << "U+0000041"         << "41";
    QTest::newRow("a huge code")               << "U+FFFFFFFFFFFF"    << "error: U+FFFFFFFFFFFF is beyond U+10FFFF, the last code point";
    // The message quotes twelve digits and then an ellipsis, so a huge paste cannot make a huge
    // message; the row above has exactly twelve and is quoted whole.
    QTest::newRow("a pasted run of digits")    << QStringLiteral("U+") + QString(32000, QLatin1Char('F')) << QStringLiteral("error: U+FFFFFFFFFFFF\u2026 is beyond U+10FFFF, the last code point");
    // The valid a before the bad code must not survive: parse() expects no characters at all with
    // an error.
    QTest::newRow("a surrogate by code")       << "a U+D800"          << "error: U+D800 is half of a surrogate pair, not a character";
    QTest::newRow("the last surrogate")        << "U+DFFF"            << "error: U+DFFF is half of a surrogate pair, not a character";
    QTest::newRow("just past the surrogates")  << "U+E000"            << "E000";
    // clang-format on
}

void TestCharacterQuery::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, characters);
    const CharacterQuery query = parseCharacterQuery(ucs4(text));
    if (characters.startsWith(QLatin1String("error: "))) {
        QVERIFY(!query.ok());
        // Skips the seven characters of "error: ", which mark the row and are not part of the
        // message.
        QCOMPARE(QString::fromStdString(query.error), characters.mid(7));
        QVERIFY(query.characters.empty());
    } else {
        QVERIFY2(query.ok(), query.error.c_str());
        QCOMPARE(textOf(query.characters), characters);
    }
}

void TestCharacterQuery::brokenText_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("error");
    QTest::newRow("a lone high surrogate") << 0xD83Du << "the text holds a lone U+D83D, half of a surrogate pair, not a character";
    QTest::newRow("beyond Unicode") << 0x110000u << "the text holds a value beyond U+10FFFF, which is no character";
}

void TestCharacterQuery::brokenText()
{
    QFETCH(uint, code);
    QFETCH(QString, error);
    // Built directly from 32-bit values, since UTF-16 text cannot hold a value beyond U+10FFFF.
    // The letters on both sides show that an error discards valid neighbours too.
    const std::u32string text{U'a', char32_t(code), U'b'};
    const CharacterQuery query = parseCharacterQuery(text);
    QCOMPARE(QString::fromStdString(query.error), error);
    QVERIFY(query.characters.empty());
}

void TestCharacterQuery::textOfOneCharacter_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("a letter") << 0x41u << "A";
    QTest::newRow("é") << 0xE9u << "é";
    QTest::newRow("€") << 0x20ACu << "€";
    QTest::newRow("beyond the BMP") << 0x1F642u << "🙂";
    QTest::newRow("U stays a letter") << 0x55u << "U";
    // Blanks and commas separate in a query, so typed as themselves they would read back as
    // nothing.
    QTest::newRow("a blank by its code") << 0x20u << "U+0020";
    QTest::newRow("a comma by its code") << 0x2Cu << "U+002C";
    // parse() accepts this character as typed too, but here it is expected as a code.
    QTest::newRow("no-break space") << 0xA0u << "U+00A0";
    QTest::newRow("soft hyphen") << 0xADu << "U+00AD";
    QTest::newRow("a C1 control") << 0x81u << "U+0081";
    QTest::newRow("a symbol font's own") << 0xF041u << "U+F041";
}

void TestCharacterQuery::textOfOneCharacter()
{
    QFETCH(uint, code);
    QFETCH(QString, text);
    const std::string written = queryTextOf(char32_t(code));
    QCOMPARE(QString::fromStdString(written), text);
    // Read back, it asks for that one character.
    const CharacterQuery query = parseCharacterQuery(ucs4(QString::fromStdString(written)));
    // Compares sets rather than texts, so the literal and the U+ spelling are held to the same
    // rule: exactly the one code comes back.
    QCOMPARE(query.characters, CodePointSet::fromCodes(std::u32string(1, char32_t(code))));
}

QTEST_GUILESS_MAIN(TestCharacterQuery)
#include "tst_characterquery.moc"
