// What a face is: outlines, figures, embedding, variation axes and OpenType
// layout, read from fonts built in code, and damaged tables of each kind.

#include "fontinfo/FaceFacts.h"
#include "fontinfo/FactsReport.h"
#include "fontinfo/FontFileIndex.h"

#include "MemoryFiles.h"
#include "OpenTypeTables.h"
#include "SfntBuilder.h"

#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Builds fonts in memory, reads them into FaceFacts and checks either the fields or the text that
// FactText, FactsReport and InfoReport make of them. Tests of a single face go through this
// function, where face picks a font within a collection and stays 0 for a plain file. Tests of a
// whole family go through a FontFileIndex and an opener that serves bytes from memory, so no font
// file on disk is needed. The variable font built below is the common base: the damage cases spoil
// one of its tables at a time and expect all the others to read as before.
FaceFacts factsOf(const FontBytes &bytes, std::uint32_t face = 0)
{
    MemorySource source(bytes);
    return ReadFaceFacts(source, face);
}

// A variable font with two axes (one hidden), three instances (one whose
// name the font lacks), and GSUB and GPOS with named stylistic sets.
SfntBuilder variableFont()
{
    SfntBuilder font = SfntBuilder::withFamily("Flex");
    // Name IDs 256 to 261 have records. The tables below also use 299 and 300, which have none, to
    // reach the paths for a missing name.
    font.addName(256, "Weight").addName(257, "Optical size").addName(258, "Thin").addName(259, "Black")
        .addName(260, "Single-storey a").addName(261, "Serifed I");
    // An axis gives its tag, minimum, default, maximum, name ID and flags; flag 1 on opsz marks it
    // hidden. An instance gives a name ID and one coordinate per axis.
    font.setRawTable("fvar", fvarTable({{"wght", 100, 400, 900, 256, 0}, {"opsz", 8, 12.5, 144, 257, 1}},
                                       {{258, {100, 12}}, {259, {900, 12}}, {300, {400, 12}}}));
    // Scripts and features are deliberately out of order and liga comes twice, so a reader that
    // just copied the lists would fail the sorted, duplicate-free expectations.
    font.setRawTable("GSUB", layoutTable({"latn", "DFLT", "cyrl"},
                                         {{"liga"}, {"ss01", 260}, {"cv01", 261}, {"ss02", 299}, {"liga", 0, 2}, {"calt"}})
                                 .bytes);
    font.setRawTable("GPOS", layoutTable({"latn"}, {{"kern"}, {"mark"}}).bytes);
    // 0x0104 joins 0x0004, preview and print, with 0x0100, no subsetting. The revision is 16.16
    // fixed point: 0x0001C000 is 1 + 0xC000/0x10000 = 1.75.
    font.setFsType(0x0104).setVendor("ABCD").setFontRevision(0x0001C000);
    return font;
}

} // namespace

class TestFaceFacts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainFont();
    void variableFontFacts();
    void format_data();
    void format();
    void embedding_data();
    void embedding();
    void fixedValues_data();
    void fixedValues();
    void damagedTables_data();
    void damagedTables();
    void vendorBytes();
    void sectionOfVariableFont();
    void familySections();
    void eachFilesPartNamesTheFile();
    void sizeOfAnUnpackedWebFont_data();
    void sizeOfAnUnpackedWebFont();
    void hostileCountsAreListedWithinLimits();
};

void TestFaceFacts::plainFont()
{
    const FontBytes bytes = SfntBuilder::withFamily("Plain").setCharacters("abc").build();
    const FaceFacts facts = factsOf(bytes);
    QVERIFY(facts.hasTables);
    QCOMPARE(facts.outlines, Outlines::TrueType);
    QVERIFY(!facts.collection);
    QVERIFY(!facts.variable());
    QCOMPARE(facts.fileSize, quint64(bytes.size()));
    QCOMPARE(facts.head, TableState::Read);
    QCOMPARE(facts.unitsPerEm, 1000);
    // 1.0 in 16.16 fixed point; the fact keeps the raw value and leaves the formatting to
    // FactText.
    QCOMPARE(facts.fontRevision, 0x00010000);
    QCOMPARE(facts.maxp, TableState::Read);
    QCOMPARE(facts.glyphCount, 4); // .notdef and three letters
    QCOMPARE(facts.os2, TableState::Read);
    QCOMPARE(qs(facts.vendorId), QStringLiteral("QLMR"));
    QCOMPARE(facts.fsType, 0);
    // A table the font does not have is Absent, which is kept apart from Damaged: only the latter
    // is reported as unreadable.
    QCOMPARE(facts.variations.state, TableState::Absent);
    QCOMPARE(facts.gsub.state, TableState::Absent);
    QCOMPARE(facts.gpos.state, TableState::Absent);
}

