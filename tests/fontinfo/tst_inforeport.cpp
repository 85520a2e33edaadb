// The Info report's three layouts, line by line and style by style, over
// font files built in code and held in memory.

#include "fontinfo/FontFileIndex.h"
#include "fontinfo/InfoReport.h"

#include "MemoryFiles.h"
#include "SfntBuilder.h"

#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The ten heading lines of one file's block (layout C).
QStringList fileHead(std::string_view subfamily, std::string_view file, std::string_view kb)
{
    // The letter before the bar is the style, as render() writes it; comparing whole strings
    // therefore checks text and style together. For a font of a collection, file carries the
    // "(font N)" suffix.
    return lines({"P|", "P|", "N|Font Subfamily - " + std::string(subfamily), "P|", "B|File", "P|" + std::string(file),
                  "P|", "B|File size", "P|" + std::string(kb) + " Kb", "P|"});
}

// One record's three lines.
QStringList entry(std::string_view label, std::string_view text)
{
    // Fits a record whose text is a single line. Text with line breaks gives one line for each
    // part, so such a row spells its lines out.
    return lines({"B|" + std::string(label), "P|" + std::string(text), "P|"});
}

// Returns a QByteArray because the rows carry the fonts through a QByteArrayList column; layouts()
// turns them back into font bytes.
QByteArray font(std::string_view family, std::string_view subfamily)
{
    return toQt(SfntBuilder::withFamily(family, subfamily).build());
}

} // namespace

// The layout rows describe a listing, the bytes behind it and the lines expected. layouts() turns
// a row into references, scans them into an index and has the report read the files again through
// a second opener. hostileFileIsCapped takes the same path with one oversized font and checks
// bounds in place of exact lines.
class TestInfoReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kilobytes_data();
    void kilobytes();
    void layouts_data();
    void layouts();
    void hostileFileIsCapped();

private:
    QTemporaryDir m_disk; // files that exist on disk, not only in memory
};

void TestInfoReport::kilobytes_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<quint64>("kb");
    // clang-format off
    QTest::newRow("0")                      << quint64(0)           << quint64(0);
    // Exactly 0.5 Kb goes to the even neighbour, 0; one byte more, in the next row, is past the
    // half and gives 1.
    QTest::newRow("512: half to even 0")    << quint64(512)         << quint64(0);
    QTest::newRow("513")                    << quint64(513)         << quint64(1);
    QTest::newRow("1023")                   << quint64(1023)        << quint64(1);
    // 1.5 goes up to 2 and, in the next row, 2.5 goes down to 2. Rounding halves up would give 3
    // there, so the two rows together pin the rule.
    QTest::newRow("1536: half to even 2")   << quint64(1536)        << quint64(2);
    QTest::newRow("2560: half to even 2")   << quint64(2560)        << quint64(2);
    QTest::newRow("3584: half to even 4")   << quint64(3584)        << quint64(4);
    QTest::newRow("4096")                   << quint64(4096)        << quint64(4);
    // 5 * 2^30 bytes divided by 2^10 is 5 * 2^20, or 5242880 Kb.
    QTest::newRow("5 GiB: past 32 bits")    << quint64(5ull << 30)  << quint64(5ull << 20);
    // clang-format on
}

void TestInfoReport::kilobytes()
{
    QFETCH(quint64, bytes);
    QFETCH(quint64, kb);
    QCOMPARE(InfoReport::kilobytes(bytes), kb);
}

