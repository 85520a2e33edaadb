// The fonts Qt draws with: only the interface fonts until the lists hand it
// a family's face, in the style asked, and never more files than the limit.
// Qt starts first and the configuration becomes current before any font is
// looked up, as in the program.

#include "platform/fontconfig/FontconfigSource.h"
#include "platform/fontconfig/QtFonts.h"
#include "views/FaceCache.h"

#include "FixtureFonts.h"
#include "SfntBuilder.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using namespace quillmere;
using namespace quillmere::test;

namespace {

bool qtKnows(const QString &family)
{
    return QFontDatabase::families().contains(family);
}

// What Qt draws a family in, with no fallback to other fonts.
QFontInfo drawnIn(const QString &family, bool bold = false, bool italic = false)
{
    QFont font;
    font.setFamilies({family});
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::NoFontMerging);
    return QFontInfo(font);
}

} // namespace

class TstQtFonts final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void onlyTheInterfaceFonts();
    void familyDrawnOnceHanded_data();
    void familyDrawnOnceHanded();
    void familyNotInstalledIsLeftToQt();
    void aheadGoesOnlyWithANewFamily();
    void listSamplesDrawInTheirOwnFace_data();
    void listSamplesDrawInTheirOwnFace();
    void limitDropsTheGivenFacesOnly();
    void fontInstalledWhileRunning();
    void fontRemovedWhileRunning();
    void resortKeepsOnlyTheInterfaceFonts();
    void fontEngineReadsEveryOpenedFormat_data();
    void fontEngineReadsEveryOpenedFormat();
    void cleanup();

private:
    QTemporaryDir m_dir;
    std::filesystem::path m_fonts;
    std::unique_ptr<FontconfigSource> m_source;
    std::unique_ptr<QtFontConfig> m_config;

    // A registry as the program has it: matching in the full configuration,
    // handing faces to the one Qt draws with.
    std::unique_ptr<FaceRegistry> registry(int limit = 1000)
    {
        auto result = std::make_unique<FaceRegistry>(limit);
        result->setSource(m_source.get());
        result->setQtConfig(m_config.get());
        return result;
    }
};

void TstQtFonts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const std::filesystem::path root = m_dir.path().toStdString();
    m_fonts = root / "fonts";
    std::filesystem::create_directories(m_fonts);
    for (const auto &[name, bytes] : standardFixtureFiles())
        QVERIFY(writeFile(m_fonts / name, bytes));
    QVERIFY(writeFontconfigConf(root / "fonts.conf", {m_fonts}, root / "cache"));
    m_source = std::make_unique<FontconfigSource>(QString::fromStdString((root / "fonts.conf").string()));
    QVERIFY(m_source->isValid());

    m_config = QtFontConfig::build(*m_source, {"Quill Sans"});
    QVERIFY(m_config);
    QVERIFY(m_config->faceCount() > 0);
    m_config->makeCurrent();
    QVERIFY(m_config->isCurrent());
}

void TstQtFonts::onlyTheInterfaceFonts()
{
    // The interface family with its regular to bold faces.
    QVERIFY(qtKnows(QStringLiteral("Quill Sans")));
    const QStringList styles = QFontDatabase::styles(QStringLiteral("Quill Sans"));
    QVERIFY2(styles.contains(QStringLiteral("Bold")), qPrintable(styles.join(u',')));
    QCOMPARE(drawnIn(QStringLiteral("Quill Sans"), true).styleName(), QStringLiteral("Bold"));
    // Families that add no characters to it stay out of Qt's database.
    for (const char *family : {"Alpha Serif", "beta Mono", "Zeta Display Light", "Collection Two"})
        QVERIFY2(!qtKnows(QString::fromUtf8(family)), family);
}

void TstQtFonts::familyDrawnOnceHanded_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("style");
    QTest::newRow("regular") << "Alpha Serif" << false << "Regular";
    QTest::newRow("face 1 of a collection") << "Collection Two" << true << "Bold";
    QTest::newRow("legacy name beside a typographic one") << "Zeta Display Light" << false << "Light";
    QTest::newRow("lower-case first") << "beta Mono" << false << "Regular";
}

