// Which families have a character: fontconfig's character sets of fonts
// built with known characters, joined by family, then the filter's rule.
#include "base/CharacterQuery.h"
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyCoverage.h"
#include "platform/fontconfig/FontconfigSource.h"

#include "FixtureFonts.h"
#include "SfntBuilder.h"
#include "TestEnv.h"
#include "TestText.h"

#include <QCollator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <set>
#include <thread>

using namespace quillmere;
using quillmere::test::ucs4;

namespace {

// The 95 characters from space (0x20) to tilde (0x7E). The sizes expected in faceCharacters_data()
// count on this number.
const std::string Ascii = [] {
    std::string text;
    for (char c = 0x20; c < 0x7F; ++c)
        text.push_back(c);
    return text;
}();

// Fonts with known characters:
//   Euro Sans      Regular: ASCII and €; Bold: ASCII only (the family has € through one face)
//   Cyril Serif    ASCII and А..я (U+0410..U+044F)
//   Greek Mono     α..ω only (U+03B1..U+03C9), no ASCII
//   Plain Face     ASCII
//   euro sans      (a face whose name differs only in case: the catalogue lists it as Euro Sans) ASCII and ₹
struct Fonts
{
    // Writes the font files and a configuration that sees only them. Once a step fails, ok stays
    // false and the short-circuit skips the later writes, so a test must check ok before it trusts
    // the fonts.
    Fonts()
    {
        root = dir.path().toStdString();
        const auto add = [&](const char *file, const char *family, const char *style, const std::string &characters) {
            ok = ok && test::writeFile(root / "fonts" / file, test::SfntBuilder::withFamily(family, style).setCharacters(characters).build());
        };
        std::string cyrillic, greek;
        for (char32_t c = 0x410; c <= 0x44F; ++c)
            cyrillic += QString::fromUcs4(&c, 1).toStdString();
        // 25 letters, as the range includes the final sigma between rho and sigma.
        for (char32_t c = 0x3B1; c <= 0x3C9; ++c)
            greek += QString::fromUcs4(&c, 1).toStdString();
        add("euro-regular.ttf", "Euro Sans", "Regular", Ascii + "€");
        add("euro-bold.ttf", "Euro Sans", "Bold", Ascii);
        add("cyril.ttf", "Cyril Serif", "Regular", Ascii + cyrillic);
        add("greek.ttf", "Greek Mono", "Regular", greek);
        add("plain.ttf", "Plain Face", "Regular", Ascii);
        add("rupee.ttf", "euro sans", "Italic", Ascii + "₹");
        ok = ok && test::writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache");
    }
    QString conf() const { return QString::fromStdString((root / "fonts.conf").string()); }

    // Deletes the folder when the object goes, so a Fonts must be declared before the
    // FontconfigSource that reads from it.
    QTemporaryDir dir;
    std::filesystem::path root;
    bool ok = true;
};

} // namespace

class TestFontconfigCoverage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void familiesWithCharacters_data();
    void familiesWithCharacters();
    void gatheredOnAnotherThreadAfterARebuild();
    void namesAreTheCatalogues();
    void oneFace_data();
    void oneFace();
    void faceCharacters_data();
    void faceCharacters();
    void languagesAndSpacing();
};

void TestFontconfigCoverage::familiesWithCharacters_data()
{
    QTest::addColumn<QString>("text");     // the filter's text
    QTest::addColumn<QString>("families"); // the families listed, in catalogue order
    // clang-format off
    QTest::newRow("€: one face of the family has it") << "€"          << "Euro Sans";
    // The same character as the row above, written as a code; both spellings must lead to the same
    // family.
    QTest::newRow("by its code")                      << "U+20AC"     << "Euro Sans";
    QTest::newRow("₹: a face named in other case")    << "₹"          << "Euro Sans";
    // No single face has both: € is in the Regular and ₹ in the Italic named "euro sans". The
    // family is found only because its faces are joined before the query is applied.
    QTest::newRow("€ and ₹ from two faces")           << "€₹"         << "Euro Sans";
    // Default is listed because it takes the coverage of Plain Face, which has the letter. Greek
    // Mono is missing, as it has no ASCII.
    QTest::newRow("a letter every Latin font has")    << "A"          << "Cyril Serif,Default,Euro Sans,Plain Face";
    QTest::newRow("Cyrillic")                         << "Ж"          << "Cyril Serif";
    QTest::newRow("Cyrillic and Latin")               << "Жa"         << "Cyril Serif";
    // Greek Mono has no space character, yet it is expected here: the space in the text separates
    // the letters and is not itself looked for.
    QTest::newRow("Greek, no Latin")                  << "α ω"        << "Greek Mono";
    QTest::newRow("Greek and Latin: nobody")          << "αA"         << "";
    // Both ends of the range must count as inside; the next row takes the first code after it.
    QTest::newRow("a range's first and last")         << "U+0410,U+044F" << "Cyril Serif";
    QTest::newRow("just past the range")              << "U+0450"     << "";
    QTest::newRow("beyond the BMP: nobody")           << "🙂"         << "";
    // clang-format on
}

