// The command-line companion: its output columns in both profiles, escaped
// texts, and a file it cannot read named on standard error with exit code 1
// after the other files are printed.

#include "SfntBuilder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere::test;

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUILLMERE_NAMES_BINARY), arguments);
    process.closeWriteChannel();
    Run result;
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
    QTemporaryDir m_dir;
    QString m_font, m_collection, m_missing, m_text;
};

void TestQuillmereNames::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_font = m_dir.filePath(QStringLiteral("names.ttf"));
    m_collection = m_dir.filePath(QStringLiteral("pair.ttc"));
    m_missing = m_dir.filePath(QStringLiteral("missing.ttf"));
    m_text = m_dir.filePath(QStringLiteral("notes.ttf"));
    SfntBuilder font = SfntBuilder::withFamily("Names", "Bold");
    font.addName(0, "Line one\nTab\there \\ end");
    QVERIFY(writeFile(m_font.toStdString(), font.build()));
    QVERIFY(writeFile(m_collection.toStdString(),
                      SfntBuilder::buildCollection({SfntBuilder::withFamily("Pair One"),
                                                    SfntBuilder::withFamily("Pair Two", "Italic")})));
    // Text whose bytes, read as a table directory, hold the tag "name" at
    // the first record: only a font's own version word makes it a font.
    QVERIFY(writeFile(m_text.toStdString(), std::string_view("<?xml v=1.0 name=\"no font\"?>\n")));
}

void TestQuillmereNames::output_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out"); // "@font", "@pair", "@missing", "@text" stand for the paths
    QTest::addColumn<QStringList>("err");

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
    QTest::newRow("unreadable files: named, exit 1, the others still printed")
        << l({"--index", "@missing", "@text", "@font"}) << 1
        << l({"@font\t0\tNames\tBold\tNames Bold"})
        << l({"quillmere-names: @missing: No such file or directory",
              "quillmere-names: @text: no naming table (not a TrueType or OpenType font)"});
    QTest::newRow("no file") << QStringList() << 2 << QStringList()
                             << l({"usage: quillmere-names [--index] FILE..."});
}

void TestQuillmereNames::output()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    QFETCH(QStringList, err);
    auto paths = [&](QStringList list) {
        list.replaceInStrings(QStringLiteral("@font"), m_font);
        list.replaceInStrings(QStringLiteral("@pair"), m_collection);
        list.replaceInStrings(QStringLiteral("@missing"), m_missing);
        list.replaceInStrings(QStringLiteral("@text"), m_text);
        return list;
    };
    const Run result = run(paths(arguments));
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out.split(u'\n', Qt::SkipEmptyParts), paths(out));
    QCOMPARE(result.err.split(u'\n', Qt::SkipEmptyParts), paths(err));
}

QTEST_GUILESS_MAIN(TestQuillmereNames)
#include "tst_quillmerenames.moc"
