// The glyphs and positions the shaping unit gives are those HarfBuzz's own
// hb-shape gives for the same face, text, features, variations, script and
// language.
#include "shaping/FaceSettings.h"
#include "shaping/ShapingFace.h"

#include "ShapingFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// A name other than the first three gives the plain font, so a mistyped name in a row would not be
// noticed here.
FontBytes fixture(const QString &name)
{
    if (name == u"features")
        return featureFont();
    if (name == u"arabic")
        return arabicFont();
    if (name == u"variable")
        return variableFont();
    return plainFont();
}

// One glyph of hb-shape's JSON output. The order of the fields matters, as the test fills them by
// position.
struct HbGlyph
{
    uint32_t glyph, cluster;
    int32_t xAdvance, yAdvance, xOffset, yOffset;
};

} // namespace

class TestHbShape : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameAsHbShape_data();
    void sameAsHbShape();

private:
    // Holds the fixture fonts as files for hb-shape. The directory is removed with the test
    // object, so the files last for all rows.
    QTemporaryDir m_dir;
};

// Qt Test calls this once before the rows. hb-shape reads fonts by path while the shaping unit
// takes bytes, so the fixtures are written out here.
void TestHbShape::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char *const name8 : {"features", "arabic", "variable", "plain"}) {
        const QString name = QString::fromLatin1(name8);
        QFile file(m_dir.filePath(name + QStringLiteral(".ttf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const FontBytes bytes = fixture(name);
        // The QFile goes out of scope at the end of each round, which writes out its buffer and
        // closes it before hb-shape is started.
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    }
}

void TestHbShape::sameAsHbShape_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("features");   // as hb-shape takes them: "smcp,liga=0"
    QTest::addColumn<QString>("variations"); // "wght=650,wdth=87.5"
    QTest::addColumn<QString>("script");     // OpenType tag, and hb-shape's ISO 15924 code
    QTest::addColumn<QString>("hbScript");
    QTest::addColumn<QString>("language");   // OpenType tag, and hb-shape's BCP 47 code
    QTest::addColumn<QString>("hbLanguage");
    QTest::addColumn<int>("differsFromDefault"); // the settings change the glyphs or positions

    // Each row: font, text, features, variations, script and language as
    // OpenType tags and as hb-shape takes them, whether they change the run.
    auto row = [](const char *name, const char *font, const char *text, const char *features, const char *variations,
                  const char *script, const char *hbScript, const char *language, const char *hbLanguage, int differs) {
        QTest::newRow(name) << QString::fromUtf8(font) << QString::fromUtf8(text) << QString::fromUtf8(features)
                            << QString::fromUtf8(variations) << QString::fromUtf8(script) << QString::fromUtf8(hbScript)
                            << QString::fromUtf8(language) << QString::fromUtf8(hbLanguage) << differs;
    };
    // An empty string leaves the matching hb-shape option out and leaves the matching setting
    // empty.
    const char *const none = "";
    // Nothing is set in this row, so the run equals the default one and the last column is 0.
    row("ligatures and kerning", "features", "office AVTo fi", none, none, none, none, none, none, 0);
    row("ligatures off", "features", "office fi", "liga=0", none, none, none, none, none, 1);
    row("kerning off", "features", "AVTo", "kern=0", none, none, none, none, none, 1);
    row("small capitals", "features", "Small caps 123", "smcp", none, none, none, none, none, 1);
    row("named set and tabular", "features", "a 2026 ya", "ss01,tnum", none, none, none, none, none, 1);
    row("stylistic alternate", "features", "banana", "salt", none, none, none, none, none, 1);
    row("everything", "features", "affine AV 10", "smcp,ss01,tnum,salt,liga=0,kern=0", none, none, none, none, none, 1);
    row("default script system", "features", "office AV", "smcp", none, "DFLT", "Zyyy", none, none, 1);
    // The font's Turkish system has kern and liga but no smcp, so asking for small capitals there
    // changes nothing: 0.
    row("Turkish system", "features", "fi smcp", "smcp", none, "latn", "Latn", "TRK ", "tr", 0);
    row("arabic forms", "arabic", "\u0628\u062A\u0645 \u0644\u0627", none, none, "arab", "Arab", none, none, 0);
    row("arabic no medial forms", "arabic", "\u0628\u062A\u0645", "medi=0", none, "arab", "Arab", none, none, 1);
    // No feature is named, yet the row expects a change: the Urdu system lists fina and init
    // without medi, so the inner letters lose their medial forms.
    row("urdu system", "arabic", "\u0628\u062A\u062A\u0645", none, none, "arab", "Arab", "URD ", "ur", 1);
    row("variable default", "variable", "Variable ladder", none, none, none, none, none, none, 0);
    row("variable bold", "variable", "Variable ladder", none, "wght=900", none, none, none, none, 1);
    row("variable between", "variable", "Variable", none, "wght=650,wdth=87.5,opsz=72,slnt=-6", none, none, none, none, 1);
    row("variable light", "variable", "abc", none, "wght=100", none, none, none, none, 1);
    // Settings a face has no tables for are accepted by both sides and have no effect.
    row("no layout tables", "plain", "office AV", "smcp,liga=0", none, none, none, none, none, 0);
    row("no axes", "plain", "abc", none, "wght=900", none, none, none, none, 0);
}

void TestHbShape::sameAsHbShape()
{
    QFETCH(QString, font);
    QFETCH(QString, text);
    QFETCH(QString, features);
    QFETCH(QString, variations);
    QFETCH(QString, script);
    QFETCH(QString, hbScript);
    QFETCH(QString, language);
    QFETCH(QString, hbLanguage);
    QFETCH(int, differsFromDefault);

    FaceSettings settings;
    // A tag without a value means on: "smcp" has an empty second section, which is not "0". With
    // "liga=0" the section is "0" and the feature is stored as off.
    for (const QString &f : features.split(u',', Qt::SkipEmptyParts))
        settings.features[f.section(u'=', 0, 0).toStdString()] = f.section(u'=', 1) != u"0";
    for (const QString &v : variations.split(u',', Qt::SkipEmptyParts))
        settings.variations[v.section(u'=', 0, 0).toStdString()] = v.section(u'=', 1).toDouble();
    settings.script = script.toStdString();
    settings.language = language.toStdString();

    const QString path = m_dir.filePath(font + QStringLiteral(".ttf"));
    // The options make the outputs comparable: glyph numbers in place of names, clusters counted
    // in UTF-8 bytes as in ShapedGlyph, and metrics from HarfBuzz's own OpenType code.
    QStringList arguments{QStringLiteral("--font-funcs=ot"), QStringLiteral("--no-glyph-names"),
                          QStringLiteral("--output-format=json"), QStringLiteral("--utf8-clusters")};
    if (!features.isEmpty())
        arguments << QStringLiteral("--features=") + features;
    if (!variations.isEmpty())
        arguments << QStringLiteral("--variations=") + variations;
    if (!hbScript.isEmpty())
        arguments << QStringLiteral("--script=") + hbScript;
    if (!hbLanguage.isEmpty())
        arguments << QStringLiteral("--language=") + hbLanguage;
    // The font file has to come before the text, as hb-shape tells the two apart by position.
    // Passing a list avoids a shell, so blanks in the text need no quoting.
    arguments << path << text;
    QProcess process;
    // HB_SHAPE can name another program file; without it the search path is used.
    process.start(qEnvironmentVariable("HB_SHAPE", QStringLiteral("hb-shape")), arguments);
    // Also false when the program could not be started, so a missing hb-shape fails the row here
    // and does not skip it.
    QVERIFY2(process.waitForFinished(30000), "hb-shape did not finish");
    QCOMPARE(process.exitCode(), 0);
    const QByteArray output = process.readAllStandardOutput().trimmed();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(output, &error);
    // Output that is not JSON gives a null document, which is no array; the message then shows
    // what hb-shape really printed.
    QVERIFY2(json.isArray(), output.constData());

    std::vector<HbGlyph> expected;
    for (const QJsonValue &value : json.array()) {
        const QJsonObject o = value.toObject();
        // The keys are glyph, cluster, advances and offsets. A missing key reads as 0, since toInt
        // falls back to it.
        expected.push_back({uint32_t(o[u"g"].toInt()), uint32_t(o[u"cl"].toInt()), o[u"ax"].toInt(), o[u"ay"].toInt(),
                            o[u"dx"].toInt(), o[u"dy"].toInt()});
    }

    const auto face = ShapingFace::open(fixture(font), 0);
    QVERIFY(face);
    const QByteArray utf8 = text.toUtf8();
    const std::vector<ShapedGlyph> ours = face->shape(std::string_view(utf8.constData(), utf8.size()), settings);
    // Checked before the loop, which uses one index for both lists.
    QCOMPARE(ours.size(), expected.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // Names the glyph in a failure message, as the row alone does not tell which position
        // differs.
        const QByteArray where = "glyph " + QByteArray::number(qulonglong(i));
        QVERIFY2(ours[i].glyph == expected[i].glyph, where);
        QVERIFY2(ours[i].cluster == expected[i].cluster, where);
        QVERIFY2(ours[i].xAdvance == expected[i].xAdvance, where);
        QVERIFY2(ours[i].yAdvance == expected[i].yAdvance, where);
        QVERIFY2(ours[i].xOffset == expected[i].xOffset, where);
        QVERIFY2(ours[i].yOffset == expected[i].yOffset, where);
    }
    // The row's settings do what it says to the glyphs: otherwise a
    // feature the fixture lacks would compare two unchanged runs.
    FaceSettings defaults;
    // The script is kept and the language is not: a difference must come from features, axis
    // values or the language, not from shaping Arabic under another script.
    defaults.script = settings.script;
    const std::vector<ShapedGlyph> plain = face->shape(std::string_view(utf8.constData(), utf8.size()), defaults);
    // Compares what is drawn along the line. Clusters and the vertical values are left out, so a
    // change in those alone would count as the same.
    auto same = [](const std::vector<ShapedGlyph> &a, const std::vector<ShapedGlyph> &b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const ShapedGlyph &x, const ShapedGlyph &y) {
                   return x.glyph == y.glyph && x.xAdvance == y.xAdvance && x.xOffset == y.xOffset;
               });
    };
    // Works in both directions: a row marked 0 fails when its settings do change the run.
    QCOMPARE(!same(ours, plain), differsFromDefault != 0);
}

// Makes no application object. The test can run hb-shape all the same because waitForFinished
// blocks without an event loop.
QTEST_APPLESS_MAIN(TestHbShape)
#include "tst_hbshape.moc"