void TestFaceFacts::variableFontFacts()
{
    const FaceFacts facts = factsOf(variableFont().build());
    QVERIFY(facts.variable());
    QCOMPARE(facts.variations.state, TableState::Read);
    // Axis values stay in 16.16 fixed point. The default 12.5 is written 25 << 15, half of 25 <<
    // 16, because an integer shift cannot start from 12.5.
    const std::vector<VariationAxis> axes{{"wght", 256, "Weight", 100 << 16, 400 << 16, 900 << 16, false},
                                          {"opsz", 257, "Optical size", 8 << 16, 25 << 15, 144 << 16, true}};
    QCOMPARE(facts.variations.axes, axes);
    // An instance whose name is missing is kept with its ID and an empty name, so that a report
    // can still list it.
    const std::vector<NamedInstance> instances{{258, "Thin"}, {259, "Black"}, {300, ""}};
    QCOMPARE(facts.variations.instances, instances);

    QCOMPARE(facts.gsub.state, TableState::Read);
    // Sorted by byte value, which puts the upper-case DFLT before the lower-case tags.
    QCOMPARE(facts.gsub.scripts, (std::vector<std::string>{"DFLT", "cyrl", "latn"}));
    // Each tag once, in tag order; ss02's name ID has no record.
    const std::vector<LayoutFeature> gsub{
        {"calt", 0, ""}, {"cv01", 261, "Serifed I"}, {"liga", 0, ""}, {"ss01", 260, "Single-storey a"}, {"ss02", 299, ""}};
    QCOMPARE(facts.gsub.features, gsub);
    QCOMPARE(facts.gpos.state, TableState::Read);
    QCOMPARE(facts.gpos.scripts, std::vector<std::string>{"latn"});
    QCOMPARE(facts.gpos.features, (std::vector<LayoutFeature>{{"kern", 0, ""}, {"mark", 0, ""}}));
}

void TestFaceFacts::format_data()
{
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("expected");

    SfntBuilder cff;
    // The glyf and loca tables must go, since they are what makes the builder's font TrueType. The
    // 64 filler bytes are no real CFF data: the presence of the table is enough to name the
    // format. The tag needs its trailing space, as tags are four bytes long.
    cff.omitTable("glyf").omitTable("loca").setRawTable("CFF ", std::string(64, '\1'));
    SfntBuilder cff2;
    // One axis and no named instances are enough for the font to count as variable.
    cff2.omitTable("glyf").omitTable("loca").setRawTable("CFF2", std::string(64, '\1'))
        .setRawTable("fvar", fvarTable({{"wght", 100, 400, 900, 256}}, {}));
    SfntBuilder bitmap;
    bitmap.omitTable("glyf").omitTable("loca").setRawTable("CBDT", std::string(8, '\0'));
    SfntBuilder none;
    none.omitTable("glyf").omitTable("loca");
    // The CFF font sits between two TrueType ones, so an answer taken from the wrong face shows up
    // in the outline kind as well as in the number. Faces count from 0: font 1 is the second.
    const FontBytes collection
        = SfntBuilder::buildCollection({SfntBuilder::withFamily("One"), cff, SfntBuilder::withFamily("Three")});

    // clang-format off
    QTest::newRow("TrueType")          << toQt(SfntBuilder().build()) << 0 << QStringLiteral("TrueType outlines");
    QTest::newRow("CFF")               << toQt(cff.build())           << 0 << QStringLiteral("CFF outlines");
    QTest::newRow("CFF2, variable")    << toQt(cff2.build())          << 0 << QStringLiteral("CFF2 outlines, variable");
    QTest::newRow("bitmap only")       << toQt(bitmap.build())        << 0 << QStringLiteral("Bitmap glyphs only");
    QTest::newRow("no glyph data")     << toQt(none.build())          << 0 << QStringLiteral("No glyph outlines");
    QTest::newRow("collection face 0") << toQt(collection)            << 0 << QStringLiteral("TrueType outlines, font 0 of a collection of 3");
    QTest::newRow("collection face 1") << toQt(collection)            << 1 << QStringLiteral("CFF outlines, font 1 of a collection of 3");
    // clang-format on
}

