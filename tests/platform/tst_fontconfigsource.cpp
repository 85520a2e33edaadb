// The faces fontconfig gives the catalogue and the Info tab: faces() read
// from the font sets lists what fontconfig's own listing (FcFontList) gave,
// and facesOfFamily() gives whole files of the faces that carry a name.

#include "platform/fontconfig/FontconfigSource.h"

#include "FixtureFonts.h"
#include "FontconfigQuery.h"
#include "SfntBuilder.h"
#include "TestEnv.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <tuple>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Decodes the literals as UTF-8, so that a name such as "Élan Script" equals the text describe()
// makes from a face.
QStringList names(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out << QString::fromUtf8(text);
    return out;
}

// "file#index family" per face.
QStringList describe(const std::vector<FaceInfo> &faces)
{
    // Keeps only the file name of each path, so that expected rows need not know the folder the
    // fonts lie in. A test that cares about the folder has to compare the paths itself.
    QStringList out;
    for (const FaceInfo &face : faces)
        out << QString::fromStdString(std::filesystem::path(face.path).filename().string()) + u'#'
                   + QString::number(face.faceIndex) + u' ' + QString::fromStdString(face.englishFamily);
    return out;
}

// The listing faces() gave before it read the font sets: FcFontList over
// family, family language, file and index, the last English name (the
// first when none), sorted by path, index and family.
std::vector<FaceInfo> listedByFcFontList(const QString &confPath)
{
    std::vector<FaceInfo> result;
    const ConfigPtr config = loadConfig(confPath);
    // A configuration that does not load gives an empty list. The rows expect at least two faces,
    // so this shows up as a failed comparison.
    if (!config)
        return result;
    FcPattern *all = FcPatternCreate();
    // FcFontList folds patterns that are equal in the objects asked for. File and index are among
    // them, which keeps the three Quill Sans files and the two faces of collection.ttc apart.
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, nullptr);
    FcFontSet *set = FcFontList(config.get(), all, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern *pattern = set->fonts[i];
        const QStringList families = stringsOf(pattern, FC_FAMILY);
        const QStringList langs = stringsOf(pattern, FC_FAMILYLANG);
        // value() gives an empty string where the list is too short, so a face without any family
        // ends up with an empty name and is left out below.
        QString family = families.value(0);
        // There is no break on purpose of the rule: names tagged fr, en, en-us give the third one,
        // names tagged de, fr keep the first.
        for (qsizetype n = 0; n < families.size(); ++n) {
            if (langs.value(n) == QLatin1String("en") || langs.value(n).startsWith(QLatin1String("en-")))
                family = families[n];
        }
        FaceInfo face{stringsOf(pattern, FC_FILE).value(0).toStdString(), intOf(pattern, FC_INDEX), family.toStdString()};
        if (!face.englishFamily.empty())
            result.push_back(face);
    }
    // The set, the object set and the pattern belong to the caller and are freed one by one; the
    // faces hold copies of the strings by now.
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    // Path first, then the index as a number, then the family. Strings compare by bytes, so
    // "Case.ttf" comes before "case.ttf", and a mismatch in order fails the tests just as a
    // missing face does.
    std::sort(result.begin(), result.end(), [](const FaceInfo &a, const FaceInfo &b) {
        return std::tie(a.path, a.faceIndex, a.englishFamily) < std::tie(b.path, b.faceIndex, b.englishFamily);
    });
    return result;
}

// A font whose only family names are in two other languages than English.
FontBytes namedInGermanAndFrench()
{
    // The German names go in first. When "Police Une" is listed, that comes from the default
    // language and not from the order of the names in the font.
    SfntBuilder font;
    for (const auto &[language, family] : {std::pair{uint16_t(0x0407), "Schrift Eins"}, std::pair{uint16_t(0x040C), "Police Une"}}) {
        // Platform 3 with encoding 1 is Windows Unicode, whose name records hold big-endian
        // UTF-16; hence the conversion.
        font.addRawName({3, 1, language, NameId::Family, SfntBuilder::utf16be(family)});
        font.addRawName({3, 1, language, NameId::Subfamily, SfntBuilder::utf16be("Regular")});
    }
    return font.build();
}

} // namespace

// Qt Test runs initTestCase() first, then calls each _data() function before the test of the same
// name. The data of facesAsFcFontListGaveThem() therefore finds m_otherLanguages already filled.
// The tests that change their fonts use a temporary folder of their own and leave m_dir alone.
class TestFontconfigSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void facesAsFcFontListGaveThem_data();
    void facesAsFcFontListGaveThem();
    void filesDifferingOnlyInCaseAreTwo();
    void facesOfFamily_data();
    void facesOfFamily();
    void facesOfFamilyFollowARebuild();
    void fontSetStampFollowsTheFontsAndCaches();

private:
    // Removed with its contents when the test object goes; m_otherLanguages names a file inside
    // it.
    QTemporaryDir m_dir;
    QString m_otherLanguages; // fonts.conf of the fonts without English names
};