void TstQtFonts::familyDrawnOnceHanded()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(QString, style);
    QVERIFY(!qtKnows(family));
    const auto registry = this->registry();
    registry->ensure({family}, bold, false);
    QCOMPARE(registry->faceCount(), 1);
    QVERIFY(registry->knows(family, bold, false));
    const QFontInfo info = drawnIn(family, bold);
    QCOMPARE(info.family(), family);
    QCOMPARE(info.styleName(), style);
    // Asked again: nothing more is added.
    registry->ensure({family}, bold, false);
    QCOMPARE(registry->faceCount(), 1);
}

void TstQtFonts::familyNotInstalledIsLeftToQt()
{
    const auto registry = this->registry();
    const QStringList before = QFontDatabase::families();
    registry->ensure({QStringLiteral("No Such Family")}, false, false);
    QCOMPARE(registry->faceCount(), 0);
    QCOMPARE(QFontDatabase::families(), before);
}

void TstQtFonts::aheadGoesOnlyWithANewFamily()
{
    const auto registry = this->registry();
    registry->ensure({QStringLiteral("Alpha Serif")}, false, false);
    QCOMPARE(registry->faceCount(), 1);
    // The needed family is known: nothing changes in Qt.
    registry->ensure({QStringLiteral("Alpha Serif")}, {QStringLiteral("beta Mono")}, false, false);
    QCOMPARE(registry->faceCount(), 1);
    QVERIFY(!qtKnows(QStringLiteral("beta Mono")));
    // A new needed family takes the families ahead along in its batch.
    registry->ensure({QStringLiteral("Zeta Display Light")}, {QStringLiteral("beta Mono")}, false, false);
    QCOMPARE(registry->faceCount(), 3);
    QVERIFY(qtKnows(QStringLiteral("beta Mono")));
}

void TstQtFonts::listSamplesDrawInTheirOwnFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("flags"); // the sample style's bold (1) and italic (2)
    QTest::addColumn<QString>("style");
    QTest::newRow("regular") << "Alpha Serif" << 0 << "Regular";
    QTest::newRow("bold face of its own") << "Quill Sans" << 1 << "Bold";
    QTest::newRow("italic face of its own") << "Quill Sans" << 2 << "Italic";
    QTest::newRow("bold face in a collection") << "Collection Two" << 1 << "Bold";
    QTest::newRow("non-ASCII name") << "Élan Script" << 0 << "Regular";
}

void TstQtFonts::listSamplesDrawInTheirOwnFace()
{
    QFETCH(QString, family);
    QFETCH(int, flags);
    QFETCH(QString, style);
    const auto registry = this->registry();
    FaceCache cache;
    cache.setHooks([](const QString &name) { return name; },
                   [&](const QStringList &needed, const QStringList &ahead, bool bold, bool italic) {
                       registry->ensure(needed, ahead, bold, italic);
                   });
    SampleStyle sample;
    sample.flags = std::uint8_t(flags);
    cache.setStyle(sample);
    cache.prepare({family});
    const QFontInfo info(cache.font(family));
    QCOMPARE(info.family(), family);
    QCOMPARE(info.styleName(), style);
}

void TstQtFonts::limitDropsTheGivenFacesOnly()
{
    const auto registry = this->registry(2);
    registry->ensure({QStringLiteral("Alpha Serif"), QStringLiteral("beta Mono")}, false, false);
    QCOMPARE(registry->faceCount(), 2);
    QCOMPARE(registry->resets(), 0);
    // A third face passes the limit: Qt forgets the two and gets the third.
    registry->ensure({QStringLiteral("Zeta Display Light")}, false, false);
    QCOMPARE(registry->resets(), 1);
    QCOMPARE(registry->faceCount(), 1);
    QVERIFY(qtKnows(QStringLiteral("Zeta Display Light")));
    QVERIFY(!qtKnows(QStringLiteral("Alpha Serif")));
    QVERIFY(!registry->knows(QStringLiteral("Alpha Serif"), false, false));
    // The interface fonts stay.
    QVERIFY(qtKnows(QStringLiteral("Quill Sans")));
    QCOMPARE(drawnIn(QStringLiteral("Quill Sans"), true).styleName(), QStringLiteral("Bold"));
    // Asked again, a forgotten family comes back.
    registry->ensure({QStringLiteral("Alpha Serif")}, false, false);
    QCOMPARE(drawnIn(QStringLiteral("Alpha Serif")).family(), QStringLiteral("Alpha Serif"));
}

