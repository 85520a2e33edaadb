// The name-table reader over fonts built in code: where the table is found,
// which records each profile takes, how strings are decoded, and what a
// truncated or hostile file yields.

#include "base/RandomAccessSource.h"
#include "fontinfo/NameTable.h"
#include "fontinfo/SfntLayout.h"

#include "MemoryFiles.h"
#include "SfntBuilder.h"

#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// A record under (platform, encoding, language) holding text as UTF-16BE.
NameRecord record(uint16_t platform, uint16_t encoding, uint16_t language, uint16_t nameId, std::string_view text)
{
    return {platform, encoding, language, nameId, SfntBuilder::utf16be(text)};
}

// Builds an English Windows record from bytes taken as they are, so a test can give a string an
// odd length, no length at all or a byte that ends no unit, none of which utf16be can produce from
// text.
NameRecord rawEnglish(uint16_t nameId, std::string bytes)
{
    return {3, 1, 0x0409, nameId, std::move(bytes)};
}

// Each item carries its own length, so a text with a zero byte inside arrives whole. The row for
// length 7 needs this, since its expected text ends in a zero character.
QStringList strings(std::initializer_list<std::string_view> texts)
{
    QStringList list;
    for (const std::string_view text : texts)
        list << qs(text);
    return list;
}

// One line per report entry: "id label: text".
QStringList describe(const ReportNames &names)
{
    // Lines follow the order of the entries and nothing is sorted, so comparing against a list
    // also checks the order in which the reader reports records.
    QStringList lines;
    for (const NameEntry &entry : names.entries) {
        lines << QString::number(entry.nameId) + u' ' + qs(entry.label) + QStringLiteral(": ") + qs(entry.text);
    }
    return lines;
}

// Takes int because values such as 0xDE in braces would be a narrowing error for a signed char.
// The cast keeps the low eight bits.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values)
        bytes.append(char(v));
    return bytes;
}

// The font cut so that its last `cut` bytes (after the name table's
// padding) are gone; the name table is the last table in the file.
FontBytes cutNameTableEnd(SfntBuilder font, std::size_t cut)
{
    // The builder was passed by value, so the caller's own font keeps its table order.
    font.setNameTableLast(true);
    FontBytes bytes = font.build();
    const std::size_t nameSize = font.nameTable().size();
    // Tables are padded to four bytes, and the outer % 4 turns a padding of 4 into 0. A table of
    // 10 bytes has 2 bytes of padding, so a cut of 4 removes 6 bytes in all; one of 12 bytes has
    // none and loses just the 4.
    bytes.resize(bytes.size() - (4 - nameSize % 4) % 4 - cut);
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test itself: it fills the rows for the test of the same name, which then runs once for
// each row.
class TestNameTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutsReadGoldenBytes();
    void decode_data();
    void decode();
    void readFont_data();
    void readFont();
    void collectionFaces();
    void namesById();
    void hostileTableIsBounded();
};

void TestNameTable::layoutsReadGoldenBytes()
{
    // A name record as the OpenType tables lay it out, and a cut one.
    const QByteArray golden = bytesOf({0x00, 0x03, 0x00, 0x01, 0x04, 0x09, 0x00, 0x04, 0x00, 0x1A, 0x01, 0x2C});
    const FontBytes bytes = fromQt(golden);
    sfnt::NameRecord r;
    // readLayout returns how many of the layout's bytes lay inside the data, so a whole record
    // gives 12. The fields are big-endian: 00 1A is 26 and 01 2C is 300.
    QCOMPARE(sfnt::readLayout(ByteReader(bytes), 0, r), std::size_t(12));
    QCOMPARE(r.platformId.value(), 3);
    QCOMPARE(r.encodingId.value(), 1);
    QCOMPARE(r.languageId.value(), 0x0409);
    QCOMPARE(r.nameId.value(), 4);
    QCOMPARE(r.length.value(), 26);
    QCOMPARE(r.stringOffset.value(), 300);
    // From byte 7 only 04 00 1A 01 2C are left, hence 5. The platform takes the first two, 04 00,
    // while the length sits at bytes 8 and 9 of the record, wholly past the end, and reads as 0.
    QCOMPARE(sfnt::readLayout(ByteReader(bytes), 7, r), std::size_t(5));
    QCOMPARE(r.platformId.value(), 0x0400); // 0x04 inside, the byte past the end reads as 0
    QCOMPARE(r.length.value(), 0);

    // The checksum and offset have their top bit set, so they come back right only if the four
    // bytes are joined as an unsigned value.
    const FontBytes table = fromQt(bytesOf({'n', 'a', 'm', 'e', 0xDE, 0xAD, 0xBE, 0xEF, 0xFF, 0xFF, 0xFF, 0xF0, 0, 0, 1, 0}));
    sfnt::TableRecord t;
    QCOMPARE(sfnt::readLayout(ByteReader(table), 0, t), std::size_t(16));
    QVERIFY(t.tableTag.is("name"));
    QCOMPARE(t.checksum.value(), 0xDEADBEEFu);
    QCOMPARE(t.offset.value(), 0xFFFFFFF0u);
    QCOMPARE(t.length.value(), 256u);
}

