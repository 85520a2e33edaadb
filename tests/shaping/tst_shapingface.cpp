// A face's axes, instances, scripts and features as HarfBuzz reads them,
// outlines at axis values, alternates, the CSS of chosen settings, and
// damaged tables read without harm.
#include "shaping/FaceSettings.h"
#include "shaping/ShapingFace.h"

#include "OpenTypeTables.h"
#include "ShapingFixtures.h"

#include <QTest>

#include <algorithm>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Gives null when the bytes hold no such face, so tests that go on to use the pointer check it
// first or rely on a sound fixture.
std::unique_ptr<ShapingFace> openFace(const FontBytes &bytes, unsigned index = 0)
{
    return ShapingFace::open(bytes, index);
}

// The pointer leads into the vector passed in and is valid only as long as that vector; null means
// the tag is absent. A temporary vector will do if the result is used within the same expression.
const FaceFeature *findFeature(const std::vector<FaceFeature> &features, const std::string &tag)
{
    const auto it = std::find_if(features.begin(), features.end(), [&](const FaceFeature &f) { return f.tag == tag; });
    return it == features.end() ? nullptr : &*it;
}

// Keeps the order of the list, so comparing the result checks the order as well as the tags.
std::vector<std::string> tagsOf(const std::vector<FaceFeature> &features)
{
    std::vector<std::string> tags;
    for (const FaceFeature &f : features)
        tags.push_back(f.tag);
    return tags;
}

// The largest x of an outline's points.
float rightmost(const Outline &outline)
{
    // Starts far below any coordinate a fixture uses; an outline without points returns this
    // value.
    float x = -1e9f;
    for (const Outline::Segment &s : outline.segments)
        if (s.op != Outline::Op::Close)
            x = std::max(x, s.x);
    return x;
}

// The same search as rightmost, along the y axis.
float topmost(const Outline &outline)
{
    float y = -1e9f;
    for (const Outline::Segment &s : outline.segments)
        if (s.op != Outline::Op::Close)
            y = std::max(y, s.y);
    return y;
}

} // namespace

class TestShapingFace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notAFontOpensNothing();
    void axesAndInstances();
    void featuresWithNamesAndGroups();
    void featuresOfALanguageSystem();
    void noLayoutTables();
    void outlinesFollowTheAxes();
    void alternatesOfAGlyph();
    void colourAndOutlineLessFacesCannotBePreviewed();
    void settingsKeepOnlyWhatDiffers();
    void css_data();
    void css();
    void damagedTablesAreReadWithoutHarm_data();
    void damagedTablesAreReadWithoutHarm();
};

void TestShapingFace::notAFontOpensNothing()
{
    const std::string text = "not a font at all, just words";
    QVERIFY(!ShapingFace::open(std::as_bytes(std::span(text)), 0));
    // No bytes at all must be refused like wrong ones, without reading a header.
    QVERIFY(!ShapingFace::open({}, 0));
    // A face number past the file's faces.
    QVERIFY(!openFace(plainFont(), 1));
    // The same bytes open as face 0, so the refusal above is due to the number alone.
    QVERIFY(openFace(plainFont(), 0));
}

// Axes and instances come in the font's order, not sorted: the slant axis is last although its tag
// sorts before wght.
void TestShapingFace::axesAndInstances()
{
    const auto face = openFace(variableFont());
    QVERIFY(face);
    const std::vector<FaceAxis> &axes = face->axes();
    QCOMPARE(axes.size(), 4u);
    QCOMPARE(axes[0].tag, std::string("wght"));
    QCOMPARE(axes[0].name, std::string("Weight"));
    QCOMPARE(axes[0].minimum, 100.0);
    QCOMPARE(axes[0].defaultValue, 400.0);
    QCOMPARE(axes[0].maximum, 900.0);
    QCOMPARE(axes[2].name, std::string("Optical size"));
    QCOMPARE(axes[3].tag, std::string("slnt"));
    QCOMPARE(axes[3].minimum, -12.0);
    QCOMPARE(face->instances().size(), 3u);
    QCOMPARE(face->instances()[2].name, std::string("Black Wide Slanted"));
    // Coordinates follow the order of axes(): 900 is the maximum of wght, 14 belongs to the
    // optical size and -12 is the minimum of slnt.
    QCOMPARE(face->instances()[2].coordinates, (std::vector<double>{900, 200, 14, -12}));
    QVERIFY(face->canPreview());
}

