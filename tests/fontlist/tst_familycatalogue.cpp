/*
 * Checks how a list of reported family names becomes a sorted catalogue, how that catalogue is
 * kept as text under a key and read back, and how the names come out of fontconfig. The catalogue
 * tests work on literal names with a stated collation, so their order does not depend on the
 * machine's locale. One fontconfig test reads the fixture fonts. The others write small fonts and
 * a configuration into a temporary folder and follow one order: read the names, change the
 * installation, see the source stale, rebuild it, read again.
 */
#include "fontlist/FamilyCatalogue.h"
#include "platform/fontconfig/FontconfigSource.h"

#include "FixtureFonts.h"
#include "SfntBuilder.h"
#include "TestEnv.h"

#include <QCollator>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>

using namespace quillmere;
using Names = std::vector<std::string>;
// Lets a data column hold a vector of names. The macro belongs at global scope, so it stands
// before the unnamed namespace.
Q_DECLARE_METATYPE(Names)

namespace {
// Copies the names out by row, so that a test compares the order and the count in one step.
Names namesOf(const FamilyCatalogue &catalogue)
{
    Names names;
    for (int i = 0; i < catalogue.count(); ++i)
        names.push_back(catalogue.name(i));
    return names;
}
} // namespace

class TestFamilyCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls a slot ending in _data to fill the rows, then runs the slot of the same name
    // once per row.
    void build_data();
    void build();
    void indexOfIsExact();
    void keptCatalogueRoundTrip();
    void keyFollowsTheNamesAndTheCollation();
    void keptCatalogueRefused_data();
    void keptCatalogueRefused();
    void fixtureFamiliesFromFontconfig();
    void rebuildSeesAFontCopiedIn();
    void changeWithinTheSameSecondIsSeen_data();
    void changeWithinTheSameSecondIsSeen();
};

// Each row gives the names as reported and the exact list expected. "Default" is in every expected
// list, even where no font is installed, and it is sorted among the others, not put first.
void TestFamilyCatalogue::build_data()
{
    QTest::addColumn<Names>("reported");
    QTest::addColumn<Names>("expected");

    QTest::newRow("nothing installed") << Names{} << Names{"Default"};
    QTest::newRow("Default at its sorted place") << Names{"Zeta", "Alpha"} << Names{"Alpha", "Default", "Zeta"};
    QTest::newRow("case-insensitive order") << Names{"Gamma", "beta", "Alpha"}
                                            << Names{"Alpha", "beta", "Default", "Gamma"};
    QTest::newRow("repeats far apart listed once") << Names{"Arial", "Verdana", "Tahoma", "Arial"}
                                                   << Names{"Arial", "Default", "Tahoma", "Verdana"};
    // Names that differ in case are one family, and "Arial" is the spelling kept although "arial"
    // was reported first.
    QTest::newRow("repeat in other case listed once") << Names{"arial", "Verdana", "Arial"}
                                                      << Names{"Arial", "Default", "Verdana"};
    // The reported "default" merges with the catalogue's own entry, which keeps its capital
    // letter.
    QTest::newRow("a family named default") << Names{"default", "Bravo"} << Names{"Bravo", "Default"};
    // The names are UTF-8 bytes. A hexadecimal escape runs on over following hexadecimal digits,
    // so the letter after \x89 must not be one of 0-9 or a-f; "t" and "l" end it.
    QTest::newRow("names beyond ASCII and an empty one")
        << Names{"\xe6\x80\x9d\xe6\xba\x90\xe9\xbb\x91\xe4\xbd\x93", "", "\xc3\x89toile"}
        << Names{"", "Default", "\xc3\x89toile", "\xe6\x80\x9d\xe6\xba\x90\xe9\xbb\x91\xe4\xbd\x93"};
    // Comparing bytes would put the accented name after "Zeta", since its first byte is 0xC3. The
    // collator puts it between "Eagle" and "Zeta".
    QTest::newRow("accented letters sort with their base")
        << Names{"Zeta", "\xc3\x89lan", "Alpha", "Eagle"}
        << Names{"Alpha", "Default", "Eagle", "\xc3\x89lan", "Zeta"};
    const std::string longName = "Noto Sans Canadian Aboriginal Extended Condensed SemiBold";
    QTest::newRow("long names are not cut") << Names{longName} << Names{"Default", longName};
}