void TestNameTable::decode_data()
{
    // The length is what the record claims and the bytes are what the file really holds; the two
    // differ in several rows. When the bytes run out first, the text ends with them and the
    // missing units add nothing.
    QTest::addColumn<QByteArray>("bytes");  // the part of the string inside the file
    QTest::addColumn<uint>("length");       // the record's length
    QTest::addColumn<QByteArray>("utf8");

    const QByteArray abcd = bytesOf({0, 'A', 0, 'B', 0, 'C', 0, 'D'});
    // clang-format off
    QTest::newRow("length 0")                 << abcd << 0u << QByteArray();
    // An odd length is halved and the half goes to the nearest even count: 1 gives 0 units, 3
    // gives 2, 5 gives 2 and 7 gives 4.
    QTest::newRow("length 1: no unit")        << abcd << 1u << QByteArray();
    QTest::newRow("length 2")                 << abcd << 2u << QByteArray("A");
    // The second unit has just its high byte, 01. The low byte counts as 0, which makes U+0100, or
    // C4 80 in UTF-8.
    QTest::newRow("length 3: 2 units, pad 0") << bytesOf({0, 'A', 0x01}) << 3u << QByteArray("A\xC4\x80");
    // Rounding up to 3 units here would add a zero character after "AB".
    QTest::newRow("length 5: 2 units")        << bytesOf({0, 'A', 0, 'B', 0}) << 5u << QByteArray("AB");
    QTest::newRow("length 7: 4 units")        << bytesOf({0, 'A', 0, 'B', 0, 'C', 0x20}) << 7u << QByteArray("ABC\xE2\x80\x80");
    QTest::newRow("cut by the file's end")    << bytesOf({0, 'A', 0, 'B'}) << 8u << QByteArray("AB");
    // The file ends after the high byte 03, so the last unit becomes U+0300 although the record
    // claims 8 bytes.
    QTest::newRow("cut inside a unit")        << bytesOf({0, 'A', 0x03}) << 8u << QByteArray("A\xCC\x80");
    // D83D and DE00 join to the one character U+1F600, which takes four bytes in UTF-8.
    QTest::newRow("surrogate pair")           << bytesOf({0xD8, 0x3D, 0xDE, 0x00}) << 4u << QByteArray("\xF0\x9F\x98\x80");
    // A surrogate without its partner becomes one question mark, and the unit after it is still
    // decoded on its own.
    QTest::newRow("unpaired high surrogate")  << bytesOf({0xD8, 0x3D, 0, 'x'}) << 4u << QByteArray("?x");
    QTest::newRow("unpaired low surrogate")   << bytesOf({0xDE, 0x00, 0, 'x'}) << 4u << QByteArray("?x");
    QTest::newRow("high surrogate at the end")<< bytesOf({0, 'x', 0xD8, 0x3D}) << 4u << QByteArray("x?");
    // The explicit size 3 is needed, because without it the QByteArray would stop at the zero
    // byte.
    QTest::newRow("zero unit stays")          << bytesOf({0, 'a', 0, 0, 0, 'b'}) << 6u << QByteArray("a\0b", 3);
    QTest::newRow("Latin-1 and BMP")          << bytesOf({0, 0xC9, 0x20, 0xAC}) << 4u << QByteArray("\xC3\x89\xE2\x82\xAC");
    // clang-format on
}

