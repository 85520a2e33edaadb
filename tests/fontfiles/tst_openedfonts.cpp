// The opened font files' owner: each file read and kept once, its faces
// drawn from its bytes under names of their own for as long as it is open,
// and no header able to make a file cost more than its size.

#include "fontfiles/OpenedFonts.h"
#include "platform/fontconfig/ApplicationFonts.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "platform/fontconfig/QtFonts.h"

#include "Ink.h"
#include "SfntBuilder.h"
#include "TestText.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Writes generated fonts to a temporary directory, opens them through OpenedFonts and checks both
// what the owner keeps and what Qt draws under the names it gives out. Drawing is checked by
// counting the pixel rows that a text inks, so every builder height has an expected figure: with
// 1000 units per em and 100 pixels, ten units make one row and a 300-unit glyph inks 30. The last
// test follows the indexes and names of faces as files are opened and closed. Qt's font list is
// shared by the whole process, so the tests look there for names they know and do not count its
// entries.
constexpr int kPixels = 100;

} // namespace

// Qt Test runs a slot ending in _data first, then the slot of the same name once per row. Each run
// makes its own OpenedFonts; what the runs share is the directory and Qt's font list.
class TestOpenedFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void facesShareTheFileBytes_data();
    void facesShareTheFileBytes();
    void headerCannotMakeAFileCostMore_data();
    void headerCannotMakeAFileCostMore();
    void facesOutliveQtReadingItsFontsAgain_data();
    void facesOutliveQtReadingItsFontsAgain();
    void closingTakesTheFacesAway();

private:
    // Gives the path only when every byte was accepted, and an empty string otherwise. The QFile
    // closes as the function returns, so the bytes are flushed before a caller opens the path. An
    // existing file of that name is truncated, which lets each data row reuse one name.
    [[nodiscard]] QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
    }
    [[nodiscard]] QString write(const QString &name, const FontBytes &bytes) { return write(name, toQt(bytes)); }

    // Lives as long as the test object, so written files stay on disk until all tests have run.
    QTemporaryDir m_dir;
};

void TestOpenedFonts::facesShareTheFileBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("inks"); // pixel rows of "HHH" at 100 pixels, face by face
    QTest::addColumn<bool>("web");
    const FontBytes thai = SfntBuilder::withFamily("Quill Thai").setGlyphHeight(300).setCharacters("H\u0E01\u0E02").build();
    QTest::newRow("TrueType") << toQt(thai) << QList<int>{30} << false;
    // One family name with three different heights: drawing the wrong face of the collection would
    // give 20, 50 or 70 rows where another of them is expected.
    QTest::newRow("collection") << toQt(SfntBuilder::buildCollection(
        {SfntBuilder::withFamily("Quill Thai", "Light").setGlyphHeight(200).setCharacters("H\u0E01"),
         SfntBuilder::withFamily("Quill Thai", "Regular").setGlyphHeight(500).setCharacters("H\u0E01"),
         SfntBuilder::withFamily("Quill Thai", "Bold").setGlyphHeight(700).setCharacters("H\u0E01")}))
                                << QList<int>{20, 50, 70} << false;
    QTest::newRow("WOFF") << toQt(SfntBuilder::toWoff(thai)) << QList<int>{30} << true;
    QTest::newRow("WOFF2") << toQt(SfntBuilder::toWoff2(thai)) << QList<int>{30} << true;
}

void TestOpenedFonts::facesShareTheFileBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, inks);
    QFETCH(bool, web);
    const QString path = write(QStringLiteral("opened.font"), bytes);
    QVERIFY(!path.isEmpty());
    OpenedFonts fonts;
    QSignalSpy changed(&fonts, &OpenedFonts::changed);
    const OpenedFonts::Outcome outcome = fonts.open(path);
    QVERIFY2(outcome.opened && outcome.problem.isEmpty(), qPrintable(outcome.problem));
    // One signal for the whole file, also when it brings three faces.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(int(fonts.faces().size()), inks.size());
    const OpenedFontFile &file = fonts.files().front();
    QCOMPARE(file.data, bytes);
    // One copy of the tables, which Qt reads in place behind a small head.
    const char *begin = file.qt.constData();
    // The tables must begin after the start of Qt's buffer and end exactly where it ends, so they
    // are its tail and not a second copy.
    QVERIFY(file.sfnt.constData() > begin && file.sfnt.constData() + file.sfnt.size() == begin + file.qt.size());
    // The head may take up to 1024 bytes for each face, so 3072 for the collection of three.
    QVERIFY(file.qt.size() - file.sfnt.size() <= 1024 * inks.size());
    if (!web)
        QCOMPARE(file.data.constData(), file.sfnt.constData());
    QSet<QString> names;
    for (int i = 0; i < inks.size(); ++i) {
        const OpenedFace &face = fonts.faces()[std::size_t(i)];
        QVERIFY(face.drawable);
        QCOMPARE(face.fileFamily, QStringLiteral("Quill Thai"));
        QVERIFY2(face.family.startsWith(face.caption) && face.family.contains(QStringLiteral("opened.font")),
                 qPrintable(face.family));
        // All faces report the same family from the file, so only these names tell them apart. A
        // duplicate would leave the set smaller than the number of faces.
        names << face.family;
        // Drawn by its own name in its own face, never the installed family's.
        QCOMPARE(familyInk(face.family, QStringLiteral("HHH"), kPixels), inks[i]);
        QVERIFY(fonts.coverage(i).characters.contains(U'\u0E01'));
    }
    QCOMPARE(names.size(), inks.size());
}