void TestFontconfigSource::initTestCase()
{
    // French first: FcFontList puts the name in the default language first,
    // which is the name listed for a face with no English one. Set before
    // fontconfig reads its default languages, once per process.
    qputenv("FC_LANG", "fr");
    QVERIFY(m_dir.isValid());
    const std::filesystem::path root = m_dir.path().toStdString();
    QVERIFY(writeFile(root / "fonts/other.ttf", namedInGermanAndFrench()));
    // A face with an English name beside the other one, so the row shows that French is taken only
    // where English is lacking.
    QVERIFY(writeFile(root / "fonts/plain.ttf", SfntBuilder::withFamily("Plain Face").build()));
    QVERIFY(writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));
    m_otherLanguages = QString::fromStdString((root / "fonts.conf").string());
}

void TestFontconfigSource::facesAsFcFontListGaveThem_data()
{
    // Each row names a fonts.conf and the faces in it as describe() writes them, in the order of
    // the files' paths; the spelling of the family plays no part in that order.
    QTest::addColumn<QString>("conf");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("fixture set") << TestEnv::fixtureConfig()
                                 << names({"alpha-serif.ttf#0 Alpha Serif", "beta-mono.ttf#0 beta Mono",
                                                "collection.ttc#0 Collection One", "collection.ttc#1 Collection Two",
                                                "elan-script.ttf#0 Élan Script",
                                                "img-tag.ttf#0 <img src=\"/nonexistent.png\">",
                                                "quill-sans-bold.ttf#0 Quill Sans", "quill-sans-italic.ttf#0 Quill Sans",
                                                "quill-sans-regular.ttf#0 Quill Sans",
                                                "quill-symbols.ttf#0 Quill Symbols",
                                                "zeta-display-light.ttf#0 Zeta Display Light"});
    // No English name: the French one, as the default language.
    QTest::newRow("names in other languages") << m_otherLanguages
                                              << names({"other.ttf#0 Police Une", "plain.ttf#0 Plain Face"});
}

void TestFontconfigSource::facesAsFcFontListGaveThem()
{
    QFETCH(QString, conf);
    QFETCH(QStringList, expected);
    FontconfigSource source(conf);
    QVERIFY(source.isValid());
    // The source's faces and the reference listing come from the same configuration, each loaded
    // on its own.
    const std::vector<FaceInfo> faces = source.faces();
    const std::vector<FaceInfo> listed = listedByFcFontList(conf);
    QCOMPARE(describe(listed), expected); // the case is what the row says
    QCOMPARE(describe(faces), describe(listed));
    // describe() dropped the folders, so the whole paths are compared here. The comparison above
    // has ended the test if the lengths differ, so listed[i] exists.
    for (std::size_t i = 0; i < faces.size(); ++i)
        QCOMPARE(QString::fromStdString(faces[i].path), QString::fromStdString(listed[i].path));
    std::vector<std::string> names;
    for (const FaceInfo &face : listed)
        names.push_back(face.englishFamily);
    // std::unique drops only neighbours that are equal, so the names are sorted first: the eleven
    // fixture faces leave nine names, with Quill Sans once. The order is by bytes, which puts
    // "beta Mono" after "Zeta Display Light" and "Élan Script" last.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    QCOMPARE(source.familyNames(), names);
}

void TestFontconfigSource::filesDifferingOnlyInCaseAreTwo()
{
    // FcFontList's check for repeats ignores letter case, file names
    // included: two copies of a font as "Case.ttf" and "case.ttf" were one
    // face, and the Info tab missed a file. Both are listed.
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    // Both files get the same bytes, so nothing but the letter case of the file name tells them
    // apart. The test needs a file system that keeps such names separate.
    const FontBytes font = SfntBuilder::withFamily("Case Sans").build();
    QVERIFY(writeFile(root / "fonts/Case.ttf", font));
    QVERIFY(writeFile(root / "fonts/case.ttf", font));
    QVERIFY(writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));
    const QString conf = QString::fromStdString((root / "fonts.conf").string());
    // Pins down the folding in fontconfig itself. If this line fails, fontconfig lists differently
    // here, and the difference the next checks rely on is gone.
    QCOMPARE(listedByFcFontList(conf).size(), std::size_t(1));
    FontconfigSource source(conf);
    QCOMPARE(describe(source.faces()), names({"Case.ttf#0 Case Sans", "case.ttf#0 Case Sans"}));
    QCOMPARE(describe(source.facesOfFamily("Case Sans")), names({"Case.ttf#0 Case Sans", "case.ttf#0 Case Sans"}));
}