void TestFaceFacts::format()
{
    QFETCH(QByteArray, font);
    QFETCH(int, face);
    QFETCH(QString, expected);
    QCOMPARE(qs(FactText::format(factsOf(fromQt(font), std::uint32_t(face)))), expected);
}

void TestFaceFacts::embedding_data()
{
    QTest::addColumn<int>("fsType");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("0: installable")          << 0x0000 << QStringLiteral("Installable");
    QTest::newRow("2: restricted")           << 0x0002 << QStringLiteral("Restricted");
    QTest::newRow("4: preview and print")    << 0x0004 << QStringLiteral("Preview and print");
    QTest::newRow("8: editable")             << 0x0008 << QStringLiteral("Editable");
    // Bits 0x0002 and 0x0004 are both set; the less restrictive of the two, preview and print, is
    // the one shown.
    QTest::newRow("6: least restrictive")    << 0x0006 << QStringLiteral("Preview and print");
    // 0x0100 adds the subsetting note to 0x0008, editable. The next row does the same with 0x0200,
    // bitmap only, and 0x0002.
    QTest::newRow("no subsetting")           << 0x0108 << QStringLiteral("Editable, no subsetting");
    QTest::newRow("bitmap only")             << 0x0202 << QStringLiteral("Restricted, bitmap only");
    // Of 0xF3F1 only 0x0300 means anything here. The bits for restricted, preview and editable are
    // clear, so the level is installable, followed by both notes.
    QTest::newRow("both, reserved bits off") << 0xF3F1 << QStringLiteral("Installable, no subsetting, bitmap only");
    // clang-format on
}

void TestFaceFacts::embedding()
{
    QFETCH(int, fsType);
    QFETCH(QString, expected);
    QCOMPARE(qs(FactText::embedding(std::uint16_t(fsType))), expected);
    // And as the file holds it.
    const FaceFacts facts = factsOf(SfntBuilder().setFsType(std::uint16_t(fsType)).build());
    // The fact keeps all 16 bits, reserved ones included; only the text leaves them out.
    QCOMPARE(facts.fsType, fsType);
}

void TestFaceFacts::fixedValues_data()
{
    QTest::addColumn<qint32>("fixed");
    QTest::addColumn<QString>("revision");
    QTest::addColumn<QString>("axisValue");
    // clang-format off
    QTest::newRow("1")             << qint32(0x00010000) << QStringLiteral("1.000")  << QStringLiteral("1");
    QTest::newRow("1.75")          << qint32(0x0001C000) << QStringLiteral("1.750")  << QStringLiteral("1.75");
    // 0x42 is 66, and 66/65536 is about 0.00101, which rounds to 0.001.
    QTest::newRow("2.001 rounds")  << qint32(0x00020042) << QStringLiteral("2.001")  << QStringLiteral("2.001");
    // 33/65536 is about 0.000504, just over half a thousandth, so it rounds up; 26/65536 in the
    // next row is about 0.000397 and rounds down.
    QTest::newRow("0.0005 up")     << qint32(33)         << QStringLiteral("0.001")  << QStringLiteral("0.001");
    // An axis value that rounds to nothing must lose its point and zeros too, leaving a bare 0.
    QTest::newRow("0.0004 down")   << qint32(26)         << QStringLiteral("0.000")  << QStringLiteral("0");
    QTest::newRow("-12.5")         << qint32(-819200)    << QStringLiteral("-12.500") << QStringLiteral("-12.5");
    // INT32_MIN has no positive counterpart in 32 bits, so code that formats the sign first and
    // then the magnitude must widen the value before negating it.
    QTest::newRow("most negative") << qint32(INT32_MIN)  << QStringLiteral("-32768.000") << QStringLiteral("-32768");
    // INT32_MAX is about 32767.99998, so rounding carries into the whole part and gives 32768, one
    // more than a signed 16-bit whole part can hold.
    QTest::newRow("largest")       << qint32(INT32_MAX)  << QStringLiteral("32768.000") << QStringLiteral("32768");
    // clang-format on
}