void TestInfoReport::layouts_data()
{
    QTest::addColumn<bool>("selectedListEmpty");
    QTest::addColumn<QString>("family");
    // paths, fonts and sizes are read by the same position in layouts(), so a row must give all
    // three the same length. A path that is repeated stands for the next font of that file.
    QTest::addColumn<QStringList>("paths");      // files the listing gives, with
    QTest::addColumn<QByteArrayList>("fonts");   // their bytes
    QTest::addColumn<QList<qint64>>("sizes");    // and their sizes (-1: the file's own)
    QTest::addColumn<QStringList>("goneAfterScan"); // files removed before the report reads them
    QTest::addColumn<QStringList>("unopenable"); // files on disk that no opener can open; the listing names their family
    QTest::addColumn<QStringList>("expected");

    const QStringList quill{QStringLiteral("/fonts/quill.ttf")};
    const QByteArrayList quillFont{font("Quill Sans", "Regular")};

    // The row names a family that has a readable file, yet layouts() never asks for it: the empty
    // list has a report of its own.
    QTest::newRow("A: Selected list empty")
        << true << QStringLiteral("Quill Sans") << quill << quillFont << QList<qint64>{-1} << QStringList() << QStringList()
        << lines({"N|Selected list is empty.", "P|"});

    // Only the first line depends on the family, so the rows below copy this list and replace
    // element 0.
    const QStringList layoutB = lines({"N|Info about \"Missing\" font family is not available.", "P|",
                                       "B|Font info available only for TrueType & OpenType files.",
                                       "B|Or this font is temporarily installed.", "P|"});
    QTest::newRow("B: no file of the family")
        << false << QStringLiteral("Missing") << quill << quillFont << QList<qint64>{-1} << QStringList() << QStringList() << layoutB;

    QStringList caseB = layoutB;
    caseB[0] = QStringLiteral("N|Info about \"quill sans\" font family is not available.");
    QTest::newRow("B: letter case differs")
        << false << QStringLiteral("quill sans") << quill << quillFont << QList<qint64>{-1} << QStringList() << QStringList() << caseB;

    // A lone British English record leaves the font without an English family. The index files
    // such a font under the empty name, so the report has to turn an empty family away itself or
    // it would list this file.
    SfntBuilder british;
    british.addRawName({3, 1, 0x0809, 1, SfntBuilder::utf16be("British")});
    QStringList emptyB = layoutB;
    emptyB[0] = QStringLiteral("N|Info about \"\" font family is not available.");
    QTest::newRow("B: empty name, though a file has no English family")
        << false << QString() << QStringList{QStringLiteral("/fonts/british.ttf")}
        << QByteArrayList{toQt(british.build())} << QList<qint64>{-1} << QStringList() << QStringList() << emptyB;

    QStringList bitmapB = layoutB;
    bitmapB[0] = QStringLiteral("N|Info about \"Fixed\" font family is not available.");
    // The bytes are readable fonts of the family "Fixed". Only the extensions .pcf.gz and .pfb
    // keep them out of the report.
    QTest::newRow("B: only bitmap and Type 1 files")
        << false << QStringLiteral("Fixed") << QStringList{QStringLiteral("/fonts/fixed.pcf.gz"), QStringLiteral("/fonts/fixed.pfb")}
        << QByteArrayList{font("Fixed", "Regular"), font("Fixed", "Bold")} << QList<qint64>{-1, -1} << QStringList() << QStringList()
        << bitmapB;

    // The records are added out of ID order and ID 4 comes twice, so sorting by ID or merging
    // equal IDs would change the report. IDs 1 and 2 feed the headings and get no entry of their
    // own. The license text mixes CR LF with a bare LF, and both must end a line without leaving a
    // stray character.
    SfntBuilder detailed;
    detailed.addName(1, "Alpha").addName(2, "Book").addName(0, "(c) Alpha").addName(4, "Alpha Book")
        .addName(5, "Version 1.0").addName(13, "Line one\r\nLine two\nLine three").addName(4, "Alpha Book Two")
        .addName(18, "never shown");
    // The listed 3584 bytes are 3.5 Kb, which rounds to the even 4.
    QTest::newRow("C: one file, records in file order")
        << false << QStringLiteral("Alpha") << QStringList{QStringLiteral("/fonts/alpha.otf")}
        << QByteArrayList{toQt(detailed.build())} << QList<qint64>{3584} << QStringList() << QStringList()
        << lines({"N|Summary of \"Alpha\" Font Family", "P|", "P|Quantity of font subfamilys - 1", "P|Family size - 4 Kb",
                  "P|Files:", "P|    - alpha.otf", "P|",
                  "P|", "P|", "N|Font Subfamily - Book", "P|", "B|File", "P|alpha.otf", "P|", "B|File size", "P|4 Kb", "P|",
                  "B|Copyright", "P|(c) Alpha", "P|",
                  "B|Full font name", "P|Alpha Book", "P|",
                  "B|Version", "P|Version 1.0", "P|",
                  "B|License description", "P|Line one", "P|Line two", "P|Line three", "P|",
                  "B|Full font name", "P|Alpha Book Two", "P|"});

    // Listed out of order; the report follows the index (sorted by path).
    // 1536 and 2560 bytes show 2 Kb each; the family's 5496 bytes show 5 Kb,
    // not the 6 that the per-file figures add up to.
    QStringList four = lines({"N|Summary of \"Quill Sans\" Font Family", "P|", "P|Quantity of font subfamilys - 4",
                              "P|Family size - 5 Kb", "P|Files:", "P|    - a-regular.ttf", "P|    - b-bold.ttf",
                              "P|    - c-italic.ttf", "P|    - d-bolditalic.ttf", "P|"});
    // The pairs stand in path order, the order of the report, and not in the order in which the
    // row lists the files.
    const std::pair<const char *, const char *> faces[] = {
        {"Regular", "a-regular.ttf"}, {"Bold", "b-bold.ttf"}, {"Italic", "c-italic.ttf"}, {"Bold Italic", "d-bolditalic.ttf"}};
    // 1536 and 2560 bytes both round to 2 Kb; 700 bytes are about 0.68 Kb and show as 1.
    const char *kb[] = {"2", "2", "1", "1"};
    for (int i = 0; i < 4; ++i) {
        const std::string sub = faces[i].first;
        const std::string full = sub == "Regular" ? "Quill Sans" : "Quill Sans " + sub;
        // A PostScript name has no spaces, so "QuillSans-Bold Italic" has to become
        // "QuillSans-BoldItalic" to match what the builder writes.
        std::string postScript = "QuillSans-" + sub;
        std::erase(postScript, ' ');
        four << fileHead(sub, faces[i].second, kb[i]) << entry("Full font name", full) << entry("Postscript name", postScript);
    }
    // Paths, fonts and sizes are shuffled alike: the 700 in front belongs to d-bolditalic.ttf, the
    // 1536 to a-regular.ttf.
    QTest::newRow("C: four files, 1536 and 2560 bytes among them")
        << false << QStringLiteral("Quill Sans")
        << QStringList{QStringLiteral("/fonts/d-bolditalic.ttf"), QStringLiteral("/fonts/b-bold.ttf"),
                       QStringLiteral("/fonts/a-regular.ttf"), QStringLiteral("/fonts/c-italic.ttf")}
        << QByteArrayList{font("Quill Sans", "Bold Italic"), font("Quill Sans", "Bold"), font("Quill Sans", "Regular"),
                          font("Quill Sans", "Italic")}
        << QList<qint64>{700, 2560, 1536, 700} << QStringList() << QStringList() << four;

    // The third font belongs to another family, so the report must leave it out although it shares
    // the file with the other two.
    const FontBytes coll = SfntBuilder::buildCollection(
        {SfntBuilder::withFamily("Coll", "Regular"), SfntBuilder::withFamily("Coll", "Bold"), SfntBuilder::withFamily("Other")});
    // 3000 bytes are about 2.9 Kb and show as 3. Adding the size once for each of the two fonts
    // would give 6000 bytes and show 6.
    QTest::newRow("C: two fonts of one collection, its size counted once")
        << false << QStringLiteral("Coll") << QStringList{QStringLiteral("/fonts/coll.ttc"), QStringLiteral("/fonts/coll.ttc"),
                                                          QStringLiteral("/fonts/coll.ttc")}
        << QByteArrayList{toQt(coll), toQt(coll), toQt(coll)} << QList<qint64>{3000, 3000, 3000} << QStringList() << QStringList()
        << (lines({"N|Summary of \"Coll\" Font Family", "P|", "P|Quantity of font subfamilys - 2", "P|Family size - 3 Kb",
                   "P|Files:", "P|    - coll.ttc (font 0)", "P|    - coll.ttc (font 1)", "P|"})
            << fileHead("Regular", "coll.ttc (font 0)", "3") << entry("Full font name", "Coll")
            << entry("Postscript name", "Coll-Regular")
            << fileHead("Bold", "coll.ttc (font 1)", "3") << entry("Full font name", "Coll Bold")
            << entry("Postscript name", "Coll-Bold"));

    // The size comes from the file system, as a folder listing gives it,
    // whether or not the file can be read.
    const QString locked = m_disk.filePath(QStringLiteral("a-locked.ttf"));
    // Nothing is written to disk under this name: the font is held in memory, and its size comes
    // from the listing. Both paths share a directory, so the prefixes a- and b- set their order in
    // the report.
    const QString regular = m_disk.filePath(QStringLiteral("b-regular.ttf"));
    // The locked file gets 3072 zero bytes on disk and no listed size, so its 3 Kb must come from
    // the file system; with 2048 bytes for the other file the family has 5120, or 5 Kb. No name
    // can be read from it, so its subfamily is empty and no records follow its heading.
    QTest::newRow("C: a file that cannot be opened, sized as the file system lists it")
        << false << QStringLiteral("Quill Sans") << QStringList{regular, locked}
        << QByteArrayList{font("Quill Sans", "Regular"), QByteArray(3072, '\0')} << QList<qint64>{2048, -1}
        << QStringList() << QStringList{locked}
        << (lines({"N|Summary of \"Quill Sans\" Font Family", "P|", "P|Quantity of font subfamilys - 2",
                   "P|Family size - 5 Kb", "P|Files:", "P|    - a-locked.ttf", "P|    - b-regular.ttf", "P|"})
            << fileHead("", "a-locked.ttf", "3")
            << fileHead("Regular", "b-regular.ttf", "2") << entry("Full font name", "Quill Sans")
            << entry("Postscript name", "QuillSans-Regular"));

    // The scan has already put the subfamily and the size into the index, so the heading is
    // complete. Only the name records, which the report reads from the file itself, are absent.
    QTest::newRow("C: a file gone before the report reads it")
        << false << QStringLiteral("Quill Sans") << quill << quillFont << QList<qint64>{2048} << quill << QStringList()
        << (lines({"N|Summary of \"Quill Sans\" Font Family", "P|", "P|Quantity of font subfamilys - 1",
                   "P|Family size - 2 Kb", "P|Files:", "P|    - quill.ttf", "P|"})
            << fileHead("Regular", "quill.ttf", "2"));
}

