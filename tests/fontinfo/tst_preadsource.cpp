// The file source the index reads fonts through: only regular files, never
// a wait on a FIFO, reads clipped to the file, and the same names as from
// memory when the naming table lies far from the directory.

#include "fontinfo/FontFileIndex.h"
#include "fontinfo/NameTable.h"
#include "platform/files/PreadSource.h"

#include "MemoryFiles.h"
#include "SfntBuilder.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace quillmere;
using namespace quillmere::test;

// The tests share one temporary folder, so each uses file names of its own. The folder and what is
// in it go when the object is destroyed.
class TestPreadSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void readsClippedToTheFile();
    void farNameTableReadsAsFromMemory();
    void scanGoesOnPastUnreadableFiles();

private:
    QTemporaryDir m_dir;
};

void TestPreadSource::refusesWhatIsNotARegularFile_data()
{
    // The kind decides what the test creates and also begins the file's name, which keeps the rows
    // apart in the shared folder.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO named x.ttf") << QStringLiteral("fifo") << QStringLiteral("Not a regular file");
    QTest::newRow("folder named x.ttf") << QStringLiteral("folder") << QStringLiteral("Is a directory");
    // This reason and the folder's are the system's own error texts in English. The FIFO's is not
    // one, since opening a FIFO is no error to the system.
    QTest::newRow("missing file") << QStringLiteral("missing") << QStringLiteral("No such file or directory");
}

void TestPreadSource::refusesWhatIsNotARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const std::string path = (m_dir.path() + u'/' + kind + QStringLiteral("-x.ttf")).toStdString();
    // The kind "missing" matches neither branch, so nothing is created at its path.
    if (kind == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    else if (kind == QStringLiteral("folder"))
        QCOMPARE(::mkdir(path.c_str(), 0700), 0);
    // A FIFO without a writer would block a plain open for reading forever.
    const OpenResult opened = PreadSource::open(path);
    // A refusal gives no source, and the error names the path just as it was passed in.
    QVERIFY(!opened.source);
    QCOMPARE(opened.error.path, path);
    QCOMPARE(QString::fromStdString(opened.error.reason), reason);
}

void TestPreadSource::readsClippedToTheFile()
{
    const std::string path = (m_dir.path() + QStringLiteral("/ten.bin")).toStdString();
    QVERIFY(writeFile(path, std::string_view("0123456789")));
    const OpenResult opened = PreadSource::open(path);
    QVERIFY(opened.source);
    QCOMPARE(opened.source->size(), 10u);
    std::array<std::byte, 8> buffer{};
    // Of the 8 bytes asked for from offset 6, the file of 10 has 4. The count returned is the only
    // sign of a short read.
    QCOMPARE(opened.source->readAt(6, buffer), std::size_t(4));
    QCOMPARE(char(buffer[0]), '6');
    QCOMPARE(opened.source->readAt(10, buffer), std::size_t(0));
    // Taken as a signed 64-bit file offset this number is -16, which pread refuses with an error.
    // The source has to answer 0 bytes without one.
    QCOMPARE(opened.source->readAt(0xFFFFFFFFFFFFFFF0ull, buffer), std::size_t(0));
    // Reading at or past the end counts as an ordinary empty read, so no error may be left from
    // the calls above.
    QVERIFY(opened.source->error().empty());
}

void TestPreadSource::farNameTableReadsAsFromMemory()
{
    // Many characters put a large glyph table before the naming table, and a
    // long licence makes the table itself larger than one read block.
    std::string characters;
    for (char32_t c = 0x100; c < 0x2000; ++c) {
        characters += char(0xC0 | (c >> 6));
        characters += char(0x80 | (c & 0x3F));
    }
    SfntBuilder builder = SfntBuilder::withFamily("Far Away", "Bold");
    // The licence takes 12,000 bytes in UTF-16. The second ID 4 record replaces the family's own
    // full name in the index, since the last one counts there.
    builder.setCharacters(characters).setNameTableLast(true).addName(13, std::string(6000, 'L')).addName(4, "Last Full");
    const FontBytes bytes = builder.build();
    // Guards the premise: in a small file the naming table would not lie far from the directory,
    // and the test would pass without trying anything.
    QVERIFY(bytes.size() > 64 * 1024);
    const std::string path = (m_dir.path() + QStringLiteral("/far.ttf")).toStdString();
    QVERIFY(writeFile(path, bytes));

    const OpenResult opened = PreadSource::open(path);
    QVERIFY(opened.source);
    MemorySource memory(bytes);
    QCOMPARE(ReadIndexNames(*opened.source), (IndexNames{"Far Away", "Bold", "Last Full"}));
    QVERIFY(ReadReportNames(*opened.source).entries == ReadReportNames(memory).entries);
    // IDs 4 and 6 from the family, then 13 and the second 4. The count matters because two equally
    // empty lists would also pass the comparison above.
    QCOMPARE(ReadReportNames(*opened.source).entries.size(), std::size_t(4));
}

void TestPreadSource::scanGoesOnPastUnreadableFiles()
{
    const QString base = m_dir.path() + QStringLiteral("/scan");
    QVERIFY(QDir().mkpath(base + QStringLiteral("/folder.ttf")));
    QCOMPARE(::mkfifo((base + QStringLiteral("/pipe.ttf")).toStdString().c_str(), 0600), 0);
    QVERIFY(writeFile((base + QStringLiteral("/real.ttf")).toStdString(), SfntBuilder::withFamily("Real").build()));
    // The list is written by hand, so it can name gone.ttf, which is never created, and put the
    // FIFO first, where waiting on it would hold up all the rest.
    std::vector<FontFileRef> refs;
    for (const char *name : {"pipe.ttf", "folder.ttf", "real.ttf", "gone.ttf"})
        refs.push_back({(base + u'/' + QString::fromLatin1(name)).toStdString(), 0, {}, {}});
    const FontFileIndex index = ScanFontFolder(refs, PreadSource::open);
    // A file that cannot be read keeps its entry, with an empty family, instead of being dropped.
    QCOMPARE(index.size(), std::size_t(4));
    QStringList families;
    for (const FontFileEntry &e : index.entries())
        families << QString::fromStdString(e.fileName + "=" + e.family);
    // The entries come back ordered by file name, not in the order of the references.
    QCOMPARE(families, (QStringList{QStringLiteral("folder.ttf="), QStringLiteral("gone.ttf="),
                                    QStringLiteral("pipe.ttf="), QStringLiteral("real.ttf=Real")}));
}

QTEST_GUILESS_MAIN(TestPreadSource)
#include "tst_preadsource.moc"