void TestShapingFace::featuresWithNamesAndGroups()
{
    const auto face = openFace(featureFont());
    QVERIFY(face);
    const std::vector<FaceFeature> all = face->features();
    // Without a script the features of the whole face are listed, each tag once and in
    // alphabetical order, with those of GSUB and GPOS merged.
    QCOMPARE(tagsOf(all), (std::vector<std::string>{"kern", "liga", "salt", "smcp", "ss01", "tnum"}));
    const FaceFeature *smcp = findFeature(all, "smcp");
    QCOMPARE(smcp->label(), std::string("Small capitals (smcp)"));
    QCOMPARE(smcp->group, FeatureGroup::Case);
    // The table flags say where a feature was found; smcp replaces glyphs and is in GSUB, while
    // kern below moves them and is in GPOS.
    QVERIFY(smcp->inGsub && !smcp->inGpos && !smcp->onByDefault);
    // The font's own name for its stylistic set.
    QCOMPARE(findFeature(all, "ss01")->label(), std::string("Single-storey a (ss01)"));
    QCOMPARE(findFeature(all, "ss01")->group, FeatureGroup::StylisticSets);
    QCOMPARE(findFeature(all, "tnum")->label(), std::string("Tabular figures (tnum)"));
    QCOMPARE(findFeature(all, "tnum")->group, FeatureGroup::Figures);
    QVERIFY(findFeature(all, "liga")->onByDefault);
    QCOMPARE(findFeature(all, "liga")->group, FeatureGroup::Ligatures);
    QVERIFY(findFeature(all, "kern")->inGpos && findFeature(all, "kern")->onByDefault);
    // Registered names without a font of their own; unknown tags bare.
    QCOMPARE(registeredFeatureName("cv07"), std::string("Character variant 7"));
    // Stylistic sets are registered from ss01 to ss20, so ss21 has the right form but no name.
    QCOMPARE(registeredFeatureName("ss20"), std::string("Stylistic set 20"));
    QCOMPARE(registeredFeatureName("ss21"), std::string());
    FaceFeature unknown;
    unknown.tag = "zzzz";
    // With no name to show, the label is the tag itself, without parentheses.
    QCOMPARE(unknown.label(), std::string("zzzz"));
}

void TestShapingFace::featuresOfALanguageSystem()
{
    const auto latin = openFace(featureFont());
    QCOMPARE(latin->scripts().size(), 2u);
    QCOMPARE(latin->scripts()[0].script, std::string("DFLT"));
    QCOMPARE(latin->scripts()[1].script, std::string("latn"));
    // Tags always have four characters, so the short ones carry a trailing blank; "TRK" without it
    // would be another string.
    QCOMPARE(latin->scripts()[1].languages, (std::vector<std::string>{"TRK "}));
    // A language system stands on its own: Turkish lists two features and does not inherit the
    // other four of its script.
    QCOMPARE(tagsOf(latin->features("latn", "TRK ")), (std::vector<std::string>{"kern", "liga"}));
    QCOMPARE(tagsOf(latin->features("latn")).size(), 6u);
    // A language the script lacks falls back to its default system.
    QCOMPARE(tagsOf(latin->features("latn", "DEU ")).size(), 6u);
    // An unknown script gives an empty list. It does not fall back to DFLT, unlike an unknown
    // language within a known script.
    QVERIFY(latin->features("cyrl").empty());

    const auto arabic = openFace(arabicFont());
    QCOMPARE(arabic->scripts().size(), 1u);
    QCOMPARE(arabic->scripts()[0].languages, (std::vector<std::string>{"URD "}));
    QCOMPARE(tagsOf(arabic->features("arab", "URD ")), (std::vector<std::string>{"fina", "init"}));
    // The temporary list lives to the end of the whole expression, which is long enough for the
    // pointer and its label.
    QCOMPARE(findFeature(arabic->features(), "fina")->label(), std::string("Terminal forms (fina)"));
}