void TestFontconfigCoverage::familiesWithCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, families);
    Fonts fonts;
    QVERIFY(fonts.ok);
    FontconfigSource source(fonts.conf());
    QVERIFY(source.isValid());
    // A fixed English collation keeps the catalogue's order, and so the expected lists, the same
    // whatever the machine's locale is.
    const auto catalogue = FamilyCatalogue::build(source.familyNames(), QCollator(QLocale(QLocale::English)));
    // "Default" is drawn in Plain Face here.
    const auto coverage = FamilyCoverage::build(catalogue, source.familyCoverage()(), "Plain Face");
    // One coverage row per catalogue row: the loop below uses row numbers from the coverage to
    // look up names in the catalogue.
    QCOMPARE(coverage->count(), catalogue->count());

    const CharacterQuery query = parseCharacterQuery(ucs4(text));
    QVERIFY(query.ok());
    QStringList found;
    // A row qualifies only if it has all the characters asked for. The names are joined as they
    // come, so the rows must also arrive in catalogue order.
    for (const int row : coverage->rowsWithAll(query.characters))
        found << catalogue->displayName(row);
    QCOMPARE(found.join(QLatin1Char(',')), families);
}

void TestFontconfigCoverage::gatheredOnAnotherThreadAfterARebuild()
{
    Fonts fonts;
    QVERIFY(fonts.ok);
    FontconfigSource source(fonts.conf());
    // Only the function is made here. The work happens when it is called, which is after the
    // rebuild and on another thread.
    const auto gather = source.familyCoverage();
    // The configuration the function was made from outlives a rebuild.
    QVERIFY(source.rebuild());
    std::vector<FamilyCharacters> families;
    // Joined at once, so the thread has finished writing to families before this one reads it, and
    // no lock is needed.
    std::thread([&] { families = gather(); }).join();

    std::map<std::string, CodePointSet> byName;
    // Uniting instead of assigning keeps the result right even if a family came in more than one
    // entry.
    for (const FamilyCharacters &family : families)
        byName[family.family].unite(family.characters);
    QCOMPARE(byName.size(), std::size_t(5)); // "euro sans" comes apart from "Euro Sans" here
    // Euro Sans: its two faces together, ASCII and €.
    CodePointSet euro = CodePointSet::fromRanges({{0x20, 0x7E}, {0x20AC, 0x20AC}});
    // An exact comparison: the ₹ of "euro sans" must not have leaked in, because names differing
    // in case are joined later, by the catalogue.
    QCOMPARE(byName["Euro Sans"], euro);
    QCOMPARE(byName["Greek Mono"], CodePointSet::fromRanges({{0x3B1, 0x3C9}}));
    QVERIFY(byName["Plain Face"].containsAll(CodePointSet::fromRanges({{0x21, 0x7E}})));
}

void TestFontconfigCoverage::namesAreTheCatalogues()
{
    // Every family the coverage names is a family of the catalogue, and the
    // other way round (the fixture set: a typographic family, a collection,
    // a symbol font, a non-ASCII name).
    FontconfigSource source(test::TestEnv::fixtureConfig());
    QVERIFY(source.isValid());
    // Sets drop repeats and order, so the one comparison below fails for a name missing on either
    // side.
    std::set<std::string> covered;
    for (const FamilyCharacters &family : source.familyCoverage()())
        covered.insert(family.family);
    const std::vector<std::string> names = source.familyNames();
    QCOMPARE(covered, std::set<std::string>(names.begin(), names.end()));
}

void TestFontconfigCoverage::oneFace_data()
{
    QTest::addColumn<QString>("family"); // where the face is looked for first
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("face");
    QTest::addColumn<bool>("known");
    // clang-format off
    QTest::newRow("among the family's faces")   << "Cyril Serif" << "cyril.ttf"   << 0 << true;
    // The family is only where the search begins: a face filed under another name must still be
    // found by its file and index.
    QTest::newRow("under another family's name") << "Plain Face" << "cyril.ttf"   << 0 << true;
    // The file holds a single face, number 0, so index 1 must be unknown rather than answered with
    // the face that exists.
    QTest::newRow("a face the file lacks")      << "Cyril Serif" << "cyril.ttf"   << 1 << false;
    QTest::newRow("a file fontconfig lacks")    << "Cyril Serif" << "missing.ttf" << 0 << false;
    // clang-format on
}

