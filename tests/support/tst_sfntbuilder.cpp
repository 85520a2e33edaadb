// The font files the tests build must be real fonts: fontconfig (through
// FreeType) has to read back the names put into them.

#include "FontconfigQuery.h"
#include "SfntBuilder.h"

#include <QtEndian>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

using namespace quillmere::test;
using namespace Qt::StringLiterals;

// Lets a builder travel as a QTest data column. The macro has to stand at global scope, ahead of
// the addColumn and QFETCH calls that use the type.
Q_DECLARE_METATYPE(quillmere::test::SfntBuilder)

namespace {

// Copies the bytes, so the result outlives a temporary such as font.build().
QByteArray toQt(const FontBytes &bytes)
{
    return {reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// Neither reader checks its range: the two or four bytes from at on must lie within b. sfnt fields
// are big-endian, and qFromBigEndian reads them at any alignment.
quint16 u16At(const QByteArray &b, qsizetype at) { return qFromBigEndian<quint16>(b.constData() + at); }
quint32 u32At(const QByteArray &b, qsizetype at) { return qFromBigEndian<quint32>(b.constData() + at); }

// The sfnt table checksum: big-endian 32-bit words added modulo 2^32, with a short last word
// filled up with zeros. Seven bytes get one zero; eight get none, thanks to the outer % 4.
quint32 checksumOf(const QByteArray &b)
{
    QByteArray padded = b;
    padded.append((4 - padded.size() % 4) % 4, '\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += u32At(padded, i);
    return sum;
}

} // namespace

// Checks SfntBuilder from two sides: raw bytes read at fixed offsets, and fontconfig opening the
// written file. QTest calls a _data slot first, then runs the slot it is named after once per row.
class TestSfntBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontconfigReadsNames_data();
    void fontconfigReadsNames();
    void collectionFacesAreFound_data();
    void collectionFacesAreFound();
    void directoryIsWellFormed_data();
    void directoryIsWellFormed();
    void hostileOverridesReachTheBytes();
    void webFontsReadBack_data();
    void webFontsReadBack();
    void nameTableBytes_data();
    void nameTableBytes();
    void utf16be_data();
    void utf16be();
};

// The families and styles of a row must be in sorted order, because the test sorts what fontconfig
// returns before comparing. mappedChar is a character the face's cmap has to cover.
void TestSfntBuilder::fontconfigReadsNames_data()
{
    QTest::addColumn<SfntBuilder>("font");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("slant");
    QTest::addColumn<uint>("mappedChar");

    QTest::newRow("regular") << SfntBuilder::withFamily("Quill Sans") << QStringList{u"Quill Sans"_s}
                             << QStringList{u"Regular"_s} << FC_WEIGHT_REGULAR << FC_SLANT_ROMAN << 0x41u;
    QTest::newRow("bold") << SfntBuilder::withFamily("Quill Sans", "Bold") << QStringList{u"Quill Sans"_s}
                          << QStringList{u"Bold"_s} << FC_WEIGHT_BOLD << FC_SLANT_ROMAN << 0x41u;
    QTest::newRow("italic") << SfntBuilder::withFamily("Quill Sans", "Italic") << QStringList{u"Quill Sans"_s}
                            << QStringList{u"Italic"_s} << FC_WEIGHT_REGULAR << FC_SLANT_ITALIC << 0x41u;
    QTest::newRow("non-ASCII family and characters")
        << SfntBuilder::withFamily("Élan Script").setCharacters("Éé") << QStringList{u"Élan Script"_s}
        << QStringList{u"Regular"_s} << FC_WEIGHT_REGULAR << FC_SLANT_ROMAN << 0xE9u;
    // fontconfig lists the typographic names and those of IDs 1 and 2 together, so both pairs are
    // expected; weight 300 reads back as light.
    QTest::newRow("typographic family beside ID 1")
        << SfntBuilder()
               .addName(NameId::Family, "Zeta Display Light")
               .addName(NameId::Subfamily, "Regular")
               .addName(NameId::TypographicFamily, "Zeta Display")
               .addName(NameId::TypographicSubfamily, "Light")
               .setWeight(300)
        << QStringList{u"Zeta Display"_s, u"Zeta Display Light"_s} << QStringList{u"Light"_s, u"Regular"_s}
        << FC_WEIGHT_LIGHT << FC_SLANT_ROMAN << 0x41u;
    // A symbol cmap maps into the private-use range from U+F000, so 'A' (0x41) is looked up as
    // 0xF041.
    QTest::newRow("symbol cmap, names under encoding 0")
        << SfntBuilder::withFamily("Quill Symbols").setSymbolCmap(true) << QStringList{u"Quill Symbols"_s}
        << QStringList{u"Regular"_s} << FC_WEIGHT_REGULAR << FC_SLANT_ROMAN << 0xF041u;
    QTest::newRow("version 1 name table, last in the directory")
        << SfntBuilder::withFamily("Alpha Serif").setNameTableVersion(1).setNameTableLast(true)
        << QStringList{u"Alpha Serif"_s} << QStringList{u"Regular"_s} << FC_WEIGHT_REGULAR << FC_SLANT_ROMAN << 0x41u;
    // With no Windows records added, family and style have to come from platform 1.
    QTest::newRow("raw Macintosh records only")
        << SfntBuilder()
               .addRawName({1, 0, 0, NameId::Family, "Mac Family"})
               .addRawName({1, 0, 0, NameId::Subfamily, "Bold"})
               .setWeight(700)
        << QStringList{u"Mac Family"_s} << QStringList{u"Bold"_s} << FC_WEIGHT_BOLD << FC_SLANT_ROMAN << 0x41u;
}

void TestSfntBuilder::fontconfigReadsNames()
{
    QFETCH(SfntBuilder, font);
    QFETCH(QStringList, families);
    QFETCH(QStringList, styles);
    QFETCH(int, weight);
    QFETCH(int, slant);
    QFETCH(uint, mappedChar);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"font.ttf"_s);
    QVERIFY(writeFile(QFile::encodeName(path).toStdString(), font.build()));
    const FontSetPtr set = queryFile(path);
    QCOMPARE(set->nfont, 1);
    FcPattern *face = set->fonts[0];
    QStringList gotFamilies = stringsOf(face, FC_FAMILY), gotStyles = stringsOf(face, FC_STYLE);
    gotFamilies.sort();
    gotStyles.sort();
    QCOMPARE(gotFamilies, families);
    QCOMPARE(gotStyles, styles);
    QCOMPARE(intOf(face, FC_WEIGHT), weight);
    QCOMPARE(intOf(face, FC_SLANT), slant);
    FcCharSet *charset = nullptr;
    QCOMPARE(FcPatternGetCharSet(face, FC_CHARSET, 0, &charset), FcResultMatch);
    QVERIFY(FcCharSetHasChar(charset, mappedChar));
    // No row gives its font U+4E00, so a charset that claims everything fails here.
    QVERIFY(!FcCharSetHasChar(charset, 0x4E00));
}

void TestSfntBuilder::collectionFacesAreFound_data()
{
    QTest::addColumn<quint16>("majorVersion");
    QTest::newRow("version 1") << quint16(1);
    QTest::newRow("version 2") << quint16(2);
}

// Checks the collection's header, then has fontconfig find both faces. Only the second face has
// its name table last, so the faces do not share one directory layout.
void TestSfntBuilder::collectionFacesAreFound()
{
    QFETCH(quint16, majorVersion);
    const QByteArray ttc = toQt(SfntBuilder::buildCollection(
        {SfntBuilder::withFamily("Collection One"),
         SfntBuilder::withFamily("Collection Two", "Bold").setNameTableLast(true)},
        majorVersion));
    QCOMPARE(ttc.left(4), "ttcf"_ba);
    QCOMPARE(u16At(ttc, 4), majorVersion);
    QCOMPARE(u32At(ttc, 8), 2u);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"fonts.ttc"_s);
    QVERIFY(writeFile(QFile::encodeName(path).toStdString(), ttc.toStdString()));
    const FontSetPtr set = queryFile(path);
    QCOMPARE(set->nfont, 2);
    QCOMPARE(intOf(set->fonts[0], FC_INDEX), 0);
    QCOMPARE(stringsOf(set->fonts[0], FC_FAMILY), QStringList{u"Collection One"_s});
    QCOMPARE(intOf(set->fonts[1], FC_INDEX), 1);
    QCOMPARE(stringsOf(set->fonts[1], FC_FAMILY), QStringList{u"Collection Two"_s});
    QCOMPARE(stringsOf(set->fonts[1], FC_STYLE), QStringList{u"Bold"_s});
}