void TestShapingFace::noLayoutTables()
{
    const auto face = openFace(plainFont());
    QVERIFY(face->axes().empty());
    QVERIFY(face->instances().empty());
    QVERIFY(face->scripts().empty());
    QVERIFY(face->features().empty());
    QVERIFY(face->alternates(asciiGlyph('a')).empty());
    // Features asked of a face without them change nothing.
    FaceSettings settings;
    settings.features = {{"smcp", true}, {"liga", false}};
    const auto glyphs = face->shape(std::string_view("fia"), settings);
    // Three letters stay three glyphs: there is no fi ligature to join the first two, and the last
    // is still the ordinary a.
    QCOMPARE(glyphs.size(), 3u);
    QCOMPARE(glyphs[2].glyph, uint32_t(asciiGlyph('a')));
}

void TestShapingFace::outlinesFollowTheAxes()
{
    const auto face = openFace(variableFont());
    const uint32_t a = face->glyphOf(U'a'), capital = face->glyphOf(U'A');
    QCOMPARE(a, uint32_t(asciiGlyph('a')));
    const FaceSettings regular;
    FaceSettings bold, tall;
    // The third argument is the axis's default, which setAxis needs to tell whether the value is
    // worth keeping.
    bold.setAxis("wght", 900, 400);
    tall.setAxis("opsz", 144, 14);
    const Outline plain = face->outline(a, regular);
    QCOMPARE(plain.segments.size(), 6u); // move, three lines, the line home, close
    // a's box: x 50..advance-50 (advance 400 + 97 % 5 * 50 = 500), 0..700.
    QCOMPARE(rightmost(plain), 450.f);
    // At the heaviest weight the advance is 650, and the box again ends 50 before it: 600.
    QCOMPARE(rightmost(face->outline(a, bold)), 600.f);
    // The optical size raises the top from 700 to 820, so this axis is checked in y where the
    // weight shows in x.
    QCOMPARE(topmost(face->outline(a, tall)), 820.f);
    FaceSettings half;
    half.setAxis("wght", 650, 400);
    // 650 is halfway from 400 to 900, so half of the 150 units of growth are added: 450 + 75 =
    // 525.
    QCOMPARE(rightmost(face->outline(a, half)), 525.f);
    // Glyphs the gvar table leaves alone are the same at every value; and
    // the default outline again once the axis returns.
    QCOMPARE(face->outline(capital, bold), face->outline(capital, regular));
    // Compared after other settings were used on the same face: an outline call must not leave its
    // axis values behind.
    QCOMPARE(face->outline(a, regular), plain);
    // The advance follows the right phantom point.
    QCOMPARE(face->shape(std::string_view("a"), regular)[0].xAdvance, 500);
    // The box and the advance must grow by the same 150 units, or the space beside the letter
    // would change with the weight.
    QCOMPARE(face->shape(std::string_view("a"), bold)[0].xAdvance, 650);
    // Values outside an axis are held at its end.
    FaceSettings beyond;
    beyond.setAxis("wght", 5000, 400);
    // 5000 gives the outline of 900, not one extrapolated past the end.
    QCOMPARE(rightmost(face->outline(a, beyond)), 600.f);
}