void TestFaceFacts::fixedValues()
{
    QFETCH(qint32, fixed);
    QFETCH(QString, revision);
    QFETCH(QString, axisValue);
    // A revision always shows three decimals, while an axis value drops trailing zeros: 0x0001C000
    // gives 1.750 here and 1.75 on the next line.
    QCOMPARE(qs(FactText::revision(fixed)), revision);
    QCOMPARE(qs(FactText::axisValue(fixed)), axisValue);
}

void TestFaceFacts::damagedTables_data()
{
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<QString>("table");

    // Starts from a fresh variable font each time and swaps in the one table, so damage never adds
    // up between rows.
    const auto withTable = [](std::string_view tag, std::string bytes) {
        return toQt(variableFont().setRawTable(tag, std::move(bytes)).build());
    };
    // One axis and one instance with one coordinate: a 16-byte header, a 20-byte axis record and
    // an 8-byte instance record, 44 bytes in all. The offsets bent below refer to this layout.
    const std::string fvar = fvarTable({{"wght", 100, 400, 900, 256}}, {{258, {100}}});
    // Comes with the positions of its lists and of its first feature, so the rows below can bend a
    // field without working out where the builder put it.
    const LayoutTable gsub = layoutTable({"latn"}, {{"liga"}, {"ss01", 260}});
    // Takes the bytes by value, so each row bends its own copy and the good table stays as it was.
    // The value overwrites two bytes at the given offset.
    const auto bent = [](std::string bytes, std::size_t at, uint16_t value) {
        putU16(bytes, at, value);
        return bytes;
    };
    // Well past the file: offsets are relative to the font's start.
    const uint32_t farAway = 0x00F00000;

    // Sixteen bytes end just before the units per em, which are stored at offset 18.
    QTest::newRow("head cut short") << withTable("head", std::string(16, '\0')) << QStringLiteral("head");
    QTest::newRow("head past the end") << toQt(variableFont().overrideTableOffset("head", farAway).build()) << QStringLiteral("head");
    // The glyph count takes bytes 4 and 5, so five bytes cut it in half.
    QTest::newRow("maxp cut short") << withTable("maxp", std::string(5, '\0')) << QStringLiteral("maxp");
    // The cut falls inside the vendor ID, at bytes 58 to 61. The fsType at offset 8 would still be
    // there, but the table as a whole must count as damaged.
    QTest::newRow("OS/2 cut short") << withTable("OS/2", std::string(60, '\0')) << QStringLiteral("OS/2");
    QTest::newRow("OS/2 past the end") << toQt(variableFont().overrideTableOffset("OS/2", farAway).build()) << QStringLiteral("OS/2");
    // Thirty bytes hold the header and only part of the axis record, which ends at 36. The next
    // row, at ten bytes, ends within the header itself.
    QTest::newRow("fvar cut short") << withTable("fvar", fvar.substr(0, 30)) << QStringLiteral("fvar");
    QTest::newRow("fvar header only") << withTable("fvar", fvar.substr(0, 10)) << QStringLiteral("fvar");
    // Forty axes of 20 bytes would need 800 bytes after the header, far more than the table has.
    QTest::newRow("fvar axis count too large") << withTable("fvar", bent(fvar, 8, 40)) << QStringLiteral("fvar");
    QTest::newRow("fvar instance count too large") << withTable("fvar", bent(fvar, 12, 0xFFFF)) << QStringLiteral("fvar");
    QTest::newRow("fvar axes past the end") << withTable("fvar", bent(fvar, 4, 0xFFF0)) << QStringLiteral("fvar");
    // Bytes 10 and 11 give the size of an axis record; 12 is less than the 20 bytes that its
    // fields take.
    QTest::newRow("fvar axis record too small") << withTable("fvar", bent(fvar, 10, 12)) << QStringLiteral("fvar");
    // With one axis an instance needs at least 8 bytes: name ID, flags and a four-byte coordinate.
    // A stated size of 6 cannot hold them.
    QTest::newRow("fvar instance record too small") << withTable("fvar", bent(fvar, 14, 6)) << QStringLiteral("fvar");
    QTest::newRow("fvar past the end") << toQt(variableFont().overrideTableOffset("fvar", farAway).build()) << QStringLiteral("fvar");
    // Six bytes keep the version and the script list offset but lose the feature list offset that
    // follows.
    QTest::newRow("GSUB cut short") << withTable("GSUB", gsub.bytes.substr(0, 6)) << QStringLiteral("GSUB");
    QTest::newRow("GSUB lists cut short") << withTable("GSUB", gsub.bytes.substr(0, gsub.firstFeatureAt)) << QStringLiteral("GSUB");
    QTest::newRow("GSUB script count too large")
        << withTable("GSUB", bent(gsub.bytes, gsub.scriptListAt, 5000)) << QStringLiteral("GSUB");
    // A list starts with a two-byte count, and each record is a four-byte tag and a two-byte
    // offset, so the first record's offset is at 6. The feature offset row below uses the same
    // sum.
    QTest::newRow("GSUB script offset past the end")
        << withTable("GSUB", bent(gsub.bytes, gsub.scriptListAt + 6, 0xFFF0)) << QStringLiteral("GSUB");
    QTest::newRow("GSUB feature list past the end") << withTable("GSUB", bent(gsub.bytes, 6, 0xFFF0)) << QStringLiteral("GSUB");
    QTest::newRow("GSUB feature count too large")
        << withTable("GSUB", bent(gsub.bytes, gsub.featureListAt, 0xFFFF)) << QStringLiteral("GSUB");
    QTest::newRow("GSUB feature offset past the end")
        << withTable("GSUB", bent(gsub.bytes, gsub.featureListAt + 6, 0xFFF0)) << QStringLiteral("GSUB");
    // A feature begins with its parameters offset, then its lookup count at 2. With 0x7FFF lookups
    // it would need 65534 bytes of indexes.
    QTest::newRow("GSUB lookup count too large")
        << withTable("GSUB", bent(gsub.bytes, gsub.firstFeatureAt + 2, 0x7FFF)) << QStringLiteral("GSUB");
    // The second feature (ss01) is the first's 6 bytes further on.
    QTest::newRow("GSUB stylistic set name past the end")
        << withTable("GSUB", bent(gsub.bytes, gsub.firstFeatureAt + 6, 0xFFF0)) << QStringLiteral("GSUB");
    // The explicit length is needed because the literal begins with a NUL, at which a plain
    // conversion would stop and give an empty string.
    QTest::newRow("GPOS cut short") << withTable("GPOS", std::string("\0\1\0\0", 4)) << QStringLiteral("GPOS");
    QTest::newRow("GPOS past the end") << toQt(variableFont().overrideTableOffset("GPOS", farAway).build()) << QStringLiteral("GPOS");
}