void TestNameTable::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, length);
    QFETCH(QByteArray, utf8);
    const FontBytes data = fromQt(bytes);
    const std::string text = DecodeNameString(data, length);
    // Built from pointer and size so that zero characters inside the text take part in the
    // comparison.
    QCOMPARE(QByteArray(text.data(), qsizetype(text.size())), utf8);
}

void TestNameTable::readFont_data()
{
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<QStringList>("index");  // family, subfamily, full name
    QTest::addColumn<QStringList>("report"); // "id label: text"

    // One empty string for each of the three index columns: an absent name is an empty text, not a
    // missing column.
    const QStringList none = strings({"", "", ""});
    // Kept const and copied by the rows that damage it, so no row sees what another changed.
    const SfntBuilder plain = SfntBuilder::withFamily("Quill Sans", "Bold");
    const QStringList plainReport = strings({"4 Full font name: Quill Sans Bold", "6 Postscript name: QuillSans-Bold"});

    QTest::newRow("name table last in the directory")
        << toQt(SfntBuilder(plain).setNameTableLast(true).build())
        << strings({"Quill Sans", "Bold", "Quill Sans Bold"}) << plainReport;

    // Includes IDs 4 and 0, which the report would show under platform 3, so an empty report
    // proves that the platform alone rules them out.
    SfntBuilder otherPlatforms;
    otherPlatforms.addRawName(record(0, 3, 0, 1, "Unicode Family")).addRawName(record(1, 0, 0, 1, "Mac Family"))
        .addRawName(record(0, 3, 0, 4, "Unicode Full")).addRawName(record(1, 0, 0, 0, "Mac Copyright"));
    QTest::newRow("names only under platforms 0 and 1") << toQt(otherPlatforms.build()) << none << QStringList();

    SfntBuilder british;
    british.addRawName(record(3, 1, 0x0809, 1, "British")).addRawName(record(3, 1, 0x0809, 0, "(c) British"));
    QTest::newRow("only language 0x0809") << toQt(british.build()) << none << QStringList();

    SfntBuilder symbol = SfntBuilder::withFamily("Quill Symbols");
    symbol.setSymbolCmap(true).addName(0, "Symbol copyright");
    QTest::newRow("symbol font, encoding 0")
        << toQt(symbol.build()) << strings({"Quill Symbols", "Regular", "Quill Symbols"})
        << strings({"4 Full font name: Quill Symbols", "6 Postscript name: QuillSymbols-Regular",
                       "0 Copyright: Symbol copyright"});

    // The two full names differ in encoding, 0 and then 1, and both are accepted. The report lists
    // both, while the index has one field and lets the later record overwrite it. No ID 2 is
    // given, so the subfamily stays empty.
    SfntBuilder twoFull;
    twoFull.addRawName(record(3, 0, 0x0409, 4, "First Full")).addRawName(record(3, 1, 0x0409, 1, "Fam"))
        .addRawName(record(3, 1, 0x0409, 4, "Second Full"));
    QTest::newRow("two ID-4 records: the index keeps the last")
        << toQt(twoFull.build()) << strings({"Fam", "", "Second Full"})
        << strings({"4 Full font name: First Full", "4 Full font name: Second Full"});

    // The explicit sizes are needed because these strings begin with a zero byte. Five bytes give
    // 2 units, "AB"; seven give 4, of which the last is a zero character, so the expected line is
    // 15 characters long. The family record is empty and leaves the index empty.
    SfntBuilder lengths;
    lengths.addRawName(rawEnglish(1, "")).addRawName(rawEnglish(0, std::string("\0A\0B\0", 5)))
        .addRawName(rawEnglish(5, std::string("\0V\0e\0r\0", 7))).addRawName(rawEnglish(3, "\x4E\x2D"));
    QTest::newRow("lengths 0, 5 and 7")
        << toQt(lengths.build()) << none
        << strings({"0 Copyright: AB", std::string_view("5 Version: Ver\0", 15), "3 Unique font identifier: \u4E2D"});

    SfntBuilder unlabelled = SfntBuilder::withFamily("Ids");
    unlabelled.addName(18, "Compatible").addName(21, "WWS").addName(256, "Instance").addName(13, "License")
        .addName(19, "Sample").addName(20, "CID");
    QTest::newRow("IDs 1, 2, 18 and above 20 are not reported")
        << toQt(unlabelled.build()) << strings({"Ids", "Regular", "Ids"})
        << strings({"4 Full font name: Ids", "6 Postscript name: Ids-Regular", "13 License description: License",
                       "19 Sample text: Sample", "20 PostScript CID findfont name: CID"});

    QTest::newRow("version 1 table")
        << toQt(SfntBuilder(plain).setNameTableVersion(1).build())
        << strings({"Quill Sans", "Bold", "Quill Sans Bold"}) << plainReport;

    SfntBuilder truncated = SfntBuilder::withFamily("Trunc");
    truncated.addName(0, "Copyright text");
    QTest::newRow("truncated file: the string's part inside")
        << toQt(cutNameTableEnd(truncated, 4)) << strings({"Trunc", "Regular", "Trunc"})
        << strings({"4 Full font name: Trunc", "6 Postscript name: Trunc-Regular", "0 Copyright: Copyright te"});

    SfntBuilder cutRecords;
    cutRecords.addName(1, "Cut").addRawName(rawEnglish(4, ""));
    // The table is last in the file and padded to four bytes, so its rounded size counted back
    // from the end gives its start.
    FontBytes records = cutRecords.setNameTableLast(true).build();
    // Leave the header, record 0, and 8 bytes of record 1 (ID inside, length and offset not).
    const std::size_t nameAt = records.size() - ((cutRecords.nameTable().size() + 3) / 4 * 4);
    // The header takes 6 bytes and a record 12; the 8 bytes left of record 1 are its platform,
    // encoding, language and ID. Its length then reads as 0, so it is reported with an empty text.
    // Record 0 is whole, but its string is gone, so the family is empty.
    records.resize(nameAt + 6 + 12 + 8);
    QTest::newRow("record cut by the end of the file")
        << toQt(records) << strings({"", "", ""}) << strings({"4 Full font name: "});

    QTest::newRow("numTables = 0") << toQt(SfntBuilder(plain).overrideNumTables(0).build()) << none << QStringList();
    QTest::newRow("name offset past the end")
        << toQt(SfntBuilder(plain).overrideTableOffset("name", 0x00100000).build()) << none << QStringList();
    // Adding the 6-byte header to 0xFFFFFFFA gives exactly 2^32, which wraps to 0 in 32-bit
    // arithmetic and would pass for a place inside the file.
    QTest::newRow("name offset near 2^32")
        << toQt(SfntBuilder(plain).overrideTableOffset("name", 0xFFFFFFFA).build()) << none << QStringList();
    QTest::newRow("no name table") << toQt(SfntBuilder(plain).omitTable("name").build()) << none << QStringList();
    QTest::newRow("empty file") << QByteArray() << none << QStringList();
    QTest::newRow("not a font") << QByteArray("<?xml version=\"1.0\"?>\n<fontconfig/>\n") << none << QStringList();
}