void TestFontconfigCoverage::oneFace()
{
    QFETCH(QString, family);
    QFETCH(QString, file);
    QFETCH(int, face);
    QFETCH(bool, known);
    Fonts fonts;
    QVERIFY(fonts.ok);
    FontconfigSource source(fonts.conf());
    QVERIFY(source.isValid());
    const std::string path = (fonts.root / "fonts" / file.toStdString()).string();
    const FaceCoverage coverage = source.faceCoverage(family.toStdString(), path, face);
    QCOMPARE(coverage.known, known);
    if (!known) {
        // An unknown face must carry no data, so that it cannot be mistaken for a face that is
        // known and has few characters.
        QVERIFY(coverage.languages.empty() && coverage.characters.empty());
        return;
    }
    // ASCII and А..я: Latin of Interlingua, the Cyrillic of Bulgarian, not of
    // Russian (no Ё); languages in byte order.
    QVERIFY(coverage.characters.containsAll(CodePointSet::fromRanges({{0x21, 0x7E}, {0x410, 0x44F}})));
    // Ё is U+0401, outside the range U+0410 to U+044F given to the font; its absence is what rules
    // out Russian below.
    QVERIFY(!coverage.characters.contains(0x401));
    QVERIFY(std::is_sorted(coverage.languages.begin(), coverage.languages.end()));
    const auto has = [&](const char *code) {
        return std::find(coverage.languages.begin(), coverage.languages.end(), code) != coverage.languages.end();
    };
    // Gathered only for the failure message, to show which languages were found.
    std::string codes;
    for (const std::string &code : coverage.languages)
        codes += code + ' ';
    QVERIFY2(has("bg") && has("ia") && !has("ru") && !has("el"), codes.c_str());
}

void TestFontconfigCoverage::faceCharacters_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    // The exact number of characters: 95 of ASCII plus € is 96 for the regular face, 95 for the
    // bold one, 25 Greek letters, and 0 when there is no face.
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("has");
    QTest::addColumn<QString>("lacks");
    // clang-format off
    QTest::newRow("the regular face")      << "Euro Sans"   << false << 96  << "A€" << "₹";
    // The opposite of the family's coverage: a single face answers for itself, so € is lacking
    // here although the family has it through its Regular.
    QTest::newRow("the bold face: its own") << "Euro Sans"  << true  << 95  << "A"  << "€₹";
    // The Italic face spelled this way also has 96 characters, with ₹ in place of €, so the size
    // alone could not tell which face was matched; the € does.
    QTest::newRow("any case of the name")  << "euro sans"   << false << 96  << "A€" << "";
    QTest::newRow("no Latin")              << "Greek Mono"  << false << 25  << "αω" << "A";
    // fontconfig normally offers a substitute for a family it lacks. An empty set shows that the
    // substitute's characters are not passed off as this family's.
    QTest::newRow("no such family")        << "Nobody"      << false << 0   << ""   << "A";
    // clang-format on
}

void TestFontconfigCoverage::faceCharacters()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(int, size);
    QFETCH(QString, has);
    QFETCH(QString, lacks);
    Fonts fonts;
    QVERIFY(fonts.ok);
    FontconfigSource source(fonts.conf());
    const CodePointSet face = source.matchedCoverage(family.toStdString(), bold, false).characters;
    QCOMPARE(int(face.size()), size);
    // Goes by code point, not by UTF-16 unit. An empty string checks nothing, leaving the size to
    // decide.
    for (const char32_t c : has.toUcs4())
        QVERIFY(face.contains(c));
    for (const char32_t c : lacks.toUcs4())
        QVERIFY(!face.contains(c));
}

void TestFontconfigCoverage::languagesAndSpacing()
{
    // fontconfig finds a face's languages from its characters, and its
    // spacing from its advances.
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    // Ё and ё lie outside the run from U+0410 to U+044F added below, and without them the font
    // would not count as covering Russian, as the Cyrillic font in oneFace() shows.
    std::string russian = QString(QChar(0x0401)).toStdString() + QString(QChar(0x0451)).toStdString();
    for (char16_t c = 0x0410; c <= 0x044F; ++c)
        russian += QString(QChar(c)).toStdString();
    const auto add = [&](const char *file, const char *family, const std::string &characters, bool mono) {
        return test::writeFile(root / "fonts" / file, test::SfntBuilder::withFamily(family, "Regular")
                                                           .setCharacters(characters)
                                                           .setMonospace(mono)
                                                           .build());
    };
    QVERIFY(add("a.ttf", "Russian Mono", Ascii + russian, true));
    QVERIFY(add("b.ttf", "Plain Face", Ascii, false));
    QVERIFY(test::writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));
    FontconfigSource source(QString::fromStdString((root / "fonts.conf").string()));
    std::vector<FamilyCharacters> families = source.familyCoverage()();
    // The gathered order is not relied on: sorted by name, Plain Face is at 0 and Russian Mono at
    // 1, which the indexes below depend on.
    std::ranges::sort(families, {}, &FamilyCharacters::family);
    QCOMPARE(families.size(), std::size_t(2));
    QCOMPARE(families[1].family, std::string("Russian Mono"));
    QVERIFY(families[1].monospaced);
    // Exactly one: the language must be there and must not be listed twice.
    QVERIFY(std::ranges::count(families[1].languages, std::string("ru")) == 1);
    QVERIFY(!families[0].monospaced);
    QVERIFY(std::ranges::count(families[0].languages, std::string("ru")) == 0);

    const std::vector<std::string> codes = FontconfigSource::languageCodes();
    // Comes first because the binary search below gives meaningless answers on an unsorted list.
    QVERIFY(std::ranges::is_sorted(codes));
    for (const char *code : {"hu", "ru", "hi", "ja", "zh-cn"})
        QVERIFY2(std::ranges::binary_search(codes, std::string(code)), code);
}

QTEST_GUILESS_MAIN(TestFontconfigCoverage)
#include "tst_fontconfigcoverage.moc"