void TestSfntBuilder::directoryIsWellFormed_data()
{
    QTest::addColumn<SfntBuilder>("font");
    QTest::addColumn<bool>("nameLast");
    QTest::newRow("plain") << SfntBuilder::withFamily("Quill Sans") << false;
    QTest::newRow("name last") << SfntBuilder::withFamily("Quill Sans").setNameTableLast(true) << true;
    QTest::newRow("no names, Latin-1 glyphs") << SfntBuilder().setCharacters("aÿ") << false;
    // The table comes to 37 bytes: 18 for header and record, 6 for the language tag's count and
    // record, 3 + 10 of strings. It therefore needs padding before whatever follows it.
    QTest::newRow("odd-length name, version 1")
        << SfntBuilder().addRawName({3, 1, 0x0409, 1, "abc"}).setNameTableVersion(1) << false;
}

// Walks the 16-byte directory records from byte 12 (tag, checksum, offset, length) and checks each
// against the table it points to.
void TestSfntBuilder::directoryIsWellFormed()
{
    QFETCH(SfntBuilder, font);
    QFETCH(bool, nameLast);
    const QByteArray file = toQt(font.build());
    QCOMPARE(u32At(file, 0), 0x00010000u);
    const int count = u16At(file, 4);
    QCOMPARE(count, 10);
    // searchRange is 16 times the largest power of two not above the table count, which is 8 for
    // 10.
    QCOMPARE(u16At(file, 6), 16 * 8); // searchRange for 10 tables
    QCOMPARE(file.size() % 4, 0);

    QByteArrayList tags;
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 12 + 16 * i;
        const QByteArray tag = file.mid(record, 4);
        const quint32 offset = u32At(file, record + 8);
        const quint32 length = u32At(file, record + 12);
        QVERIFY2(offset % 4 == 0 && offset + length <= quint32(file.size()), tag.constData());
        QByteArray table = file.mid(offset, length);
        if (tag == "head")
            table.replace(8, 4, QByteArray(4, '\0')); // checkSumAdjustment is left out of the sum
        QVERIFY2(u32At(file, record + 4) == checksumOf(table), tag.constData());
        tags << tag;
    }
    // With checkSumAdjustment in place the whole file sums to this constant of the sfnt format, so
    // here the field is counted, unlike in the loop.
    QCOMPARE(checksumOf(file), 0xB1B0AFBAu);
    QCOMPARE(tags.last() == "name", nameLast);
    // name is the one table allowed out of tag order, so it is taken out before the order is
    // checked.
    if (nameLast)
        tags.removeLast();
    QVERIFY(std::is_sorted(tags.cbegin(), tags.cend()));
    // In a sorted list equal tags stand side by side, so finding no such pair rules out
    // duplicates.
    QCOMPARE(std::adjacent_find(tags.cbegin(), tags.cend()), tags.cend());
}