void TestFaceFacts::damagedTables()
{
    QFETCH(QByteArray, font);
    QFETCH(QString, table);
    const FaceFacts facts = factsOf(fromQt(font));

    // Keyed by the tag that each data row names, so a single loop can check the damaged table and
    // its five neighbours.
    const std::map<QString, TableState> states{{QStringLiteral("head"), facts.head},
                                               {QStringLiteral("maxp"), facts.maxp},
                                               {QStringLiteral("OS/2"), facts.os2},
                                               {QStringLiteral("fvar"), facts.variations.state},
                                               {QStringLiteral("GSUB"), facts.gsub.state},
                                               {QStringLiteral("GPOS"), facts.gpos.state}};
    // The damaged table gives no figures; every other table still reads.
    for (const auto &[name, state] : states)
        QCOMPARE(state, name == table ? TableState::Damaged : TableState::Read);
    // Nothing read before the fault may be kept: with a bad instance count the axis itself is
    // sound, yet the axis list must be empty too.
    if (table == QLatin1String("fvar"))
        QVERIFY(facts.variations.axes.empty() && facts.variations.instances.empty());
    if (table == QLatin1String("GSUB"))
        QVERIFY(facts.gsub.scripts.empty() && facts.gsub.features.empty());
    if (table == QLatin1String("maxp"))
        QCOMPARE(facts.glyphCount, 0);

    const FontFileEntry entry{"/fonts/damaged.ttf", "damaged.ttf", 0, false, "Flex", "Regular", "Flex", 0, {}};
    const QStringList lines = render(FactsReport::forFace(entry, facts));
    // The reader of the report must also learn which table failed, and not just miss its figures.
    const QString line = QStringLiteral("P|The %1 table could not be read.").arg(table);
    QVERIFY2(lines.contains(line), qPrintable(lines.join(u'\n')));
}