void TestShapingFace::alternatesOfAGlyph()
{
    const auto face = openFace(featureFont());
    const std::vector<GlyphAlternate> found = face->alternates(asciiGlyph('a'));
    // The order is part of the test: by feature tag, and within salt in the order shown here. liga
    // is missing since it joins several glyphs and offers no substitute for one.
    const std::vector<GlyphAlternate> expected{{asciiGlyph('^'), "salt"}, {asciiGlyph('~'), "salt"},
                                               {asciiGlyph('A'), "smcp"}, {asciiGlyph('@'), "ss01"}};
    QCOMPARE(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(found[i].glyph, expected[i].glyph);
        QCOMPARE(found[i].feature, expected[i].feature);
    }
    QVERIFY(face->alternates(asciiGlyph('Q')).empty());
    // A very high glyph number is an ordinary question with an empty answer, not an error.
    QVERIFY(face->alternates(60000).empty());
}

void TestShapingFace::colourAndOutlineLessFacesCannotBePreviewed()
{
    // A COLR table (its content does not matter to the question).
    const auto colour = ShapingFace::open(
        SfntBuilder::withFamily("Quill Colour").setRawTable("COLR", std::string(14, '\0')).build(), 0);
    // Such a face still opens and can be asked about; only the preview is ruled out, and
    // hasColourGlyphs tells the reason.
    QVERIFY(colour && !colour->canPreview() && colour->hasColourGlyphs());
    // Without glyf and loca there are no outlines to draw; the bitmap table does not make up for
    // them.
    const auto bitmaps = ShapingFace::open(
        SfntBuilder::withFamily("Quill Bitmaps").omitTable("glyf").omitTable("loca")
            .setRawTable("CBDT", std::string(8, '\0')).build(), 0);
    // The face opens here too, so a caller has to ask canPreview and cannot take an open face as
    // drawable.
    QVERIFY(bitmaps && !bitmaps->canPreview());
}

void TestShapingFace::settingsKeepOnlyWhatDiffers()
{
    FaceSettings settings;
    QVERIFY(settings.isDefault());
    settings.setAxis("wght", 650, 400);
    // The last argument says whether the feature is on by default. liga is on by default, so
    // switching it off is a difference that has to be stored.
    settings.setFeature("liga", false, true);
    settings.setFeature("smcp", true, false);
    QCOMPARE(settings.variations.size(), 1u);
    QCOMPARE(settings.features.size(), 2u);
    settings.setAxis("wght", 400, 400);
    settings.setFeature("liga", true, true);
    settings.setFeature("smcp", false, false);
    // Setting a value back to its default removes the entry. Were it kept, the settings would look
    // changed and the CSS would name things that have no effect.
    QVERIFY(settings.isDefault());
}

void TestShapingFace::css_data()
{
    QTest::addColumn<QString>("features");   // "tag=0,tag=1"
    QTest::addColumn<QString>("variations"); // "tag=value,..."
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *features, const char *variations, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(features) << QString::fromUtf8(variations) << QString::fromUtf8(expected);
    };
    row("nothing", "", "", "");
    // The tags come out sorted, whatever the order in which they were set, so equal settings give
    // equal text.
    row("features", "tnum=1,ss01=1,liga=0", "", "font-feature-settings: \"liga\" 0, \"ss01\" 1, \"tnum\" 1;\n");
    row("axes", "", "wght=650,wdth=87.5,slnt=-12.25",
        "font-variation-settings: \"slnt\" -12.25, \"wdth\" 87.5, \"wght\" 650;\n");
    // Numbers have at most three decimals and no trailing zeros: 0.1234 becomes 0.123, while 650
    // and 87.5 stay as they are. Each property gets its own line.
    row("both", "smcp=1", "opsz=0.1234",
        "font-feature-settings: \"smcp\" 1;\nfont-variation-settings: \"opsz\" 0.123;\n");
    // A damaged font's tag is quoted so that it stays one CSS string.
    row("quote in a tag", "a\"\\b=1", "", "font-feature-settings: \"a\\\"\\\\b\" 1;\n");
}