void TestNameTable::readFont()
{
    QFETCH(QByteArray, font);
    QFETCH(QStringList, index);
    QFETCH(QStringList, report);
    const FontBytes bytes = fromQt(font);
    MemorySource source(bytes);
    // Both profiles read the same source one after the other, so the first read must leave nothing
    // behind that changes the second.
    const IndexNames names = ReadIndexNames(source);
    QCOMPARE(strings({names.family, names.subfamily, names.fullName}), index);
    const ReportNames read = ReadReportNames(source);
    QCOMPARE(describe(read), report);
    // The flag tells of the reader's own limits, not of a short file: it stays false even in the
    // rows whose font is cut.
    QVERIFY(!read.truncated);
}

void TestNameTable::collectionFaces()
{
    const FontBytes ttc = SfntBuilder::buildCollection(
        {SfntBuilder::withFamily("Coll One"), SfntBuilder::withFamily("Coll Two", "Bold")}, 2);
    MemorySource source(ttc);
    // The extra parentheses keep the preprocessor from splitting the braces at their commas into
    // more macro arguments.
    QCOMPARE(ReadIndexNames(source, 0), (IndexNames{"Coll One", "Regular", "Coll One"}));
    QCOMPARE(ReadIndexNames(source, 1), (IndexNames{"Coll Two", "Bold", "Coll Two Bold"}));
    // A face number past the last one yields empty names rather than those of another face.
    QCOMPARE(ReadIndexNames(source, 2), IndexNames{});
    QCOMPARE(describe(ReadReportNames(source, 1)),
             (strings({"4 Full font name: Coll Two Bold", "6 Postscript name: CollTwo-Bold"})));
    // A single font has only font 0.
    const FontBytes ttf = SfntBuilder::withFamily("Single").build();
    MemorySource single(ttf);
    QVERIFY(LocateNameTable(single, 0).has_value());
    QVERIFY(!LocateNameTable(single, 1).has_value());
}