void TestFontconfigSource::facesOfFamily_data()
{
    // Each row gives the name asked for and the faces expected. The text after the index is the
    // face's English family, which need not be the name asked for.
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("expected");
    const QStringList quill = names({"quill-sans-bold.ttf#0 Quill Sans", "quill-sans-italic.ttf#0 Quill Sans",
                                     "quill-sans-regular.ttf#0 Quill Sans"});
    const QStringList collection = names({"collection.ttc#0 Collection One", "collection.ttc#1 Collection Two"});
    const QStringList zeta = names({"zeta-display-light.ttf#0 Zeta Display Light"});
    // clang-format off
    QTest::newRow("three files")               << "Quill Sans"          << quill;
    // Matching ignores case and spaces, but the faces come back with their names as the font
    // spells them.
    QTest::newRow("case ignored")              << "quill sans"          << quill;
    QTest::newRow("spaces ignored")            << "QuillSans"           << quill;
    QTest::newRow("legacy name")               << "Zeta Display Light"  << zeta;
    // The one face answers to both of its names and is described by "Zeta Display Light" either
    // way.
    QTest::newRow("typographic name")          << "Zeta Display"        << zeta;
    // Only face 1 carries the name, yet face 0 comes too, since the result covers the whole file.
    QTest::newRow("collection: the whole file") << "Collection Two"     << collection;
    QTest::newRow("symbol font")               << "Quill Symbols"       << names({"quill-symbols.ttf#0 Quill Symbols"});
    QTest::newRow("non-ASCII name")            << "Élan Script"         << names({"elan-script.ttf#0 Élan Script"});
    // É is a capital in both spellings; the letters that differ in case are the ASCII ones.
    QTest::newRow("non-ASCII, other case")     << "ÉLAN SCRIPT"         << names({"elan-script.ttf#0 Élan Script"});
    QTest::newRow("markup")                    << "<img src=\"/nonexistent.png\">" << names({"img-tag.ttf#0 <img src=\"/nonexistent.png\">"});
    // A name has to match in full: "Quill" begins two installed families and finds neither.
    QTest::newRow("a name's beginning only")   << "Quill"               << QStringList{};
    QTest::newRow("not installed")             << "Nowhere Sans"        << QStringList{};
    QTest::newRow("empty")                     << ""                    << QStringList{};
    // clang-format on
}

void TestFontconfigSource::facesOfFamily()
{
    QFETCH(QString, family);
    QFETCH(QStringList, expected);
    FontconfigSource source(TestEnv::fixtureConfig());
    QVERIFY(source.isValid());
    // The lists are compared in order, so the faces must come sorted by file and index as well as
    // complete.
    QCOMPARE(describe(source.facesOfFamily(family.toStdString())), expected);
}

void TestFontconfigSource::facesOfFamilyFollowARebuild()
{
    // A file copied in is found once the configuration is rebuilt.
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    QVERIFY(writeFile(root / "fonts/a.ttf", SfntBuilder::withFamily("Copy Sans").build()));
    QVERIFY(writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));
    FontconfigSource source(QString::fromStdString((root / "fonts.conf").string()));
    // Asked before the second file exists, so that the source has already answered from the old
    // set and the rebuild has to replace it.
    QCOMPARE(describe(source.facesOfFamily("Copy Sans")), names({"a.ttf#0 Copy Sans"}));
    // Same family, other style: the new file adds a face under the name already asked for.
    QVERIFY(writeFile(root / "fonts/b.ttf", SfntBuilder::withFamily("Copy Sans", "Bold").build()));
    QVERIFY(source.rebuild());
    QCOMPARE(describe(source.facesOfFamily("Copy Sans")), (names({"a.ttf#0 Copy Sans", "b.ttf#0 Copy Sans"})));
}

void TestFontconfigSource::fontSetStampFollowsTheFontsAndCaches()
{
    // Two builds of one unchanged font set stamp the same; a font added, a
    // folder's cache written anew (as fc-cache does) or another
    // configuration stamp otherwise.
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    QVERIFY(writeFile(root / "fonts/a.ttf", SfntBuilder::withFamily("Stamp Sans").build()));
    QVERIFY(writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));
    const QString conf = QString::fromStdString((root / "fonts.conf").string());
    // A new source for every stamp, so that equal stamps come from separate builds and not from a
    // value one object kept.
    const auto stampOf = [&conf] { return FontconfigSource(conf).fontSetStamp(); };
    const std::optional<std::string> first = stampOf();
    QVERIFY(first);
    // The stamp names the font folder in plain text, so fonts in another folder cannot give the
    // same one.
    QVERIFY(first->find((root / "fonts").string()) != std::string::npos);
    QCOMPARE(stampOf(), first);

    // The pause sets the time of the new cache file apart from that of the first; written within
    // one tick of the file clock, both could carry the same time.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    QVERIFY(FontconfigSource(conf).refreshFolderCache(QString::fromStdString((root / "fonts").string())));
    const std::optional<std::string> recached = stampOf();
    QVERIFY(recached);
    QVERIFY(recached != first);

    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Adding a file also changes the folder's modification time, by which fontconfig tells that
    // the folder's cache is out of date.
    QVERIFY(writeFile(root / "fonts/b.ttf", SfntBuilder::withFamily("Stamp Serif").build()));
    const std::optional<std::string> added = stampOf();
    QVERIFY(added);
    QVERIFY(added != recached);

    // Same folder, same cache, other file name: with the fonts untouched since the last stamp,
    // only the configuration's path can make the difference.
    QVERIFY(writeFontconfigConf(root / "other.conf", {root / "fonts"}, root / "cache"));
    const std::optional<std::string> other = FontconfigSource(QString::fromStdString((root / "other.conf").string())).fontSetStamp();
    QVERIFY(other);
    QVERIFY(other != added);
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFontconfigSource)
#include "tst_fontconfigsource.moc"
