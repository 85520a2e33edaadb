// Qt's configuration at start: the interface faces of the last start, kept
// in a cache file, give it at once when they still fit; otherwise it is
// sorted from the full configuration, and the file follows what the full
// configuration sorts. Runs the two threads as the program does.

#include "platform/fontconfig/FontconfigSource.h"
#include "platform/fontconfig/QtFonts.h"

#include "FixtureFonts.h"
#include "SfntBuilder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <limits>
#include <memory>
#include <thread>

#include <sys/stat.h>

using namespace quillmere;
using namespace quillmere::test;

namespace {

using Families = std::vector<std::string>;

// One start: the font thread offers, loads and builds; the main thread
// takes the configuration for its families.
struct Start
{
    // Null when the handover gives Qt no configuration, so tests check it before they use it.
    std::unique_ptr<QtFontConfig> config;
    // Filled in by the font thread, so it may be read only after that thread has been joined.
    std::unique_ptr<FontconfigSource> source;
    // True when the configuration came from the cache file, false when it was sorted from the full
    // configuration.
    bool tookCached = false;
    // Set by comparing with the full configuration, so it is known only after the source has
    // loaded. A start can have taken the cached faces and still be stale.
    bool stale = false;
};

// Runs the offer and the load on a second thread while the calling thread asks for its families.
// Nothing here orders take() against offerCached(), so the handover has to cope with either coming
// first. By the time this returns, the thread has ended and the handover is destroyed, so tests
// can look at the cache file straight away.
Start start(const QString &cacheFile, const QString &conf, const Families &families)
{
    Start result;
    QtFontsHandover handover(cacheFile);
    // The lambda holds references to the handover, the result and the configuration path, so the
    // thread must be joined before this function returns. The offer comes before the source is
    // built because kept faces can then be handed over without waiting for the full load;
    // buildIfRefused() needs that source and so comes last.
    std::thread fonts([&] {
        handover.offerCached(conf);
        result.source = std::make_unique<FontconfigSource>(conf);
        handover.buildIfRefused(*result.source);
    });
    result.config = handover.take(families);
    // The join makes the source written by the font thread visible here. cachedIsStale()
    // dereferences it two lines on, so it cannot move above this line.
    fonts.join();
    result.tookCached = handover.tookCached();
    result.stale = handover.cachedIsStale(*result.source);
    return result;
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check in here ends only this helper. The calling test runs on, though Qt Test still
// records the failure.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives no value when the text does not parse. An empty optional never equals a set of faces, so
// comparing this result with the expected faces also proves that the file could be read back.
std::optional<InterfaceFaces> cached(const QString &path)
{
    // Kept in a named variable because the view passed to parse() points into these bytes. The
    // explicit size lets the view cover zero bytes too.
    const QByteArray bytes = readAll(path);
    return InterfaceFaces::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace

// Each test works on the paths that init() sets. Most call start() one or more times with the same
// cache file, so that a later start meets what an earlier one, or the test itself, left there.
class TstQtFontsHandover final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstStartSortsAndKeepsTheFaces();
    void nextStartTakesTheKeptFaces();
    void otherFamiliesAreSortedAnew();
    void keptFacesThatNoLongerFit_data();
    void keptFacesThatNoLongerFit();
    void keptFacesOfOtherFamiliesAreNoticed();
    void keptFacesOfACollectionAreFoundByNumber();
    void damagedCacheFiles_data();
    void damagedCacheFiles();
    void cacheFileIsNeverWrittenThroughALink_data();
    void cacheFileIsNeverWrittenThroughALink();
    void roundTrip_data();
    void roundTrip();
    void abandonedStartLeavesQtTheStandardConfiguration();

private:
    QTemporaryDir m_dir;
    std::filesystem::path m_fonts;
    QString m_conf;
    QString m_cacheFile;
};

void TstQtFontsHandover::init()
{
    // Qt Test calls init() before each data row as well as each plain test, so no row finds a
    // cache file left by the row before it.
    m_dir = QTemporaryDir();   // a world of each test's own
    QVERIFY(m_dir.isValid());
    const std::filesystem::path root = m_dir.path().toStdString();
    std::string error;
    QVERIFY2(writeStandardFixtureSet(root, &error), error.c_str());
    m_fonts = root / "fonts";
    m_conf = QString::fromStdString((root / "fonts.conf").string());
    // Nothing here creates the folders of this path. A test that plants its own cache file has to
    // make them first, and the first start has to manage without them.
    m_cacheFile = m_dir.path() + QStringLiteral("/xdg-cache/quillmere/interface-fonts");
}

void TstQtFontsHandover::firstStartSortsAndKeepsTheFaces()
{
    const Start first = start(m_cacheFile, m_conf, {"Quill Sans"});
    QVERIFY(first.config);
    QVERIFY(!first.tookCached);
    QVERIFY(!first.stale);
    const InterfaceFaces faces = first.config->interfaceFaces();
    // The expected value is sorted a second time from the loaded source, so the configuration Qt
    // received is checked against the full one and not against itself.
    QCOMPARE(faces, QtFontConfig::sortInterface(*first.source, {"Quill Sans"}));
    QCOMPARE(faces.families, Families{"Quill Sans"});
    // Each face is a pair of file path and face number; a file with a single font has number 0.
    QCOMPARE(faces.faces.front(), std::pair(m_fonts.string() + "/quill-sans-regular.ttf", 0));
    QCOMPARE(cached(m_cacheFile), faces);
}

void TstQtFontsHandover::nextStartTakesTheKeptFaces()
{
    const Start first = start(m_cacheFile, m_conf, {"Quill Sans"});
    // Read before the second start, so that the comparison at the end notices if taking the kept
    // faces changed the file.
    const QByteArray kept = readAll(m_cacheFile);
    const Start next = start(m_cacheFile, m_conf, {"Quill Sans"});
    QVERIFY(next.config);
    QVERIFY(next.tookCached);
    QVERIFY(!next.stale);
    QCOMPARE(next.config->interfaceFaces(), first.config->interfaceFaces());
    QCOMPARE(next.config->faceCount(), first.config->faceCount());
    QCOMPARE(readAll(m_cacheFile), kept);
}

void TstQtFontsHandover::otherFamiliesAreSortedAnew()
{
    (void)start(m_cacheFile, m_conf, {"Quill Sans"});
    // A desktop theme's family joined the interface's.
    const Families families{"Quill Sans", "Alpha Serif"};
    // The file was kept for one family and two are now asked for. The kept faces are refused even
    // though the first family is the same, and the file then lists both families in the order
    // asked.
    const Start next = start(m_cacheFile, m_conf, families);
    QVERIFY(next.config);
    QVERIFY(!next.tookCached);
    QCOMPARE(next.config->interfaceFaces(), QtFontConfig::sortInterface(*next.source, families));
    QCOMPARE(cached(m_cacheFile)->families, families);
}

void TstQtFontsHandover::keptFacesThatNoLongerFit_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("font added to the folder") << "added";
    QTest::newRow("font removed from the folder") << "removed";
    QTest::newRow("another configuration file") << "config";
}

// The first start fills the cache file, then one thing changes, then a second start must refuse
// what was kept. Each row changes either the font folder or the configuration's path.
void TstQtFontsHandover::keptFacesThatNoLongerFit()
{
    QFETCH(QString, change);
    (void)start(m_cacheFile, m_conf, {"Quill Sans"});
    QString conf = m_conf;
    if (change == QLatin1String("added"))
        QVERIFY(writeFile(m_fonts / "late-arrival.ttf", SfntBuilder::withFamily("Late Arrival").build()));
    if (change == QLatin1String("removed"))
        QVERIFY(std::filesystem::remove(m_fonts / "quill-sans-bold.ttf"));
    // The copy has the same contents, so what differs is the path. Kept faces belong to the
    // configuration file they were sorted from, and that path is stored with them.
    if (change == QLatin1String("config")) {
        conf = m_dir.path() + QStringLiteral("/other.conf");
        QVERIFY(QFile::copy(m_conf, conf));
    }
    // fontconfig's cache of the folder no longer fits it, or the faces were
    // sorted in another configuration: sorted anew, and kept.
    const Start next = start(m_cacheFile, conf, {"Quill Sans"});
    QVERIFY(next.config);
    QVERIFY(!next.tookCached);
    const InterfaceFaces fresh = QtFontConfig::sortInterface(*next.source, {"Quill Sans"});
    QCOMPARE(next.config->interfaceFaces(), fresh);
    QCOMPARE(cached(m_cacheFile), fresh);
}

void TstQtFontsHandover::keptFacesOfOtherFamiliesAreNoticed()
{
    // The kept faces fit their folder but are no longer what the family
    // sorts (a rule or a font elsewhere changed): taken at start, then
    // found stale once the full configuration is loaded.
    const InterfaceFaces wrong{m_conf.toStdString(), {"Quill Sans"}, {{m_fonts.string() + "/alpha-serif.ttf", 0}}};
    QVERIFY(QDir().mkpath(QFileInfo(m_cacheFile).path()));
    (void)start(m_dir.path() + QStringLiteral("/unused"), m_conf, {"Quill Sans"}); // fontconfig's folder cache
    writeAll(m_cacheFile, QByteArray::fromStdString(wrong.serialized()));
    const Start next = start(m_cacheFile, m_conf, {"Quill Sans"});
    QVERIFY(next.tookCached);
    // This start keeps the wrong faces it took. The correction goes to the cache file, so the next
    // start is the one that gains from it.
    QCOMPARE(next.config->interfaceFaces(), wrong);
    QVERIFY(next.stale);
    const InterfaceFaces fresh = QtFontConfig::sortInterface(*next.source, {"Quill Sans"});
    QCOMPARE(cached(m_cacheFile), fresh);
}

void TstQtFontsHandover::keptFacesOfACollectionAreFoundByNumber()
{
    // Two faces of one file, kept in the order opposite to the file's:
    // each is found by its number, and Qt gets them in the kept order.
    const std::string collection = m_fonts.string() + "/collection.ttc";
    // Number 1 comes before number 0, so an implementation that walked the file in its own order,
    // or ignored the numbers, would not give back this list.
    const InterfaceFaces kept{m_conf.toStdString(), {"Quill Sans"}, {{collection, 1}, {collection, 0}}};
    QVERIFY(QDir().mkpath(QFileInfo(m_cacheFile).path()));
    (void)start(m_dir.path() + QStringLiteral("/unused"), m_conf, {"Quill Sans"}); // fontconfig's folder cache
    writeAll(m_cacheFile, QByteArray::fromStdString(kept.serialized()));
    const Start next = start(m_cacheFile, m_conf, {"Quill Sans"});
    QVERIFY(next.tookCached);
    QCOMPARE(next.config->interfaceFaces(), kept);
    // The count covers just the two kept faces and none of the other fonts in the folder, which
    // shows that the configuration was built from the list alone.
    QCOMPARE(next.config->faceCount(), 2);
}

void TstQtFontsHandover::damagedCacheFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray head = "quillmere interface fonts 1\nconfig\t" + m_conf.toUtf8() + "\nfamily\tQuill Sans\n";
    const QByteArray face = "face\t0\t" + QByteArray::fromStdString(m_fonts.string()) + "/quill-sans-regular.ttf\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << QByteArray("quillmere interface fonts 1\n");
    QTest::newRow("another version") << QByteArray(head + face).replace("fonts 1", "fonts 2");
    // Dropping one byte removes only the final line break; the path before it is still complete.
    QTest::newRow("cut short") << QByteArray(head + face).chopped(1);
    QTest::newRow("no face") << head;
    QTest::newRow("no family") << QByteArray(head + face).replace("family\tQuill Sans\n", "");
    QTest::newRow("face number not a number") << QByteArray(head + face).replace("face\t0", "face\tx");
    QTest::newRow("negative face number") << QByteArray(head + face).replace("face\t0", "face\t-1");
    // 2147483648 is one more than the largest 32-bit int, 2147483647.
    QTest::newRow("face number past an int") << QByteArray(head + face).replace("face\t0", "face\t2147483648");
    QTest::newRow("face number too long") << QByteArray(head + face).replace("face\t0", "face\t00000000000");
    QTest::newRow("face with no file") << QByteArray(head + "face\t0\t\n");
    QTest::newRow("family after a face") << QByteArray(head + face + "family\tAlpha Serif\n");
    QTest::newRow("unknown line") << QByteArray(head + face + "colour\tblue\n");
    // The length is given because the bytes begin with a zero. Without it the array would end
    // there and be empty, like the first row.
    QTest::newRow("binary") << QByteArray("\x00\xff\x10\n", 4);
    QTest::newRow("file that is not there") << QByteArray(head + "face\t0\t/nonexistent/quill.ttf\n");
    QTest::newRow("face number not in the file") << QByteArray(head + face).replace("face\t0", "face\t7");
    QTest::newRow("too large") << QByteArray(head + QByteArray(300 * 1024, 'x') + "\n" + face);
}