// Overrides must reach the file as given without upsetting the fields around them: numTables says
// 500 while searchRange still follows the real records.
void TestSfntBuilder::hostileOverridesReachTheBytes()
{
    const QByteArray file = toQt(SfntBuilder::withFamily("Quill Sans")
                                     .overrideNumTables(500)
                                     .overrideTableOffset("name", 0xFFFFFFF0u)
                                     .setRawTable("post", "garbage")
                                     .omitTable("OS/2")
                                     .build());
    QCOMPARE(u16At(file, 4), 500);
    QCOMPARE(u16At(file, 6), 16 * 8); // the real directory still holds 9 records
    // OS/2 would sort ahead of the lowercase tags; without it cmap is record 0, name record 7 at
    // byte 124 and post record 8 at byte 140.
    QCOMPARE(file.mid(12, 4), "cmap"_ba);
    const qsizetype name = 12 + 16 * 7;
    QCOMPARE(file.mid(name, 4), "name"_ba);
    QCOMPARE(u32At(file, name + 8), 0xFFFFFFF0u);
    const qsizetype post = 12 + 16 * 8;
    QCOMPARE(file.mid(post, 4), "post"_ba);
    // The record gives the length without padding, so exactly the seven bytes come back.
    QCOMPARE(file.mid(u32At(file, post + 8), u32At(file, post + 12)), "garbage"_ba);
}

