// The Info report over only the files fontconfig lists under a family's
// name (what the Info tab reads) is the report over a scan of every
// installed file, line for line, for every family: the fixture families and
// fonts whose naming records fontconfig folds together.

#include "fontinfo/FontFileIndex.h"
#include "fontinfo/InfoReport.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "platform/files/PreadSource.h"

#include "FixtureFonts.h"
#include "FontconfigQuery.h"
#include "SfntBuilder.h"
#include "TestEnv.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

namespace {

InfoLines reportOver(const std::string &family, const std::vector<FaceInfo> &faces)
{
    std::vector<FontFileRef> refs;
    for (const FaceInfo &face : faces)
        refs.push_back({face.path, face.faceIndex, std::nullopt, face.englishFamily});
    return InfoReport::forFamily(family, ScanFontFolder(refs, PreadSource::open), PreadSource::open);
}

QStringList text(const InfoLines &lines)
{
    QStringList out;
    for (const InfoLine &line : lines)
        out << QString::fromStdString(line.text) + u'|' + QString::number(int(line.style));
    return out;
}

// English (US) records of ID 16 and ID 1 (with subfamily and full name):
// fontconfig keeps only the first of two names equal but for case and spaces.
FontBytes typographicAndLegacy(std::string_view typographic, std::string_view legacy)
{
    SfntBuilder font;
    font.addName(NameId::TypographicFamily, typographic)
        .addName(NameId::Family, legacy)
        .addName(NameId::Subfamily, "Regular")
        .addName(NameId::FullName, legacy);
    return font.build();
}

} // namespace

class TestFamilyReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameAsFullScan_data();
    void sameAsFullScan();
    void bytesThatAreNoText();

private:
    QTemporaryDir m_dir;
    QString m_folded; // fonts.conf of fonts whose legacy name fontconfig drops
};

void TestFamilyReport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const std::filesystem::path root = m_dir.path().toStdString();
    QVERIFY(writeFile(root / "fonts/upper.ttf", typographicAndLegacy("Fold Sans", "FOLD SANS")));
    QVERIFY(writeFile(root / "fonts/joined.ttf", typographicAndLegacy("Fold Serif", "FoldSerif")));
    QVERIFY(writeFile(root / "fonts/plain.ttf", SfntBuilder::withFamily("Fold Sans", "Bold").build()));
    QVERIFY(writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));
    m_folded = QString::fromStdString((root / "fonts.conf").string());

    // The case is real: fontconfig has dropped the legacy names, so the
    // report finds those files only by its own rule (name ID 1).
    for (const auto &[file, dropped] : {std::pair{"upper.ttf", "FOLD SANS"}, std::pair{"joined.ttf", "FoldSerif"}}) {
        const FontSetPtr set = queryFile(QString::fromStdString((root / "fonts" / file).string()));
        QCOMPARE(set->nfont, 1);
        QVERIFY(!stringsOf(set->fonts[0], FC_FAMILY).contains(QString::fromUtf8(dropped)));
    }
}

void TestFamilyReport::sameAsFullScan_data()
{
    QTest::addColumn<QString>("conf");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("files"); // entries the report lists
    const QString fixtures = TestEnv::fixtureConfig();
    // clang-format off
    QTest::newRow("three files")            << fixtures << "Quill Sans"         << 3;
    QTest::newRow("legacy name (ID 1)")     << fixtures << "Zeta Display Light" << 1;
    QTest::newRow("typographic name: none") << fixtures << "Zeta Display"       << 0;
    QTest::newRow("font 0 of a collection") << fixtures << "Collection One"     << 1;
    QTest::newRow("font 1 of a collection") << fixtures << "Collection Two"     << 1;
    QTest::newRow("symbol font")            << fixtures << "Quill Symbols"      << 1;
    QTest::newRow("non-ASCII name")         << fixtures << "Élan Script"        << 1;
    QTest::newRow("lower-case first")       << fixtures << "beta Mono"          << 1;
    QTest::newRow("markup")                 << fixtures << "<img src=\"/nonexistent.png\">" << 1;
    QTest::newRow("other case: none")       << fixtures << "quill sans"         << 0;
    QTest::newRow("not installed")          << fixtures << "Nowhere Sans"       << 0;
    QTest::newRow("empty name")             << fixtures << ""                   << 0;
    // Found through the listed name of one file and name ID 1 of another.
    QTest::newRow("ID 1 in capitals")       << m_folded << "FOLD SANS"          << 1;
    QTest::newRow("listed name and ID 1")   << m_folded << "Fold Sans"          << 2;
    QTest::newRow("ID 1 without a space")   << m_folded << "FoldSerif"          << 1;
    QTest::newRow("typographic, no ID 1")   << m_folded << "Fold Serif"         << 1;
    // clang-format on
}

void TestFamilyReport::sameAsFullScan()
{
    QFETCH(QString, conf);
    QFETCH(QString, family);
    QFETCH(int, files);
    FontconfigSource source(conf);
    QVERIFY(source.isValid());
    const std::string name = family.toStdString();
    const InfoLines full = reportOver(name, source.faces());
    const InfoLines fast = reportOver(name, source.facesOfFamily(name));
    QCOMPARE(text(fast), text(full));
    const std::string quantity = "Quantity of font subfamilys - " + std::to_string(files);
    const bool listsFiles = full.size() > 2 && full[2].text == quantity;
    QVERIFY2(files == 0 ? full[0].text.find("is not available") != std::string::npos : listsFiles,
             qPrintable(text(full).join(u'\n')));
}

void TestFamilyReport::bytesThatAreNoText()
{
    // A Selected list line is kept as the bytes read. Bytes that are no
    // UTF-8 ask fontconfig for a name no face has; for fontconfig a NUL ends
    // the name, so the Quill Sans files are read, and the report's own rule
    // finds none of them.
    FontconfigSource source(TestEnv::fixtureConfig());
    const std::pair<std::string, std::size_t> cases[] = {
        {"Quill\xff Sans", 0}, {"\xc3", 0}, {std::string("Quill Sans\0x", 12), 3}};
    for (const auto &[name, candidates] : cases) {
        QCOMPARE(source.facesOfFamily(name).size(), candidates);
        const InfoLines fast = reportOver(name, source.facesOfFamily(name));
        QCOMPARE(text(fast), text(reportOver(name, source.faces())));
        QCOMPARE(fast, InfoReport::familyNotAvailable(name));
    }
}

QTEST_GUILESS_MAIN(TestFamilyReport)
#include "tst_familyreport.moc"