void TestInfoReport::layouts()
{
    QFETCH(bool, selectedListEmpty);
    QFETCH(QString, family);
    QFETCH(QStringList, paths);
    QFETCH(QByteArrayList, fonts);
    QFETCH(QList<qint64>, sizes);
    QFETCH(QStringList, goneAfterScan);
    QFETCH(QStringList, unopenable);
    QFETCH(QStringList, expected);

    // Two sets of files play the file system at two moments: the index is built from atScan and
    // the report reads from atReport. A file present only in the first has vanished in between.
    MemoryFiles atScan, atReport;
    std::vector<FontFileRef> refs;
    std::map<std::string, int> facesSeen;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const std::string path = paths[i].toStdString();
        // The counter starts at 0 for a new path, so a collection listed three times gets the
        // fonts 0, 1 and 2.
        FontFileRef ref{path, facesSeen[path]++, {}, {}};
        if (unopenable.contains(paths[i])) {
            QVERIFY(writeFile(path, fromQt(fonts[i])));
            // No name can be read from such a file. Without the family from the listing it would
            // belong to none and drop out of the report.
            ref.listedFamily = family.toStdString();
        } else {
            // Files go into memory only on this branch. An unopenable one exists on disk alone, so
            // both openers fail on it while its size can still be asked for.
            atScan.add(path, fromQt(fonts[i]));
            if (!goneAfterScan.contains(paths[i]))
                atReport.add(path, fromQt(fonts[i]));
        }
        // A size of -1 leaves ref.size empty, and the scan has to find the size itself.
        if (sizes[i] >= 0)
            ref.size = quint64(sizes[i]);
        refs.push_back(ref);
    }
    InfoLines report;
    if (selectedListEmpty) {
        report = InfoReport::selectedListEmpty();
    } else {
        // The order matters: the index has to be complete before the report opens files through
        // the second set.
        const FontFileIndex index = ScanFontFolder(refs, atScan.opener());
        report = InfoReport::forFamily(family.toStdString(), index, atReport.opener());
    }
    QCOMPARE(render(report), expected);
}