void TestOpenedFonts::headerCannotMakeAFileCostMore_data()
{
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("shown");
    QTest::newRow("four") << 4 << 4;
    // Above the limit the expected count stops growing: 4000 and 65536 listed faces must both show
    // kMaxShownFaces.
    QTest::newRow("4,000") << 4000 << int(kMaxShownFaces);
    QTest::newRow("65,536") << 65536 << int(kMaxShownFaces);
}

// A file that lists one small face tens of thousands of times shows a
// bounded number of faces, named in linear time, sharing the file's bytes.
void TestOpenedFonts::headerCannotMakeAFileCostMore()
{
    QFETCH(int, listed);
    QFETCH(int, shown);
    const FontBytes many = SfntBuilder::withFamily("Quill Many").setCharacters("H").buildListedTimes(std::uint32_t(listed));
    const QString path = write(QStringLiteral("many.ttc"), many);
    OpenedFonts fonts;
    const OpenedFonts::Outcome outcome = fonts.open(path);
    QVERIFY(outcome.opened);
    QCOMPARE(int(fonts.faces().size()), shown);
    // Hitting the limit is not a failure. The file still opens, but the problem text must give
    // both the listed and the shown count; below the limit it must be empty.
    if (listed > shown) {
        QVERIFY2(outcome.problem.contains(QLocale::c().toString(listed)) && outcome.problem.contains(QString::number(shown)),
                 qPrintable(outcome.problem));
    } else {
        QCOMPARE(outcome.problem, QString());
    }
    QSet<QString> names;
    for (const OpenedFace &face : fonts.faces())
        names << face.family;
    QCOMPARE(names.size(), shown);
    const OpenedFontFile &file = fonts.files().front();
    // The allowance grows with the faces shown, not with those listed: four faces may add 4096
    // bytes to the file's own size.
    QVERIFY2(std::size_t(file.qt.size()) <= many.size() + 1024 * std::size_t(shown), qPrintable(QString::number(file.qt.size())));
    // The last face shown must still draw its 700-unit glyphs, 70 rows at this size.
    QCOMPARE(familyInk(fonts.faces().back().family, QStringLiteral("HHH"), kPixels), 70);
}

void TestOpenedFonts::facesOutliveQtReadingItsFontsAgain_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Qt's font list read again") << "refresh";
    QTest::newRow("the lists' faces forgotten") << "forget";
}

void TestOpenedFonts::facesOutliveQtReadingItsFontsAgain()
{
    QFETCH(QString, how);
    const QString path = write(QStringLiteral("kept.ttf"),
                               SfntBuilder::withFamily("Quill Sans").setGlyphHeight(300).setCharacters("H").build());
    OpenedFonts fonts;
    QVERIFY(fonts.open(path).opened);
    const QString family = fonts.faces().front().family;
    QCOMPARE(familyInk(family, QStringLiteral("HHH"), kPixels), 30);
    // The lists hand Qt an installed family's file, then make Qt forget it.
    FontconfigSource source;
    QVERIFY(source.isValid());
    // Declared after the source it points to, so it is destroyed first.
    FaceRegistry registry;
    registry.setSource(&source);
    registry.ensure({QStringLiteral("Alpha Serif")}, false, false);
    // The forget case means something only if Qt really holds a font that the registry gave it.
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("Alpha Serif")));
    if (how == QLatin1String("refresh"))
        QVERIFY(ApplicationFonts::refresh());
    else
        registry.reset();
    // Checks the ink as well as the name, since Qt would draw an unknown family with some fallback
    // font.
    QCOMPARE(familyInk(family, QStringLiteral("HHH"), kPixels), 30);
    QVERIFY(QFontDatabase::families().contains(family));
}

void TestOpenedFonts::closingTakesTheFacesAway()
{
    const QString a = write(QStringLiteral("a.ttf"), SfntBuilder::withFamily("Quill A").build());
    const QString b = write(QStringLiteral("b.ttf"), SfntBuilder::withFamily("Quill B").build());
    OpenedFonts fonts;
    QVERIFY(fonts.open(a).opened && fonts.open(b).opened);
    const QString first = fonts.faces()[0].family;
    const QString second = fonts.faces()[1].family;
    // A failed open must report a problem and leave the two open files as they were.
    QVERIFY(fonts.open(QStringLiteral("/nonexistent/c.ttf")).problem.size() > 0);
    QCOMPARE(fonts.files().size(), std::size_t(2));
    fonts.close(0);
    QCOMPARE(fonts.faces().size(), std::size_t(1));
    // Closing file 0 moves the second file down, so its face must now refer to file 0 instead of
    // 1. Indexes kept from before a close are stale, whereas names still find their face.
    QCOMPARE(fonts.faces()[0].file, 0);
    QCOMPARE(fonts.faceNamed(second.toStdString()), 0);
    QCOMPARE(fonts.faceNamed(first.toStdString()), -1);
    QVERIFY(!QFontDatabase::families().contains(first));
    QVERIFY(QFontDatabase::families().contains(second));
    // Opened anew, a file's faces are new to Qt.
    QVERIFY(fonts.open(b).opened);
    // File b was still open here, yet its face comes back under a name other than the one saved in
    // second.
    QVERIFY(fonts.faces()[0].family != second);
    fonts.closeAll();
    QVERIFY(fonts.isEmpty());
    QVERIFY(!QFontDatabase::families().contains(second));
}

int main(int argc, char **argv)
{
    // QFontDatabase needs a QGuiApplication, so it is created before the test object and outlives
    // it.
    QGuiApplication app(argc, argv);
    TestOpenedFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_openedfonts.moc"
