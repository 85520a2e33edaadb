// The font file index: which files get entries, one per font of a file,
// in a stable order, with sizes and English names; FilesOfFamily; and a scan
// over what fontconfig lists, before and after a font file is copied in.

#include "fontinfo/FontFileIndex.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "platform/files/PreadSource.h"

#include "FixtureFonts.h"
#include "MemoryFiles.h"
#include "SfntBuilder.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// "file#font family|subfamily|full size", "[c]" after the font number for
// a font of a collection.
QStringList describe(const FontFileIndex &index)
{
    QStringList out;
    // The lines keep the order of entries(), so comparing them with an expected list checks the
    // sorting as well as the content.
    for (const FontFileEntry &e : index.entries()) {
        out << qs(e.fileName) + u'#' + QString::number(e.faceIndex) + (e.inCollection ? QStringLiteral("[c]") : QString())
                   + u' ' + qs(e.family) + u'|' + qs(e.subfamily) + u'|' + qs(e.fullName) + u' '
                   + QString::number(e.fileSize);
    }
    return out;
}

// With "Regular" the built full name is the family alone ("Quill"); another subfamily is appended
// to it ("Quill Bold"). The expected strings of scan_data rely on this.
FontBytes font(std::string_view family, std::string_view subfamily = "Regular")
{
    return SfntBuilder::withFamily(family, subfamily).build();
}

} // namespace

// Most cases build fonts in code and hand the scan an opener over MemoryFiles, so the listing, the
// bytes and the sizes can disagree on purpose. Only scanOverFontconfig takes its listing from
// fontconfig and opens real files. m_disk belongs to the object, so the file written in
// initTestCase is still there when scan() runs its rows.
class TestFontFileIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scan_data();
    void scan();
    void filesOfFamily_data();
    void filesOfFamily();
    void scanOverFontconfig();

private:
    QTemporaryDir m_disk; // files that exist on disk, not only in memory
};

void TestFontFileIndex::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so no row runs without the file on
    // disk.
    QVERIFY(m_disk.isValid());
    // On disk only: the listing knows it, but no opener of the scan can open it.
    QVERIFY(writeFile(m_disk.filePath(QStringLiteral("locked.ttf")).toStdString(), std::string(3000, 'x')));
}

void TestFontFileIndex::scan_data()
{
    // The size part is optional: "/f/tiny.ttf#0" gives no size at all, which is not the same as a
    // listed size of 0.
    QTest::addColumn<QStringList>("listing"); // "path#fontconfig index[=size]" as the caller gives them
    QTest::addColumn<QStringList>("entries"); // "*": the file's own size

    // clang-format off
    QTest::newRow("four files, listed out of order")
        << lines({"/f/d.ttf#0=3584", "/f/b.ttf#0=2560", "/f/a.ttf#0=1536", "/f/c.ttf#0=512"})
        << lines({"a.ttf#0 Quill|Regular|Quill 1536", "b.ttf#0 Quill|Bold|Quill Bold 2560",
                  "c.ttf#0 Quill|Italic|Quill Italic 512", "d.ttf#0 Quill|Bold Italic|Quill Bold Italic 3584"});
    // Each of these paths has a readable font behind it in scan(), so a missing entry was refused
    // for its name alone. A name that is nothing but an extension (".ttf") is refused too, and so
    // is "backup.ttf.bak", where the extension is not the last part.
    QTest::newRow("TrueType and OpenType extensions in any case")
        << lines({"/f/upper.TTF#0=1", "/f/cff.otf#0=2", "/f/coll.OTC#1=3", "/f/coll.OTC#0=3", "/f/bitmap.fon#0=4",
                  "/f/type1.pfb#0=5", "/f/bitmap.pcf.gz#0=6", "/f/backup.ttf.bak#0=7", "/f/.ttf#0=8", "/f/woff.woff2#0=9"})
        << lines({"cff.otf#0 Cff|Regular|Cff 2", "coll.OTC#0[c] Coll|Regular|Coll 3",
                  "coll.OTC#1[c] Coll|Bold|Coll Bold 3", "upper.TTF#0 Upper|Regular|Upper 1"});
    // Fontconfig keeps the font number in the low 16 bits of the index and the named instance
    // above them: 65536 is font 0, instance 1, and 131072 is font 0, instance 2. All three
    // listings therefore fold into font 0.
    QTest::newRow("named instances of a variable font: one entry")
        << lines({"/f/var.ttf#0=10", "/f/var.ttf#65536=10", "/f/var.ttf#131072=10"})
        << lines({"var.ttf#0 Var|Regular|Var 10"});
    // 65537 is 65536 + 1, an instance of font 1, so it folds into the entry that index 1 already
    // made.
    QTest::newRow("a collection: one entry per font")
        << lines({"/f/coll.ttc#1=3", "/f/coll.ttc#0=3", "/f/coll.ttc#65537=3"})
        << lines({"coll.ttc#0[c] Coll|Regular|Coll 3", "coll.ttc#1[c] Coll|Bold|Coll Bold 3"});
    // The path is never added to the memory files, so opening it fails. The entry stays with empty
    // names and the listed size.
    QTest::newRow("unreadable file keeps its entry")
        << lines({"/f/missing.ttf#0=777"}) << lines({"missing.ttf#0 || 777"});
    // scan() opens files through memory only, where this path is unknown. The 3000 bytes can thus
    // come only from asking the file system for the size, not from reading the file.
    QTest::newRow("unopenable file without a listed size: its size on disk")
        << QStringList{m_disk.filePath(QStringLiteral("locked.ttf")) + QStringLiteral("#0")}
        << lines({"locked.ttf#0 || 3000"});
    QTest::newRow("size from the file when the listing has none")
        << lines({"/f/tiny.ttf#0"}) << lines({"tiny.ttf#0 Tiny|Regular|Tiny *"});
    // This is 5 GiB. Kept in 32 bits it would come out as 1073741824.
    QTest::newRow("sizes past 32 bits")
        << lines({"/f/big.ttf#0=5368709120"}) << lines({"big.ttf#0 Big|Regular|Big 5368709120"});
    // The file holds one font, so there are no names to read for number 3. The entry keeps the
    // number and gets no "[c]", which shows that the mark does not follow from a number above 0.
    QTest::newRow("a face number the file lacks")
        << lines({"/f/a.ttf#3=1"}) << lines({"a.ttf#3 || 1"});
    // clang-format on
}