void TestSfntBuilder::webFontsReadBack_data()
{
    QTest::addColumn<QByteArray>("sfnt");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("signature");
    const FontBytes plain = SfntBuilder::withFamily("Web Face").build();
    // A table of no known tag, longer than one stored brotli block (64 KiB).
    const FontBytes large = SfntBuilder::withFamily("Web Face").setRawTable("QTST", std::string(150'000, 'q')).build();
    QTest::newRow("woff") << toQt(plain) << toQt(SfntBuilder::toWoff(plain)) << "wOFF"_ba;
    QTest::newRow("woff2") << toQt(plain) << toQt(SfntBuilder::toWoff2(plain)) << "wOF2"_ba;
    // This row takes toWoff2 through its longer paths: QTST is written out after index 63, its
    // length of 150000 takes three base-128 bytes, and the stream needs at least three stored
    // blocks.
    QTest::newRow("woff2, large unknown table") << toQt(large) << toQt(SfntBuilder::toWoff2(large)) << "wOF2"_ba;
}

// The header's sizes are the file's and the rebuilt font's (both formats
// keep numTables at 12 and totalSfntSize at 16), and FreeType decodes it.
void TestSfntBuilder::webFontsReadBack()
{
    QFETCH(QByteArray, sfnt);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, signature);
    QCOMPARE(file.left(4), signature);
    QCOMPARE(u32At(file, 4), u32At(sfnt, 0));
    QCOMPARE(u32At(file, 8), quint32(file.size()));
    QCOMPARE(u16At(file, 12), u16At(sfnt, 4));
    // The writers compute this as 12 + 16 * count plus each table's length rounded up to four,
    // which must match how build() lays out the file.
    QCOMPARE(u32At(file, 16), quint32(sfnt.size()));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"font."_s + QString::fromLatin1(signature));
    QVERIFY(writeFile(QFile::encodeName(path).toStdString(), file.toStdString()));
    const FontSetPtr set = queryFile(path);
    QCOMPARE(set->nfont, 1);
    QCOMPARE(stringsOf(set->fonts[0], FC_FAMILY), QStringList{u"Web Face"_s});
    FcCharSet *charset = nullptr;
    QCOMPARE(FcPatternGetCharSet(set->fonts[0], FC_CHARSET, 0, &charset), FcResultMatch);
    QVERIFY(FcCharSetHasChar(charset, 0x41));
}

void TestSfntBuilder::nameTableBytes_data()
{
    QTest::addColumn<SfntBuilder>("font");
    QTest::addColumn<QByteArray>("expected");
    const auto two = [] {
        return SfntBuilder().addName(NameId::Family, "Ab").addRawName({1, 0, 0, 2, "x"});
    };
    // The string offset 001e is 30: a header of six bytes and two records of twelve. A record
    // holds platform, encoding, language, name id, length and offset; "x" starts at 4, after the
    // four bytes of "Ab".
    QTest::newRow("version 0, records kept in order")
        << two()
        << QByteArray::fromHex("0000 0002 001e"
                               "0003 0001 0409 0001 0004 0000"
                               "0001 0000 0000 0002 0001 0004"
                               "00410062 78");
    // Two bytes of tag count and four of length and offset move the strings to 0024 (36). The tag
    // is "en-US" in UTF-16BE, ten bytes at offset 5, behind the names.
    QTest::newRow("version 1 adds one language tag")
        << two().setNameTableVersion(1)
        << QByteArray::fromHex("0001 0002 0024"
                               "0003 0001 0409 0001 0004 0000"
                               "0001 0000 0000 0002 0001 0004"
                               "0001 000a 0005"
                               "00410062 78 0065006e002d00550053");
    // The record has encoding 0 where the other rows have 1, but its string is still UTF-16BE; 6 +
    // 12 gives 0012.
    QTest::newRow("symbol font: English names under encoding 0")
        << SfntBuilder().addName(NameId::FullName, "S").setSymbolCmap(true)
        << QByteArray::fromHex("0000 0001 0012 0003 0000 0409 0004 0002 0000 0053");
}

void TestSfntBuilder::nameTableBytes()
{
    QFETCH(SfntBuilder, font);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(font.nameTable()).toHex(' '), expected.toHex(' '));
}

void TestSfntBuilder::utf16be_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ASCII") << "Ab"_ba << QByteArray::fromHex("00410062");
    QTest::newRow("Latin-1 and euro") << "É€"_ba << QByteArray::fromHex("00c920ac");
    // U+1F600 less 0x10000 is F600; its upper ten bits (3D) and lower ten (200) give the
    // surrogates D83D and DE00.
    QTest::newRow("beyond the BMP") << "😀"_ba << QByteArray::fromHex("d83dde00");
    // The byte FF cannot occur in UTF-8, so it becomes the replacement character U+FFFD.
    QTest::newRow("malformed byte") << "\xff"_ba << QByteArray::fromHex("fffd");
}

void TestSfntBuilder::utf16be()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(SfntBuilder::utf16be(utf8.toStdString())), expected);
}

QTEST_GUILESS_MAIN(TestSfntBuilder)
#include "tst_sfntbuilder.moc"