void TestFamilyCatalogue::build()
{
    QFETCH(Names, reported);
    QFETCH(Names, expected);
    const auto catalogue = FamilyCatalogue::build(reported, QCollator(QLocale(QLocale::English)));
    // A failed comparison leaves the function, so past this line both lists have the same length
    // and the index into expected below is in range.
    QCOMPARE(namesOf(*catalogue), expected);
    for (int i = 0; i < catalogue->count(); ++i)
        QCOMPARE(catalogue->displayName(i), QString::fromStdString(expected[std::size_t(i)]));
}

// The rows are Arial 0, Default 1, Verdana 2. Building folds names that differ in case, but
// looking one up does not: "verdana" gives -1.
void TestFamilyCatalogue::indexOfIsExact()
{
    const auto catalogue = FamilyCatalogue::build({"Arial", "Verdana"}, QCollator(QLocale(QLocale::English)));
    QCOMPARE(catalogue->indexOf("Verdana"), 2);
    QCOMPARE(catalogue->indexOf("verdana"), -1);
    QCOMPARE(catalogue->indexOf("Default"), 1);
}

void TestFamilyCatalogue::keptCatalogueRoundTrip()
{
    const Names reported{"Zeta", "alpha", "\xc3\x89toile", "Alpha", "\xe6\x80\x9d\xe6\xba\x90"};
    const QCollator collator(QLocale(QLocale::English));
    const auto built = FamilyCatalogue::build(reported, collator);
    // The key is made from the names as reported, before repeats are joined and Default is added,
    // and with the collator that sorted them. The same key must go to serialized() and to
    // fromKept().
    const std::string key = FamilyCatalogue::keyFor(reported, collator);
    const auto kept = FamilyCatalogue::fromKept(built->serialized(key), key);
    // Stops here if the text was refused, before the result is dereferenced.
    QVERIFY(kept);
    QCOMPARE(namesOf(*kept), namesOf(*built));
    // Row 2 is the name with an accent (Alpha 0, Default 1), so this also checks that non-ASCII
    // text survives being kept.
    QCOMPARE(kept->displayName(2), built->displayName(2));
    // A name that holds a line break cannot be kept.
    QVERIFY(FamilyCatalogue::build({"Two\nLines"}, collator)->serialized(key).empty());
}

void TestFamilyCatalogue::keyFollowsTheNamesAndTheCollation()
{
    const QCollator english(QLocale(QLocale::English));
    const Names names{"Alpha", "Bravo"};
    // A second list with equal contents gives an equal key, so the key depends on the names and
    // not on the object that holds them.
    QCOMPARE(FamilyCatalogue::keyFor(names, english), FamilyCatalogue::keyFor(Names{"Alpha", "Bravo"}, english));
    QVERIFY(FamilyCatalogue::keyFor(names, english) != FamilyCatalogue::keyFor({"Alpha", "Bravo", "Charlie"}, english));
    QVERIFY(FamilyCatalogue::keyFor(names, english) != FamilyCatalogue::keyFor({"Alpha", "Bravo2"}, english));
    // The boundary between names counts: joining "Alpha" and "Bravo" without a separator would
    // give both lists one key.
    QVERIFY(FamilyCatalogue::keyFor(names, english) != FamilyCatalogue::keyFor({"AlphaBravo"}, english));
    // Swedish puts some accented letters after Z, so a catalogue sorted for English may be in the
    // wrong order there and must not be taken for it.
    QVERIFY(FamilyCatalogue::keyFor(names, english)
            != FamilyCatalogue::keyFor(names, QCollator(QLocale(QLocale::Swedish))));
    // The C locale sorts as English does, so it keeps the same catalogue.
    QCOMPARE(FamilyCatalogue::keyFor(names, QCollator(QLocale::c())), FamilyCatalogue::keyFor(names, english));
}