void TstQtFonts::fontInstalledWhileRunning()
{
    const auto registry = this->registry();
    const QString family = QStringLiteral("Late Arrival");
    QVERIFY(writeFile(m_fonts / "late-arrival.ttf", SfntBuilder::withFamily("Late Arrival").build()));
    registry->ensure({family}, false, false);
    QVERIFY(!qtKnows(family)); // fontconfig has not looked again yet
    QVERIFY(m_source->isStale());
    QVERIFY(m_source->rebuild());
    registry->setSource(m_source.get());
    registry->ensure({family}, false, false);
    QVERIFY(qtKnows(family));
    QCOMPARE(drawnIn(family).family(), family);
}

void TstQtFonts::fontRemovedWhileRunning()
{
    // Qt forgets a face that is no longer installed: the family is drawn as
    // one never installed, and the others come back when next drawn.
    const QString family = QStringLiteral("Soon Gone");
    const std::filesystem::path file = m_fonts / "soon-gone.ttf";
    QVERIFY(writeFile(file, SfntBuilder::withFamily("Soon Gone").build()));
    QVERIFY(m_source->isStale());
    QVERIFY(m_source->rebuild());
    const auto registry = this->registry();
    registry->ensure({family, QStringLiteral("Alpha Serif")}, false, false);
    QCOMPARE(drawnIn(family).family(), family);

    std::filesystem::remove(file);
    QVERIFY(m_source->isStale());
    QVERIFY(m_source->rebuild());
    registry->setSource(m_source.get());
    registry->ensure({family}, false, false);
    QVERIFY(!qtKnows(family));
    QVERIFY(drawnIn(family).family() != family);
    registry->ensure({QStringLiteral("Alpha Serif")}, false, false);
    QCOMPARE(drawnIn(QStringLiteral("Alpha Serif")).family(), QStringLiteral("Alpha Serif"));
}

void TstQtFonts::resortKeepsOnlyTheInterfaceFonts()
{
    // A start that took stale interface faces sorts them anew once the full
    // configuration is loaded; what the lists handed goes with them.
    const auto registry = this->registry();
    registry->ensure({QStringLiteral("Alpha Serif")}, false, false);
    QVERIFY(qtKnows(QStringLiteral("Alpha Serif")));
    m_config->resortInterface(*m_source);
    registry->reset();
    QCOMPARE(m_config->interfaceFaces(), QtFontConfig::sortInterface(*m_source, {"Quill Sans"}));
    QCOMPARE(m_config->addedFaceCount(), 0);
    QVERIFY(!qtKnows(QStringLiteral("Alpha Serif")));
    QCOMPARE(drawnIn(QStringLiteral("Quill Sans"), true).styleName(), QStringLiteral("Bold"));
    // Handed again when next drawn.
    registry->ensure({QStringLiteral("Alpha Serif")}, false, false);
    QCOMPARE(drawnIn(QStringLiteral("Alpha Serif")).family(), QStringLiteral("Alpha Serif"));
}

void TstQtFonts::fontEngineReadsEveryOpenedFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const FontBytes ttf = SfntBuilder::withFamily("Format Sans").build();
    const auto qt = [](const FontBytes &bytes) {
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    };
    QTest::newRow("ttf")        << qt(ttf);
    QTest::newRow("collection") << qt(SfntBuilder::buildCollection({SfntBuilder::withFamily("Format Sans")}));
    QTest::newRow("woff")       << qt(SfntBuilder::toWoff(ttf));
    QTest::newRow("woff2")      << qt(SfntBuilder::toWoff2(ttf));
}

// The files a person may open are drawn from their bytes by Qt's FreeType
// engine, which reads WOFF too (FreeType is built with zlib and brotli).
void TstQtFonts::fontEngineReadsEveryOpenedFormat()
{
    QFETCH(QByteArray, bytes);
    const QRawFont font(bytes, 24);
    QVERIFY(font.isValid());
    QCOMPARE(font.familyName(), QStringLiteral("Format Sans"));
    const QList<quint32> glyphs = font.glyphIndexesForString(QStringLiteral("A"));
    QCOMPARE(glyphs.size(), 1);
    QVERIFY(glyphs[0] != 0);
    QVERIFY(!font.pathForGlyph(glyphs[0]).isEmpty());
}

void TstQtFonts::cleanup()
{
    m_config->dropAddedFaces();
    m_config->refreshQt();
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TstQtFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtfonts.moc"
