// The fixture set every test runs over: its fonts.conf must show fontconfig
// those fonts and nothing else, and writing it again changes nothing.

#include "FixtureFonts.h"
#include "FontconfigQuery.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>

using namespace quillmere::test;
using namespace Qt::StringLiterals;

// Each slot works in a temporary folder of its own, so the tests share no files and do not depend
// on their order.
class TestFixtureFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtureSetIsAllFontconfigSees();
    void fixtureSetIsDeterministicAndIdempotent();
    void confWithMarkupInPathLoads();
    void writeFileReportsFailure();
};

// Compares in both directions: the loop looks up each listed face in kFixtureFaces, and the set
// comparisons at the end catch faces or family names that are missing.
void TestFixtureFonts::fixtureSetIsAllFontconfigSees()
{
    QTemporaryDir dir;
    QVERIFY(writeStandardFixtureSet(QFile::encodeName(dir.path()).toStdString()));
    const ConfigPtr config = loadConfig(dir.filePath(u"fonts.conf"_s));
    QVERIFY(config);
    const FcFontSet *listed = FcConfigGetFonts(config.get(), FcSetSystem);
    QVERIFY(listed);

    // Exactly the table's faces, each with its ID-1 family and style among fontconfig's names.
    QSet<QString> seen, expected, families;
    // The key joins file name and face index, because the faces of a collection share one file.
    for (const FixtureFace &face : kFixtureFaces)
        expected << u"%1#%2"_s.arg(QString::fromUtf8(face.file)).arg(face.faceIndex);
    for (int i = 0; i < listed->nfont; ++i) {
        FcPattern *face = listed->fonts[i];
        const QFileInfo file(stringsOf(face, FC_FILE).value(0));
        // A font from outside the set's own folder, such as a system font, fails here.
        QCOMPARE(file.absolutePath(), QDir(dir.filePath(u"fonts"_s)).absolutePath());
        const int index = intOf(face, FC_INDEX);
        const auto row = std::find_if(kFixtureFaces.begin(), kFixtureFaces.end(), [&](const FixtureFace &f) {
            return QString::fromUtf8(f.file) == file.fileName() && f.faceIndex == index;
        });
        QVERIFY2(row != kFixtureFaces.end(), qPrintable(file.fileName()));
        const QStringList names = stringsOf(face, FC_FAMILY);
        // A face may carry further family names, so contains is enough here; their union is
        // compared exactly at the end.
        QVERIFY(names.contains(QString::fromUtf8(row->family)));
        QVERIFY(stringsOf(face, FC_STYLE).contains(QString::fromUtf8(row->style)));
        seen << u"%1#%2"_s.arg(file.fileName()).arg(index);
        families.unite(QSet<QString>(names.begin(), names.end()));
    }
    QCOMPARE(seen, expected);
    QSet<QString> expectedFamilies{QString::fromUtf8(kFixtureTypographicFamily)};
    for (const std::string_view family : kFixtureFamilies)
        expectedFamilies << QString::fromUtf8(family);
    QCOMPARE(families, expectedFamilies);
}

void TestFixtureFonts::fixtureSetIsDeterministicAndIdempotent()
{
    // Two separate calls must agree, since leaving an unchanged font alone relies on its content
    // coming out the same.
    QVERIFY(standardFixtureFiles() == standardFixtureFiles());
    QTemporaryDir dir;
    const std::filesystem::path out = QFile::encodeName(dir.path()).toStdString();
    QVERIFY(writeStandardFixtureSet(out));
    // An unchanged font keeps its time stamp (and fontconfig's cache of it); a
    // font file that is not part of the set goes.
    const std::filesystem::path regular = out / "fonts" / "quill-sans-regular.ttf";
    // A whole day back, so that a rewrite would show however coarse the file system's clock is.
    const auto longAgo = std::filesystem::last_write_time(regular) - std::chrono::hours(24);
    std::filesystem::last_write_time(regular, longAgo);
    QVERIFY(writeFile(out / "fonts" / "stale.ttf", std::string("old")));

    std::string error;
    QVERIFY(writeStandardFixtureSet(out, &error));
    QVERIFY(error.empty());
    QVERIFY(std::filesystem::last_write_time(regular) == longAgo);
    QStringList expected;
    for (const FixtureFace &face : kFixtureFaces)
        expected << QString::fromUtf8(face.file);
    // The faces of one collection repeat its file name; the sort matches the QDir::Name order of
    // entryList.
    expected.removeDuplicates();
    expected.sort();
    QCOMPARE(QDir(dir.filePath(u"fonts"_s)).entryList(QDir::Files, QDir::Name), expected);
}

void TestFixtureFonts::confWithMarkupInPathLoads()
{
    QTemporaryDir dir;
    // The characters & and < are markup in XML, so the path has to be escaped in fonts.conf;
    // written as they are, the file would not parse.
    const QString fonts = dir.filePath(u"a&b<c>"_s);
    QVERIFY(writeFile(QFile::encodeName(QDir(fonts).filePath(u"x.ttf"_s)).toStdString(),
                      SfntBuilder::withFamily("Odd Path").build()));
    const std::string conf = QFile::encodeName(dir.filePath(u"fonts.conf"_s)).toStdString();
    QVERIFY(writeFontconfigConf(conf, {QFile::encodeName(fonts).toStdString()},
                                QFile::encodeName(dir.filePath(u"cache"_s)).toStdString()));
    const ConfigPtr config = loadConfig(QFile::decodeName(conf.c_str()));
    QVERIFY(config);
    const FcFontSet *listed = FcConfigGetFonts(config.get(), FcSetSystem);
    // Testing listed first keeps a null result from being dereferenced; a count of one shows that
    // the folder was found and nothing else was.
    QVERIFY(listed && listed->nfont == 1);
    QCOMPARE(stringsOf(listed->fonts[0], FC_FAMILY), QStringList{u"Odd Path"_s});
}

void TestFixtureFonts::writeFileReportsFailure()
{
    QTemporaryDir dir;
    const std::string blocker = QFile::encodeName(dir.filePath(u"file"_s)).toStdString();
    QVERIFY(writeFile(blocker, std::string("x")));
    // The parent is a regular file, so neither a folder nor a font can be created below it.
    QVERIFY(!writeFile(blocker + "/below.ttf", SfntBuilder().build()));
    // An existing folder cannot be opened as a file for writing.
    QVERIFY(!writeFile(QFile::encodeName(dir.path()).toStdString(), std::string("x")));
}

// Supplies main() with a QCoreApplication. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFixtureFonts)
#include "tst_fixturefonts.moc"