void TestFamilyCatalogue::keptCatalogueRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    // A well-formed catalogue for key K, whose last line counts its two families. The rows below
    // work on copies, because replace() changes the array it is called on.
    const QByteArray whole = "quillmere catalogue 1\nkey\tK\nfamily\tAlpha\nfamily\tDefault\nend\t2\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another key") << QByteArray(whole).replace("key\tK", "key\tL");
    QTest::newRow("another version") << QByteArray(whole).replace("catalogue 1", "catalogue 2");
    // Drops just the final line feed; even that makes the text incomplete.
    QTest::newRow("cut short") << whole.chopped(1);
    QTest::newRow("no count") << QByteArray(whole).replace("end\t2\n", "");
    QTest::newRow("count too high") << QByteArray(whole).replace("end\t2", "end\t3");
    QTest::newRow("count not a number") << QByteArray(whole).replace("end\t2", "end\t2x");
    QTest::newRow("a line after the count") << whole + "family\tBravo\n";
    // The count rises to 3 along with the added line, so the repeated name is the sole reason to
    // refuse. The next row lowers it to 1 for the same purpose.
    QTest::newRow("a name twice") << QByteArray(whole).replace("family\tDefault\nend\t2", "family\tDefault\nfamily\tAlpha\nend\t3");
    QTest::newRow("no Default") << QByteArray(whole).replace("family\tDefault\nend\t2", "end\t1");
    QTest::newRow("unknown line") << QByteArray(whole).replace("end\t2", "colour\tblue\nend\t2");
    // The length is given because the first byte is zero; without it the array would end there and
    // repeat the empty row.
    QTest::newRow("binary") << QByteArray("\x00\xff\x10\n", 4);
}

void TestFamilyCatalogue::keptCatalogueRefused()
{
    QFETCH(QByteArray, text);
    // The view carries its size, so zero bytes reach the parser. The key asked for is the K of the
    // sample text.
    QVERIFY(!FamilyCatalogue::fromKept(std::string_view(text.constData(), std::size_t(text.size())), "K"));
    // The same file whole is taken.
    const std::string whole = "quillmere catalogue 1\nkey\tK\nfamily\tAlpha\nfamily\tDefault\nend\t2\n";
    // Guards the rows above: if the format changed, they would still be refused, but for the wrong
    // reason, and this line would fail. The text must stay equal to the sample in the data
    // function.
    QVERIFY(FamilyCatalogue::fromKept(whole, "K"));
}

void TestFamilyCatalogue::fixtureFamiliesFromFontconfig()
{
    // The English legacy family (name ID 1) of every face, never the
    // typographic family that fontconfig lists first.
    FontconfigSource source(test::TestEnv::fixtureConfig());
    QVERIFY(source.isValid());
    const auto faces = source.faces();
    QCOMPARE(faces.size(), test::kFixtureFaces.size());
    // Strictly ascending by path and then face index, which also means that no face is listed
    // twice.
    for (std::size_t i = 1; i < faces.size(); ++i)
        QVERIFY(std::tie(faces[i - 1].path, faces[i - 1].faceIndex) < std::tie(faces[i].path, faces[i].faceIndex));

    const auto catalogue = FamilyCatalogue::build(source.familyNames(), QCollator(QLocale(QLocale::English)));
    std::set<std::string> expected(test::kFixtureFamilies.begin(), test::kFixtureFamilies.end());
    expected.insert("Default");
    const Names names = namesOf(*catalogue);
    QCOMPARE(std::set<std::string>(names.begin(), names.end()), expected);
    // A set hides repeats, so the sizes are compared as well.
    QCOMPARE(names.size(), expected.size());
    QCOMPARE(catalogue->indexOf(std::string(test::kFixtureTypographicFamily)), -1);
}