void TestFaceFacts::vendorBytes()
{
    // Trailing spaces and NULs are padding; other bytes outside ASCII show as "?".
    QCOMPARE(qs(factsOf(SfntBuilder().setVendor("AB").build()).vendorId), QStringLiteral("AB"));
    QCOMPARE(qs(factsOf(SfntBuilder().setVendor(std::string("A\0\0\0", 4)).build()).vendorId), QStringLiteral("A"));
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // B and D would become part of the escapes. Four bytes give four characters, one "?" for each
    // byte that cannot be shown.
    QCOMPARE(qs(factsOf(SfntBuilder().setVendor("\x01" "B\xC3" "D").build()).vendorId), QStringLiteral("?B?D"));
    QCOMPARE(qs(factsOf(SfntBuilder().setVendor("    ").build()).vendorId), QString());
}

void TestFaceFacts::sectionOfVariableFont()
{
    const FontBytes bytes = variableFont().build();
    // The size in the entry is 0, so the byte count expected below can only come from the facts
    // that were read.
    const FontFileEntry entry{"/fonts/flex.ttf", "flex.ttf", 0, false, "Flex", "Regular", "Flex", 0, {}};
    // The whole report, in order: any change to a heading, a blank line or the order of sections
    // must be made here too. A feature whose name is missing, ss02, shows just its tag, while the
    // unnamed instance is listed by its name ID.
    const QStringList expected = lines({
        "P|", "P|", "N|Font file - flex.ttf", "P|",
        "B|Path", "P|/fonts/flex.ttf", "P|",
        "B|Format", "P|TrueType outlines, variable", "P|",
        "B|Size", "P|" + std::to_string(bytes.size()) + " bytes", "P|",
        "B|Glyphs", "P|96", "P|",
        "B|Units per em", "P|1000", "P|",
        "B|Font revision", "P|1.750", "P|",
        "B|Vendor ID", "P|ABCD", "P|",
        "B|Embedding", "P|Preview and print, no subsetting (fsType 0x0104)", "P|",
        "B|Variation axes", "P|wght \"Weight\": 100 to 900, default 400",
        "P|opsz \"Optical size\": 8 to 144, default 12.5, hidden", "P|",
        "B|Named instances", "P|Thin", "P|Black", "P|Unnamed (name ID 300)", "P|",
        "B|OpenType layout (GSUB)", "P|Scripts: DFLT, cyrl, latn",
        "P|Features: calt, cv01 \"Serifed I\", liga, ss01 \"Single-storey a\", ss02", "P|",
        "B|OpenType layout (GPOS)", "P|Scripts: latn", "P|Features: kern, mark", "P|",
    });
    QCOMPARE(render(FactsReport::forFace(entry, factsOf(bytes))), expected);
}