void TestInfoReport::hostileFileIsCapped()
{
    // Thousands of English records, all long; the file's block must stop.
    SfntBuilder hostile = SfntBuilder::withFamily("Hostile");
    const std::string longText(2000, 'x');
    // The records alternate between name IDs 0 and 10. Every third one carries the 2000-byte text,
    // about 2,000,000 bytes in all, and the others take two lines each, so the report is pushed
    // both by length and by number of lines.
    for (int i = 0; i < 3000; ++i)
        hostile.addName(i % 2 == 0 ? 0 : 10, i % 3 == 0 ? longText : std::string("short\nline"));
    MemoryFiles files;
    files.add("/fonts/hostile.ttf", hostile.build());
    const FontFileRef refs[] = {{"/fonts/hostile.ttf", 0, {}, {}}};
    const FontFileIndex index = ScanFontFolder(refs, files.opener());

    InfoReport::Limits limits;
    // Far below what 3000 records need, so this report has to be cut by its line count.
    limits.maxLinesPerFile = 500;
    const InfoLines report = InfoReport::forFamily("Hostile", index, files.opener(), limits);
    QCOMPARE(report.back(), (InfoLine{"(truncated)", InfoStyle::Plain}));
    // 7 lines of summary for one file, 10 of its heading, 500 of records and the closing
    // "(truncated)": 518 at most.
    QVERIFY(report.size() <= 7 + 10 + 500 + 1);

    // Back to the default limits, so the 500 lines set above no longer apply to the second report.
    limits = {};
    const InfoLines byText = InfoReport::forFamily("Hostile", index, files.opener(), limits);
    QCOMPARE(byText.back(), (InfoLine{"(truncated)", InfoStyle::Plain}));
    // Adds up the text of every line, which includes headings and labels and not just what came
    // from the font.
    std::size_t text = 0;
    for (const InfoLine &line : byText)
        text += line.text.size();
    // The limit concerns the text taken from names; the extra 4096 bytes leave room for the
    // report's own wording.
    QVERIFY(text <= limits.names.maxTextBytes + 4096);
}

QTEST_GUILESS_MAIN(TestInfoReport)
#include "tst_inforeport.moc"