void TstQtFontsHandover::damagedCacheFiles()
{
    QFETCH(QByteArray, text);
    QVERIFY(QDir().mkpath(QFileInfo(m_cacheFile).path()));
    writeAll(m_cacheFile, text);
    // Never taken: sorted anew, and the file replaced by what was sorted.
    const Start next = start(m_cacheFile, m_conf, {"Quill Sans"});
    QVERIFY(next.config);
    QVERIFY(!next.tookCached);
    const InterfaceFaces fresh = QtFontConfig::sortInterface(*next.source, {"Quill Sans"});
    QCOMPARE(next.config->interfaceFaces(), fresh);
    // Reading the file back and comparing it with the fresh sort shows that the planted text is
    // gone, not merely ignored.
    QCOMPARE(cached(m_cacheFile), fresh);
}

void TstQtFontsHandover::cacheFileIsNeverWrittenThroughALink_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("link to a file elsewhere") << "file";
    QTest::newRow("link to a FIFO") << "fifo";
    QTest::newRow("dangling link") << "dangling";
}

// The cache file's name is made a link before the start. The start must neither read faces through
// it nor write through it, and must end with a regular file under that name.
void TstQtFontsHandover::cacheFileIsNeverWrittenThroughALink()
{
    QFETCH(QString, target);
    const QString linked = m_dir.path() + QStringLiteral("/notes.txt");
    if (target == QLatin1String("file"))
        writeAll(linked, "my notes\n");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so following
    // this link could leave the start hanging.
    if (target == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(linked).constData(), 0600), 0);
    QVERIFY(QDir().mkpath(QFileInfo(m_cacheFile).path()));
    QVERIFY(QFile::link(linked, m_cacheFile));

    const Start next = start(m_cacheFile, m_conf, {"Quill Sans"});
    QVERIFY(next.config);
    QVERIFY(!next.tookCached);
    // What the link named is as it was; the link gave way to the cache file.
    struct stat status = {};
    // lstat() looks at the name itself and follows no link. In the dangling row it must fail,
    // since a write through the link would have created the target.
    const bool exists = ::lstat(QFile::encodeName(linked).constData(), &status) == 0;
    if (target == QLatin1String("file"))
        QCOMPARE(readAll(linked), QByteArray("my notes\n"));
    if (target == QLatin1String("fifo"))
        QVERIFY(exists && S_ISFIFO(status.st_mode));
    if (target == QLatin1String("dangling"))
        QVERIFY(!exists);
    QVERIFY(!QFileInfo(m_cacheFile).isSymLink());
    QCOMPARE(cached(m_cacheFile), QtFontConfig::sortInterface(*next.source, {"Quill Sans"}));
}