void TestFaceFacts::familySections()
{
    // Two faces of a collection and a file that cannot be opened, in index
    // order, each section followed by the caller's extra lines.
    MemoryFiles files;
    files.add("/fonts/coll.ttc", SfntBuilder::buildCollection({SfntBuilder::withFamily("Coll"),
                                                                SfntBuilder::withFamily("Coll", "Bold")}));
    // The file gone.ttf is in the index but was not added to the files, so opening it fails. The
    // entry of another family must not appear in the report.
    const FontFileIndex index({
        {"/fonts/coll.ttc", "coll.ttc", 0, true, "Coll", "Regular", "Coll", 100, {}},
        {"/fonts/coll.ttc", "coll.ttc", 1, true, "Coll", "Bold", "Coll Bold", 100, {}},
        {"/fonts/gone.ttf", "gone.ttf", 0, false, "Coll", "Italic", "Coll Italic", 100, {}},
        {"/fonts/other.ttf", "other.ttf", 0, false, "Other", "Regular", "Other", 100, {}},
    });
    const auto extras = [](const FontFileEntry &entry) {
        return InfoLines{{"extra for " + InfoReport::fileLabel(entry), InfoStyle::Plain}};
    };
    const QStringList out = render(FactsReport::forFamily("Coll", index, files.opener(), extras));
    QStringList headings;
    // Keeps just headings, extra lines and read errors, in report order. This checks that extras
    // close each section, also that of the file which could not be opened, without repeating the
    // figures.
    for (const QString &line : out) {
        if (line.startsWith(u'N') || line.startsWith(QLatin1String("P|extra")) || line.startsWith(QLatin1String("P|The file")))
            headings << line;
    }
    QCOMPARE(headings, lines({"N|Font file - coll.ttc (font 0)", "P|extra for coll.ttc (font 0)",
                              "N|Font file - coll.ttc (font 1)", "P|extra for coll.ttc (font 1)",
                              "N|Font file - gone.ttf", "P|The file could not be read: No such file or directory",
                              "P|extra for gone.ttf"}));
    QVERIFY(out.contains(QStringLiteral("P|TrueType outlines, font 1 of a collection of 2")));
    QVERIFY(FactsReport::forFamily("Missing", index, files.opener(), extras).empty());
    // An empty family name must match nothing, rather than every entry.
    QVERIFY(FactsReport::forFamily("", index, files.opener(), extras).empty());
}

void TestFaceFacts::eachFilesPartNamesTheFile()
{
    // A view tells which file a line is about by the lines that name one:
    // the heading of each file's block of names and of its section, in index
    // order, whatever their styles or texts; a face of a collection and a
    // file that cannot be read each have theirs.
    MemoryFiles files;
    files.add("/fonts/coll.ttc", SfntBuilder::buildCollection({SfntBuilder::withFamily("Coll"),
                                                                SfntBuilder::withFamily("Coll", "Bold")}));
    // A path outside ASCII must come back from the report as the same UTF-8 bytes.
    files.add("/fonts/курсив.ttf", SfntBuilder::withFamily("Coll", "Italic").build());
    const FontFileIndex index({
        {"/fonts/coll.ttc", "coll.ttc", 0, true, "Coll", "Regular", "Coll", 100, {}},
        {"/fonts/coll.ttc", "coll.ttc", 1, true, "Coll", "Bold", "Coll Bold", 100, {}},
        {"/fonts/gone.ttf", "gone.ttf", 0, false, "Coll", "Light", "Coll Light", 100, {}},
        {"/fonts/курсив.ttf", "курсив.ttf", 0, false, "Coll", "Italic", "Coll Italic", 100, {}},
    });
    InfoLines report = InfoReport::forFamily("Coll", index, files.opener());
    const InfoLines sections = FactsReport::forFamily("Coll", index, files.opener());
    // The blocks of names come first and the sections after them, so each of the four faces is
    // named twice in the joined report.
    report.insert(report.end(), sections.begin(), sections.end());
    // Picks out lines by their file field alone. The parameter hides the lines helper inside the
    // lambda; the comparison below uses the helper again.
    const auto named = [](const InfoLines &lines) {
        QStringList out;
        for (const InfoLine &line : lines) {
            if (!line.file.empty())
                out << qs(line.text) + u'|' + qs(line.file);
        }
        return out;
    };
    // The file that is not there still gets its Light heading, with the style known from the index
    // entry.
    QCOMPARE(named(report), lines({"Font Subfamily - Regular|/fonts/coll.ttc", "Font Subfamily - Bold|/fonts/coll.ttc",
                                   "Font Subfamily - Light|/fonts/gone.ttf", "Font Subfamily - Italic|/fonts/курсив.ttf",
                                   "Font file - coll.ttc (font 0)|/fonts/coll.ttc",
                                   "Font file - coll.ttc (font 1)|/fonts/coll.ttc",
                                   "Font file - gone.ttf|/fonts/gone.ttf", "Font file - курсив.ttf|/fonts/курсив.ttf"}));
    QCOMPARE(named(InfoReport::forFamily("Missing", index, files.opener())), QStringList());
}

