// Telling font files from other files, and whole files from cut ones.

#include "base/RandomAccessSource.h"
#include "fontinfo/FontFormat.h"

#include "MemoryFiles.h"
#include "SfntBuilder.h"

#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

// The test columns pass FontFormat through QVariant, which needs a metatype. The macro specializes
// a Qt template, so it has to stand outside every namespace and name the type in full.
Q_DECLARE_METATYPE(quillmere::FontFormat)

namespace {

FontBytes font(std::string_view family = "Sniff Sans")
{
    return SfntBuilder::withFamily(family).build();
}

// Pointers do not convert to std::byte, so the braces pick the constructor that takes a range, not
// a list of two elements.
FontBytes bytesOf(std::string_view text)
{
    const auto *data = reinterpret_cast<const std::byte *>(text.data());
    return {data, data + text.size()};
}

// Taking the smaller length means this can only shorten; a plain resize to a larger number would
// pad with zeros. The parameter is a copy, so one font can serve several rows.
FontBytes cut(FontBytes bytes, std::size_t keep)
{
    bytes.resize(std::min(bytes.size(), keep));
    return bytes;
}

// Writes big-endian, as font files store numbers: 48 becomes 00 00 00 30. The four bytes from at
// must already exist.
FontBytes withU32(FontBytes bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = std::byte(value >> (24 - 8 * i));
    return bytes;
}

// 48 bytes is the whole WOFF2 header; fields not set here stay zero. length is what the file
// claims to be, so a value above 48 makes a file that looks cut.
FontBytes woff2Header(std::uint32_t length, std::uint32_t flavor = 0x00010000)
{
    FontBytes bytes(48);
    bytes = withU32(bytes, 0, 0x774F4632); // wOF2
    bytes = withU32(bytes, 4, flavor);
    return withU32(bytes, 8, length);
}

} // namespace

// Each row hands sniffFontFile one byte sequence and states the format, the number of usable faces
// and a word of the reason. A damaged file still gets the format its first bytes show, but 0
// faces.
class TestFontFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sniff_data();
    void sniff();
};

void TestFontFormat::sniff_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<FontFormat>("format");
    QTest::addColumn<int>("faces");
    QTest::addColumn<QString>("problem"); // a word of the reason; empty: usable

    const FontBytes ttf = font();
    const FontBytes ttc = SfntBuilder::buildCollection({SfntBuilder::withFamily("One"), SfntBuilder::withFamily("Two")});
    const FontBytes woff = SfntBuilder::toWoff(ttf);
    const auto row = [](const char *name, const FontBytes &bytes, FontFormat format, int faces, const char *problem) {
        QTest::newRow(name) << toQt(bytes) << format << faces << QString::fromLatin1(problem);
    };
    //   name                    bytes                                         format                  faces  problem
    row("ttf",                   ttf,                                          FontFormat::Sfnt,       1,     "");
    row("collection",            ttc,                                          FontFormat::Collection, 2,     "");
    row("woff",                  woff,                                         FontFormat::Woff,       1,     "");
    row("woff2",                 SfntBuilder::toWoff2(ttf),                    FontFormat::Woff2,      1,     "");
    row("woff2 header",          woff2Header(48),                              FontFormat::Woff2,      1,     "");
    row("text",                  bytesOf("Hello, this is not a font at all\n"), FontFormat::NotAFont,   0,     "not a font");
    row("empty",                 {},                                           FontFormat::NotAFont,   0,     "too short");
    // The header takes 12 bytes and each table record 16, so 40 bytes end inside the second
    // record.
    row("ttf cut in directory",  cut(ttf, 40),                                 FontFormat::Sfnt,       0,     "cut short");
    // Tables are padded by at most three bytes, so cutting 10 removes table data and not just
    // padding.
    row("ttf cut in tables",     cut(ttf, ttf.size() - 10),                    FontFormat::Sfnt,       0,     "cut short");
    // Only the 12-byte header is left, and clearing bytes 4 to 7 sets its table count to 0. With
    // the count kept, this would be one more file cut in its directory.
    row("ttf without tables",    withU32(cut(ttf, 12), 4, 0),                  FontFormat::Sfnt,       0,     "damaged");
    // No byte is missing here, but a table that claims to start at 1 GiB is reported like a cut
    // file.
    row("table past the end",    SfntBuilder::withFamily("X").overrideTableOffset("name", 1u << 30).build(),
                                                                               FontFormat::Sfnt,       0,     "cut short");
    row("collection cut",        cut(ttc, ttc.size() / 2),                     FontFormat::Collection, 0,     "cut short");
    // Bytes 8 to 11 of a collection header hold the number of fonts.
    row("collection of nothing", withU32(ttc, 8, 0),                           FontFormat::Collection, 0,     "no fonts");
    // Two fonts need 12 + 2 * 4 = 20 bytes of header and offsets; 16 leave room for one offset.
    row("collection offsets cut",withU32(cut(ttc, 16), 8, 2),                  FontFormat::Collection, 0,     "cut short");
    row("woff cut",              cut(woff, woff.size() - 8),                   FontFormat::Woff,       0,     "cut short");
    row("woff2 cut",             woff2Header(4000),                            FontFormat::Woff2,      0,     "cut short");
    // Listing the same font again and again is no error, but the count is held to kMaxShownFaces.
    // The next row is the contrast: directories that overlap make the file unusable.
    row("one face listed often",  SfntBuilder::withFamily("X").buildListedTimes(65536),
                                                                               FontFormat::Collection, int(kMaxShownFaces), "");
    row("directories overlap",   SfntBuilder::withFamily("X").buildListedTimes(2, 16),
                                                                               FontFormat::Collection, 0,     "overlap");
    // The claimed length matches the 48 bytes, so the flavor is the only thing left to refuse.
    row("woff2 of no font",      woff2Header(48, 0x41424344),                  FontFormat::Woff2,      0,     "damaged");
}

void TestFontFormat::sniff()
{
    QFETCH(QByteArray, bytes);
    QFETCH(FontFormat, format);
    QFETCH(int, faces);
    QFETCH(QString, problem);

    // Held in a variable so that the bytes live as long as the source that reads them.
    const FontBytes data = fromQt(bytes);
    MemorySource source(data);
    const FontFileKind kind = sniffFontFile(source);
    QCOMPARE(kind.format, format);
    QCOMPARE(int(kind.faceCount), faces);
    // Every string contains the empty string, so a usable file needs its own comparison; with
    // contains() alone a stray reason would go unnoticed.
    if (problem.isEmpty())
        QCOMPARE(qs(kind.problem), QString());
    else
        QVERIFY2(qs(kind.problem).contains(problem, Qt::CaseInsensitive), kind.problem.c_str());
}

QTEST_GUILESS_MAIN(TestFontFormat)
#include "tst_fontformat.moc"