void TestFamilyCatalogue::rebuildSeesAFontCopiedIn()
{
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    QVERIFY(test::writeFile(root / "fonts/first.ttf", test::SfntBuilder::withFamily("First Family").build()));
    QVERIFY(test::writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));
    FontconfigSource source(QString::fromStdString((root / "fonts.conf").string()));
    QCOMPARE(source.familyNames(), Names{"First Family"});
    QVERIFY(!source.isStale());

    // Fontconfig compares folder times in whole seconds.
    const std::time_t built = std::time(nullptr);
    // Waits for the next second. If the first font was read at 10.3 s, the loop ends just after 11
    // s, and the folder's new time then differs in its whole seconds.
    while (std::time(nullptr) == built)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QVERIFY(test::writeFile(root / "fonts/second.ttf", test::SfntBuilder::withFamily("Second Family").build()));
    QVERIFY(source.isStale());
    QVERIFY(source.rebuild());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(source.familyNames(), (Names{"First Family", "Second Family"}));
    // A rebuild takes the present state as the new reference, so the source is fresh again.
    QVERIFY(!source.isStale());
}

void TestFamilyCatalogue::changeWithinTheSameSecondIsSeen_data()
{
    QTest::addColumn<QString>("change"); // what is done to the fonts installed at build time
    QTest::addColumn<QString>("changed"); // the path whose time it moves, below the temporary folder
    QTest::newRow("font copied into the font folder") << QStringLiteral("copy into folder") << QStringLiteral("fonts");
    QTest::newRow("font copied into a subfolder") << QStringLiteral("copy into subfolder") << QStringLiteral("fonts/sub");
    QTest::newRow("configuration names another folder") << QStringLiteral("edit configuration")
                                                         << QStringLiteral("fonts.conf");
}

void TestFamilyCatalogue::changeWithinTheSameSecondIsSeen()
{
    // A change made in the same second as the last freshness check leaves
    // the changed path's whole-second time as it was: only the sub-second
    // part tells. The times are set by hand so that no clock decides it.
    QFETCH(QString, change);
    QFETCH(QString, changed);
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    QVERIFY(test::writeFile(root / "fonts/first.ttf", test::SfntBuilder::withFamily("First Family").build()));
    // The subfolder exists before the source is built, so a font copied into it moves the
    // subfolder's time and not that of its parent.
    std::filesystem::create_directories(root / "fonts/sub");
    // This font lies outside the configured folder, so it stays unlisted until the configuration
    // names "other".
    QVERIFY(test::writeFile(root / "other/second.ttf", test::SfntBuilder::withFamily("Second Family").build()));
    QVERIFY(test::writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));

    // Everything was installed an hour ago, a tenth of a second into some second.
    using namespace std::chrono;
    const auto second = floor<seconds>(std::filesystem::file_time_type::clock::now()) - hours(1);
    // The times are set after the last write, because each write would move its folder's time to
    // the present.
    for (const char *path : {"fonts", "fonts/sub", "other", "fonts.conf"})
        std::filesystem::last_write_time(root / path, second + milliseconds(100));

    FontconfigSource source(QString::fromStdString((root / "fonts.conf").string()));
    QCOMPARE(source.familyNames(), Names{"First Family"});
    QVERIFY(!source.isStale());

    if (change == u"copy into folder")
        QVERIFY(test::writeFile(root / "fonts/second.ttf", test::SfntBuilder::withFamily("Second Family").build()));
    else if (change == u"copy into subfolder")
        QVERIFY(test::writeFile(root / "fonts/sub/second.ttf", test::SfntBuilder::withFamily("Second Family").build()));
    else
        QVERIFY(test::writeFontconfigConf(root / "fonts.conf", {root / "fonts", root / "other"}, root / "cache"));
    // The write above moved the time to now, an hour on, which would give the change away. Setting
    // it back leaves 0.1 s against 0.6 s of one second, equal once cut to whole seconds.
    std::filesystem::last_write_time(root / changed.toStdString(), second + milliseconds(600));

    QVERIFY(source.isStale());
    QVERIFY(source.rebuild());
    QCOMPARE(source.familyNames(), (Names{"First Family", "Second Family"}));
    QVERIFY(!source.isStale());
}

// Runs on a QCoreApplication, so no display is needed. The .moc include follows because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestFamilyCatalogue)
#include "tst_familycatalogue.moc"