void TestFontFileIndex::scan()
{
    QFETCH(QStringList, listing);
    QFETCH(QStringList, entries);

    // Every row gets the same set of files; the listing alone decides which of them the scan hears
    // about.
    MemoryFiles files;
    files.add("/f/a.ttf", font("Quill"));
    files.add("/f/b.ttf", font("Quill", "Bold"));
    files.add("/f/c.ttf", font("Quill", "Italic"));
    files.add("/f/d.ttf", font("Quill", "Bold Italic"));
    for (const char *name : {"upper.TTF", "cff.otf", "bitmap.fon", "type1.pfb", "bitmap.pcf.gz", "backup.ttf.bak", ".ttf",
                             "woff.woff2", "var.ttf", "tiny.ttf", "big.ttf"}) {
        // The family is the file name up to its first dot, with a capital: "bitmap.pcf.gz" becomes
        // "Bitmap". For ".ttf" that part would be empty, so one character is kept and the family
        // is ".".
        std::string family(name, std::string_view(name).find('.') == 0 ? 1 : std::string_view(name).find('.'));
        family[0] = char(std::toupper(family[0]));
        files.add(std::string("/f/") + name, font(family));
    }
    // The same bytes go in under both extensions, with Regular as font 0 and Bold as font 1.
    const FontBytes coll = SfntBuilder::buildCollection({SfntBuilder::withFamily("Coll"), SfntBuilder::withFamily("Coll", "Bold")});
    files.add("/f/coll.OTC", coll);
    files.add("/f/coll.ttc", coll);

    std::vector<FontFileRef> refs;
    for (const QString &item : listing) {
        // "/f/coll.ttc#65537=3" splits into the path, index 65537 and size 3. A path used in a row
        // must not contain '#' itself.
        const QStringList pathRest = item.split(u'#');
        const QStringList indexSize = pathRest[1].split(u'=');
        FontFileRef ref{pathRest[0].toStdString(), indexSize[0].toInt(), {}, {}};
        if (indexSize.size() > 1)
            ref.size = indexSize[1].toULongLong();
        refs.push_back(ref);
    }
    const FontFileIndex index = ScanFontFolder(refs, files.opener());
    QStringList expected = entries;
    // The star stands for the length of the built font, so the row holds whatever size the builder
    // produces. It must be built with the same arguments as tiny.ttf above.
    for (QString &line : expected)
        line.replace(u'*', QString::number(font("Tiny").size()));
    QCOMPARE(describe(index), expected);
}

