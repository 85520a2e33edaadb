// The command-line companion: its output columns in both profiles, escaped
// texts, and a file it cannot read named on standard error with exit code 1
// after the other files are printed.

#include "OpenTypeTables.h"
#include "SfntBuilder.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere::test;

namespace {

// The exit code starts at -1, which no row expects, so a run that never finished cannot pass for a
// good one.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program to its end and collects both streams. A program that does not start, takes more
// than ten seconds or crashes gives -1.
Run run(const QStringList &arguments)
{
    QProcess process;
    // QStringLiteral works on a literal only, so the build has to define the macro as a quoted
    // path.
    process.start(QStringLiteral(QUILLMERE_NAMES_BINARY), arguments);
    // Ends the program's standard input, so that a read from it would meet the end at once instead
    // of waiting.
    process.closeWriteChannel();
    Run result;
    // False for a failed start as well as for a timeout. A process still running is killed when
    // the QProcess goes out of scope.
    if (!process.waitForFinished(10000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

class TestQuillmereNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void output_data();
    void output();

private:
    // Holds the fonts that initTestCase writes once for all rows. The rows only read them, so
    // their order does not matter.
    QTemporaryDir m_dir;
    QString m_font, m_collection, m_missing, m_text, m_flex, m_flexSize;
};

void TestQuillmereNames::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_font = m_dir.filePath(QStringLiteral("names.ttf"));
    m_collection = m_dir.filePath(QStringLiteral("pair.ttc"));
    m_missing = m_dir.filePath(QStringLiteral("missing.ttf"));
    // A font's directory begins after 12 bytes, and the text written here has exactly 12
    // characters in front of "name", which puts the word where the first record's tag would be.
    m_text = m_dir.filePath(QStringLiteral("notes.ttf"));
    SfntBuilder font = SfntBuilder::withFamily("Names", "Bold");
    // A line break, a tab and a backslash are the characters that would upset output made of lines
    // and tab-separated columns. The report row expects them as \n, \t and \\.
    font.addName(0, "Line one\nTab\there \\ end");
    QVERIFY(writeFile(m_font.toStdString(), font.build()));
    QVERIFY(writeFile(m_collection.toStdString(),
                      SfntBuilder::buildCollection({SfntBuilder::withFamily("Pair One"),
                                                    SfntBuilder::withFamily("Pair Two", "Italic")})));
    // Text whose bytes, read as a table directory, hold the tag "name" at
    // the first record: only a font's own version word makes it a font.
    QVERIFY(writeFile(m_text.toStdString(), std::string_view("<?xml v=1.0 name=\"no font\"?>\n")));
    m_flex = m_dir.filePath(QStringLiteral("flex.ttf"));
    SfntBuilder flex = SfntBuilder::withFamily("Flex");
    // The revision is a 16.16 fixed-point number: 0x00018000 is 1 and 0x8000/0x10000, printed as
    // 1.500. The two characters and glyph 0 make the 3 glyphs expected.
    flex.setCharacters("ab").setFsType(0x0008).setVendor("ABCD").setFontRevision(0x00018000);
    flex.addName(256, "Weight").addName(257, "Thin").addName(258, "Alt\ta");
    // The axis and the first instance refer to IDs 256 and 257 added above. The second instance
    // refers to 300, which has no record, so its line is expected to end in an empty column.
    flex.setRawTable("fvar", fvarTable({{"wght", 100, 400, 900.5, 256}}, {{257, {100}}, {300, {900}}}));
    // The scripts are given as latn, DFLT and expected as DFLT,latn, so the output must sort them.
    // Feature ss01 takes its name from ID 258, whose tab must come out escaped.
    flex.setRawTable("GSUB", layoutTable({"latn", "DFLT"}, {{"liga"}, {"ss01", 258}}).bytes);
    // Four bytes are too few for even the table's header. The program has to call the table
    // damaged, still print every other fact and exit with 0.
    flex.setRawTable("GPOS", std::string(4, '\0'));
    const FontBytes flexBytes = flex.build();
    // The size is known only once the font is built, so it is kept for the placeholder "@size" in
    // the expected lines.
    m_flexSize = QString::number(flexBytes.size());
    QVERIFY(writeFile(m_flex.toStdString(), flexBytes));
}

void TestQuillmereNames::output_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out"); // "@font", "@pair", "@missing", "@text", "@flex" stand for the paths
    QTest::addColumn<QStringList>("err");

    // Lets the rows below write plain literals, read as UTF-8, where QStringList would want a
    // QString for each.
    const auto l = [](std::initializer_list<const char *> items) {
        QStringList list;
        for (const char *item : items)
            list << QString::fromUtf8(item);
        return list;
    };
    QTest::newRow("report profile")
        << l({"@font"}) << 0
        << l({"@font\t0\t4\tFull font name\tNames Bold", "@font\t0\t6\tPostscript name\tNames-Bold",
              "@font\t0\t0\tCopyright\tLine one\\nTab\\there \\\\ end"})
        << QStringList();
    QTest::newRow("index profile, every font of a collection")
        << l({"--index", "@pair", "@font"}) << 0
        << l({"@pair\t0\tPair One\tRegular\tPair One", "@pair\t1\tPair Two\tItalic\tPair Two Italic",
              "@font\t0\tNames\tBold\tNames Bold"})
        << QStringList();
    // Both unreadable files stand before the good one, so its line appears only if the program
    // carries on after a failure. The exit code 1 then still tells of them.
    QTest::newRow("unreadable files: named, exit 1, the others still printed")
        << l({"--index", "@missing", "@text", "@font"}) << 1
        << l({"@font\t0\tNames\tBold\tNames Bold"})
        << l({"quillmere-names: @missing: No such file or directory",
              "quillmere-names: @text: no naming table (not a TrueType or OpenType font)"});
    QTest::newRow("facts: a variable font with a damaged GPOS")
        << l({"--facts", "@flex"}) << 0
        << l({"@flex\t0\toutlines\tTrueType", "@flex\t0\tfaces\t1", "@flex\t0\tsize\t@size",
              "@flex\t0\tglyphs\t3", "@flex\t0\tunitsPerEm\t1000", "@flex\t0\trevision\t1.500",
              "@flex\t0\tvendor\tABCD", "@flex\t0\tfsType\t8", "@flex\t0\tfvar\tread",
              "@flex\t0\taxis\twght\t100\t400\t900.5\tWeight", "@flex\t0\tinstance\t257\tThin",
              "@flex\t0\tinstance\t300\t", "@flex\t0\tGSUB\tread", "@flex\t0\tGSUB.scripts\tDFLT,latn",
              "@flex\t0\tGSUB.features\tliga,ss01", "@flex\t0\tGSUB.name\tss01\tAlt\\ta",
              "@flex\t0\tGPOS\tdamaged"})
        << QStringList();
    // These fonts have no fvar, GSUB or GPOS table, and no line is expected for an absent one,
    // unlike the damaged GPOS above. The size is that of the whole collection file, the same for
    // both fonts.
    QTest::newRow("facts: every font of a collection; a file that is no font")
        << l({"--facts", "@text", "@pair"}) << 1
        << l({"@pair\t0\toutlines\tTrueType", "@pair\t0\tfaces\t2", "@pair\t0\tsize\t@pairsize",
              "@pair\t0\tglyphs\t96", "@pair\t0\tunitsPerEm\t1000", "@pair\t0\trevision\t1.000",
              "@pair\t0\tvendor\tQLMR", "@pair\t0\tfsType\t0",
              "@pair\t1\toutlines\tTrueType", "@pair\t1\tfaces\t2", "@pair\t1\tsize\t@pairsize",
              "@pair\t1\tglyphs\t96", "@pair\t1\tunitsPerEm\t1000", "@pair\t1\trevision\t1.000",
              "@pair\t1\tvendor\tQLMR", "@pair\t1\tfsType\t0"})
        << l({"quillmere-names: @text: no font tables (not a TrueType or OpenType font)"});
    // Wrong usage has its own exit code, 2, apart from the 1 for files that cannot be read.
    QTest::newRow("no file") << QStringList() << 2 << QStringList()
                             << l({"usage: quillmere-names [--index | --facts] FILE..."});
}

void TestQuillmereNames::output()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    QFETCH(QStringList, err);
    // Puts the real paths and sizes in place of the placeholders, on a copy of the list. It serves
    // the arguments and both expected outputs, so they always name the same files.
    auto paths = [&](QStringList list) {
        // Must come before "@pair" is replaced, or "@pairsize" would turn into the collection's
        // path followed by "size".
        list.replaceInStrings(QStringLiteral("@pairsize"), QString::number(QFileInfo(m_collection).size()));
        list.replaceInStrings(QStringLiteral("@size"), m_flexSize);
        list.replaceInStrings(QStringLiteral("@font"), m_font);
        list.replaceInStrings(QStringLiteral("@pair"), m_collection);
        list.replaceInStrings(QStringLiteral("@missing"), m_missing);
        list.replaceInStrings(QStringLiteral("@text"), m_text);
        list.replaceInStrings(QStringLiteral("@flex"), m_flex);
        return list;
    };
    const Run result = run(paths(arguments));
    QCOMPARE(result.exitCode, exitCode);
    // The output ends in a line break, and splitting there leaves an empty last part, which is
    // skipped. An empty stream likewise gives an empty list.
    QCOMPARE(result.out.split(u'\n', Qt::SkipEmptyParts), paths(out));
    QCOMPARE(result.err.split(u'\n', Qt::SkipEmptyParts), paths(err));
}

QTEST_GUILESS_MAIN(TestQuillmereNames)
#include "tst_quillmerenames.moc"