void TestFaceFacts::sizeOfAnUnpackedWebFont_data()
{
    QTest::addColumn<bool>("unpacked");
    QTest::newRow("a font file") << false;
    QTest::newRow("a web font's tables, unpacked") << true;
}

void TestFaceFacts::sizeOfAnUnpackedWebFont()
{
    // A web font is read from its tables unpacked, which take another size
    // than the file: the size read is not given as the file's.
    QFETCH(bool, unpacked);
    const FontBytes bytes = SfntBuilder::withFamily("Web").build();
    // The entry gives 120 bytes as the file's size, a figure unlike the size of the built tables,
    // so the test can tell which of the two is printed.
    const FontFileIndex index({{"/fonts/web.woff2", "web.woff2", 0, false, "Web", "Regular", "Web", 120, {}}});
    // Serves the same bytes for any path. The third field tells the report whether they were
    // unpacked, and this is all that differs between the two rows.
    const SourceOpener open = [&](const std::string &) {
        return OpenResult{std::make_unique<MemorySource>(std::span<const std::byte>(bytes)), {}, unpacked};
    };
    const QStringList out = render(FactsReport::forFamily("Web", index, open));
    const qsizetype at = out.indexOf(QStringLiteral("B|Size"));
    // Guards the next line, which reads the entry after the heading.
    QVERIFY(at >= 0 && at + 1 < out.size());
    QCOMPARE(out[at + 1], unpacked ? QStringLiteral("P|120 bytes in the file, %1 bytes unpacked").arg(bytes.size())
                                   : QStringLiteral("P|%1 bytes").arg(bytes.size()));
}

void TestFaceFacts::hostileCountsAreListedWithinLimits()
{
    // Thousands of axes and instances that all fit: read whole, listed up to the limit.
    std::vector<FvarAxis> axes(600, FvarAxis{"wght", 1, 2, 3, 256});
    std::vector<FvarInstance> instances(3000, FvarInstance{258, {}});
    const FaceFacts facts = factsOf(variableFont().setRawTable("fvar", fvarTable(axes, instances)).build());
    // The limit belongs to the report: reading keeps all 600 axes and 3000 instances.
    QCOMPARE(facts.variations.axes.size(), 600u);
    QCOMPARE(facts.variations.instances.size(), 3000u);
    const FontFileEntry entry{"/fonts/many.ttf", "many.ttf", 0, false, "Flex", "Regular", "Flex", 0, {}};
    FactsReport::Limits limits;
    limits.maxItems = 10;
    const QStringList out = render(FactsReport::forFace(entry, facts, limits));
    // The limit applies to each list on its own: 600 - 10 leaves 590 axes and 3000 - 10 leaves
    // 2990 instances.
    QVERIFY(out.contains(QStringLiteral("P|and 590 more")));
    QVERIFY(out.contains(QStringLiteral("P|and 2990 more")));
    // Bounds the report as a whole, so that a list not covered by the limit would be noticed.
    QVERIFY(out.size() < 80);
}

// Nothing is drawn here, so the tests run without a QGuiApplication or a display.
QTEST_GUILESS_MAIN(TestFaceFacts)
#include "tst_facefacts.moc"