void TestNameTable::namesById()
{
    // Names that fvar and stylistic sets refer to: the first English
    // Windows record of each ID, whatever its encoding; other platforms and
    // languages, and IDs not asked for, are passed over.
    SfntBuilder font = SfntBuilder::withFamily("Flex");
    // The Macintosh and German records for 256 are added ahead of the English one and must not
    // take its place. Of the two English ones "Weight" wins, being first, whereas the index
    // profile keeps the last. The record for 257 has encoding 10.
    font.addRawName(record(1, 0, 0, 256, "Mac weight"))
        .addRawName(record(3, 1, 0x0407, 256, "Gewicht"))
        .addName(256, "Weight").addName(256, "Second weight")
        .addRawName(record(3, 10, 0x0409, 257, "Width"))
        .addName(258, "Not asked for");
    const FontBytes bytes = font.build();
    MemorySource source(bytes);
    SourceWindow window(source);
    // Out of order, with 256 twice and 259 that the font lacks. The result holds each found ID
    // once and has no entry at all for 259.
    const std::uint16_t ids[] = {257, 256, 259, 256};
    const std::map<std::uint16_t, std::string> expected{{256, "Weight"}, {257, "Width"}};
    QCOMPARE(ReadNamesById(window, 0, ids), expected);
    QVERIFY(ReadNamesById(window, 0, {}).empty());
    QVERIFY(ReadNamesById(window, 1, ids).empty()); // no such face
}

void TestNameTable::hostileTableIsBounded()
{
    // 65,535 English records all pointing at one 65,534-byte string (the
    // records themselves): decoded in full, about two billion characters.
    std::string table;
    // Appends one big-endian 16-bit value, the byte order of every field in the table.
    auto u16 = [&](uint16_t v) { table.push_back(char(v >> 8)); table.push_back(char(v & 0xFF)); };
    const uint16_t count = 65535;
    // Version 0, the record count, and a string area that starts at byte 6, where the records
    // start too, so the strings need no bytes of their own.
    u16(0); u16(count); u16(6);
    for (int k = 0; k < count; ++k) {
        // Even records carry ID 0, which feeds the report, and odd ones ID 1, which feeds the
        // index's family, so one table strains both profiles.
        u16(3); u16(1); u16(0x0409); u16(k % 2 == 0 ? 0 : 1); u16(65534); u16(0);
    }
    const FontBytes font = SfntBuilder::withFamily("Hostile").setRawTable("name", table).build();
    MemorySource source(font);

    const ReportNames report = ReadReportNames(source);
    // Reaching the limit ends in a partial result with the flag set, not in an empty one.
    QVERIFY(report.truncated);
    QVERIFY(!report.entries.empty());
    std::size_t total = 0;
    for (const NameEntry &entry : report.entries) {
        QCOMPARE(entry.label, std::string_view("Copyright"));
        total += entry.text.size();
    }
    QVERIFY(total <= ReportLimits{}.maxTextBytes);
    // The index profile cuts the string to its 1024-byte buffer.
    QCOMPARE(QString::fromStdString(ReadIndexNames(source).family).size(), 512);
}

QTEST_GUILESS_MAIN(TestNameTable)
#include "tst_nametable.moc"