void TestShapingFace::css()
{
    QFETCH(QString, features);
    QFETCH(QString, variations);
    QFETCH(QString, expected);
    FaceSettings settings;
    // Only "=1" switches a feature on here; any other value, or none, stores it as off. The
    // assignments bypass setFeature, so entries are kept whatever the default is.
    for (const QString &f : features.split(u',', Qt::SkipEmptyParts))
        settings.features[f.section(u'=', 0, 0).toStdString()] = f.section(u'=', 1) == u"1";
    for (const QString &v : variations.split(u',', Qt::SkipEmptyParts))
        settings.variations[v.section(u'=', 0, 0).toStdString()] = v.section(u'=', 1).toDouble();
    QCOMPARE(QString::fromStdString(cssFor(settings)), expected);
}

void TestShapingFace::damagedTablesAreReadWithoutHarm_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("features") << 0;
    QTest::newRow("variable") << 1;
    QTest::newRow("arabic") << 2;
}

void TestShapingFace::damagedTablesAreReadWithoutHarm()
{
    // Every table byte of the fixture set in turn to 0xFF (counts and
    // offsets claiming the most), then the file cut short at many lengths:
    // whatever opens lists and shapes within the bounds, and nothing
    // crashes or hangs.
    QFETCH(int, which);
    const FontBytes original = which == 0 ? featureFont() : which == 1 ? variableFont() : arabicFont();
    FaceSettings settings;
    // Settings that differ from the defaults send the calls through the variation and substitution
    // tables; with none set, much of the damage would never be read.
    settings.setAxis("wght", 700, 400);
    settings.features = {{"smcp", true}, {"ss01", true}, {"liga", false}};
    // A failing QVERIFY leaves just this lambda: the failure is recorded and the loops below go on
    // with the next damaged copy.
    auto exercise = [&](const FontBytes &bytes) {
        const auto face = ShapingFace::open(bytes, 0);
        // Refusing a damaged file is a valid outcome; the limits hold for those that do open.
        if (!face)
            return;
        QVERIFY(face->axes().size() <= ShapingFace::MostAxes);
        QVERIFY(face->instances().size() <= ShapingFace::MostInstances);
        QVERIFY(face->scripts().size() <= ShapingFace::MostScripts);
        // Twice the limit because a face's features are gathered from two tables, GSUB and GPOS.
        QVERIFY(face->features().size() <= 2 * ShapingFace::MostFeatures);
        // The result is of no interest, only that the call returns. Tags come from the damaged
        // face itself, so odd ones are tried as well.
        for (const ScriptSystems &system : face->scripts())
            (void)face->features(system.script, system.languages.empty() ? std::string() : system.languages[0]);
        // The text mixes ligature letters, a kerning pair, a digit and Arabic so that one string
        // reaches the rules of all three fixtures. Glyph numbers from the shaping go straight on
        // to outline, as a caller would pass them.
        for (const ShapedGlyph &g : face->shape(std::string_view("ffi a AV 0\u0628\u062A\u0645"), settings))
            QVERIFY(face->outline(g.glyph, settings).segments.size() <= ShapingFace::MostSegments);
        (void)face->alternates(asciiGlyph('a'));
    };
    // The layout and variation tables are near the front: tag order puts
    // GPOS, GSUB and fvar/gvar before glyf. Every byte of the first 4 KiB,
    // then every 7th.
    for (std::size_t at = 0; at < original.size(); at += at < 4096 ? 1 : 7) {
        // A new copy each time, so that one byte is damaged per round and the damage does not add
        // up.
        FontBytes bytes = original;
        bytes[at] = std::byte{0xFF};
        exercise(bytes);
    }
    // Starts with an empty file and grows by 13 bytes a round, so the cuts fall inside headers,
    // tables and single values alike.
    for (std::size_t length = 0; length < original.size(); length += 13)
        exercise(FontBytes(original.begin(), original.begin() + std::ptrdiff_t(length)));
}

// No application object is made, since these tests work on bytes in memory and need neither an
// event loop nor a window.
QTEST_APPLESS_MAIN(TestShapingFace)
#include "tst_shapingface.moc"