void TstQtFontsHandover::roundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("face");
    QTest::addColumn<bool>("kept");
    QTest::newRow("plain") << "/fonts/a.ttf" << 0 << true;
    // A tab also separates the fields of a line. The path is the last field, so a tab inside it
    // can still be read back.
    QTest::newRow("tab and blanks") << "/fonts/a\tb c.ttf" << 0 << true;
    QTest::newRow("non-ASCII") << "/fonts/Élan ✓.otf" << 0 << true;
    // In FreeType's numbering the low 16 bits are the face index and the bits above them the named
    // instance, so 0x70002 is instance 7 of face 2. The whole number has to survive, not only its
    // low half.
    QTest::newRow("named instance") << "/fonts/variable.ttf" << 0x70002 << true;
    QTest::newRow("largest face number") << "/fonts/a.ttc" << std::numeric_limits<int>::max() << true;
    // The format has one entry to a line, so a path with a line break cannot be written.
    // serialized() then gives an empty text for the whole set instead of leaving out that one
    // face.
    QTest::newRow("line break") << "/fonts/a\nb.ttf" << 0 << false;
}

void TstQtFontsHandover::roundTrip()
{
    QFETCH(QString, file);
    QFETCH(int, face);
    QFETCH(bool, kept);
    // The row's face comes first and a fixed one follows, so a path that upset the reading of its
    // own line would also show in the next.
    const InterfaceFaces faces{"/etc/fonts/fonts.conf", {"sans-serif", "Cantarell"},
                               {{file.toStdString(), face}, {"/fonts/c.ttc", 12}}};
    const std::string text = faces.serialized();
    QCOMPARE(text.empty(), !kept);
    if (kept)
        QCOMPARE(InterfaceFaces::parse(text), faces);
}

// The font thread gives up without offering or building anything. take() must then return null
// instead of waiting for a configuration that will not come, whichever thread gets there first,
// and no cache file may appear.
void TstQtFontsHandover::abandonedStartLeavesQtTheStandardConfiguration()
{
    QtFontsHandover handover(m_cacheFile);
    std::thread fonts([&] { handover.abandon(); });
    QVERIFY(!handover.take({"Quill Sans"}));
    fonts.join();
    QVERIFY(!QFile::exists(m_cacheFile));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstQtFontsHandover)

#include "tst_qtfontshandover.moc"