void TestFontFileIndex::filesOfFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QList<qsizetype>>("entries");
    // The index: 0 q1 Quill Sans, 1 q2 Quill Sans Bold, 2 q3 quill sans, 3 q4 (British names only),
    // 4 q5 Quill Sans Italic, 5 q6 Quill Sans Bold Italic, 6 q7 (no name table),
    // 7 q8 Warang WarangCiti, which the listing calls "Warang Warang Citi"
    QTest::newRow("four files of one family, in index order") << QStringLiteral("Quill Sans") << QList<qsizetype>{0, 1, 4, 5};
    QTest::newRow("letter case must match") << QStringLiteral("quill sans") << QList<qsizetype>{2};
    QTest::newRow("no prefix match") << QStringLiteral("Quill") << QList<qsizetype>{};
    QTest::newRow("no trimming") << QStringLiteral("Quill Sans ") << QList<qsizetype>{};
    // The index does answer an empty name, here with q4 and q7. The Info report does not pass this
    // on: its own test expects "not available" for an empty family.
    QTest::newRow("empty: the files without an English family") << QString() << QList<qsizetype>{3, 6};
    // The listing and the font file spell this family differently, and either spelling must lead
    // to the same entry.
    QTest::newRow("the listing's name for a face") << QStringLiteral("Warang Warang Citi") << QList<qsizetype>{7};
    QTest::newRow("that face's name ID 1") << QStringLiteral("Warang WarangCiti") << QList<qsizetype>{7};
}

void TestFontFileIndex::filesOfFamily()
{
    QFETCH(QString, family);
    QFETCH(QList<qsizetype>, entries);
    SfntBuilder british;
    // The fields are platform 3 (Windows), encoding 1 (Unicode), language 0x0809 (British English)
    // and name ID 1. With no US English record beside it, the font has no English family for the
    // index.
    british.addRawName({3, 1, 0x0809, 1, SfntBuilder::utf16be("Quill Sans")});
    MemoryFiles files;
    files.add("/f/q1.ttf", font("Quill Sans"));
    files.add("/f/q2.ttf", font("Quill Sans", "Bold"));
    files.add("/f/q3.ttf", font("quill sans"));
    files.add("/f/q4.ttf", british.build());
    files.add("/f/q5.ttf", font("Quill Sans", "Italic"));
    files.add("/f/q6.ttf", font("Quill Sans", "Bold Italic"));
    files.add("/f/q7.ttf", SfntBuilder::withFamily("Quill Sans").omitTable("name").build());
    files.add("/f/q8.ttf", font("Warang WarangCiti"));
    // The references run from q8 down to q1, so the positions 0 to 7 used in the rows are right
    // only if the scan sorts by path.
    std::vector<FontFileRef> refs{{"/f/q8.ttf", 0, {}, "Warang Warang Citi"}};
    for (int i = 7; i >= 1; --i)
        refs.push_back({"/f/q" + std::to_string(i) + ".ttf", 0, {}, {}});
    const FontFileIndex index = ScanFontFolder(refs, files.opener());
    QList<qsizetype> found;
    for (const std::size_t i : index.FilesOfFamily(family.toStdString()))
        found << qsizetype(i);
    QCOMPARE(found, entries);
}

void TestFontFileIndex::scanOverFontconfig()
{
    // The caller's side: fontconfig's faces in, the index out; a font file
    // copied in after the first scan is there after the next one.
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    QVERIFY(writeFile(root / "fonts/one.ttf", font("Scan One")));
    QVERIFY(writeFile(root / "fonts/coll.ttc",
                      SfntBuilder::buildCollection({SfntBuilder::withFamily("Scan Coll"),
                                                    SfntBuilder::withFamily("Scan Coll", "Bold")})));
    QVERIFY(writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));
    FontconfigSource source(QString::fromStdString((root / "fonts.conf").string()));
    QVERIFY(source.isValid());

    // Each call asks source for its faces again and builds a new index, so nothing from the first
    // scan can leak into the second.
    auto scan = [&] {
        std::vector<FontFileRef> refs;
        for (const FaceInfo &face : source.faces())
            refs.push_back({face.path, face.faceIndex, {}, face.englishFamily});
        QStringList names;
        const FontFileIndex index = ScanFontFolder(refs, PreadSource::open);
        for (const FontFileEntry &e : index.entries())
            names << qs(e.fileName) + u'#' + QString::number(e.faceIndex) + u' ' + qs(e.family) + u'|' + qs(e.subfamily);
        return names;
    };
    QCOMPARE(scan(), lines({"coll.ttc#0 Scan Coll|Regular", "coll.ttc#1 Scan Coll|Bold", "one.ttf#0 Scan One|Regular"}));

    QVERIFY(writeFile(root / "fonts/two.otf", font("Scan Two")));
    // The file has to be written before this call, since the scan below works from what source
    // lists after rebuilding.
    QVERIFY(source.rebuild());
    QCOMPARE(scan(), lines({"coll.ttc#0 Scan Coll|Regular", "coll.ttc#1 Scan Coll|Bold", "one.ttf#0 Scan One|Regular",
                            "two.otf#0 Scan Two|Regular"}));
}

QTEST_GUILESS_MAIN(TestFontFileIndex)
#include "tst_fontfileindex.moc"
