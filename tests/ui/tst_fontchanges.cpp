// The window while the current font moves by no one's choice: the installed
// fonts change, or a filter's result arrives, while a tab shows the font.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "fontlist/ShownRows.h"

#include "FormFixture.h"

#include "FixtureFonts.h"
#include "SfntBuilder.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// A font folder of its own with "Mike" and "Oscar"; returns its configuration.
QString mikeAndOscar(const FormFixture &f)
{
    const std::filesystem::path root = f.env.root().toStdString();
    for (const char *family : {"Mike", "Oscar"}) {
        const std::string file = QString::fromLatin1(family).toLower().toStdString() + ".ttf";
        if (!writeFile(root / "fonts" / file, SfntBuilder::withFamily(family).build()))
            return {};
    }
    if (!writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"))
        return {};
    return QString::fromStdString((root / "fonts.conf").string());
}

// Waits until a change made now lands in a later second than the fonts
// were read in, as most do.
void laterSecond()
{
    const std::time_t built = std::time(nullptr);
    while (std::time(nullptr) == built)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace

class TestFontChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void detailTabsFollowTheCurrentFont_data();
    void detailTabsFollowTheCurrentFont();
    void removedFamilyDrawnAsNotInstalled();
    void keptCatalogueFollowsTheFonts();
};

void TestFontChanges::keptCatalogueFollowsTheFonts()
{
    // A start takes the catalogue the last one sorted while fontconfig
    // reports the same names; a font added since is seen at the next start,
    // and the kept file follows.
    FormFixture f;
    const QString conf = mikeAndOscar(f);
    QVERIFY(!conf.isEmpty());
    const QString kept = f.env.root() + QStringLiteral("/cache/quillmere/catalogue");
    const auto namesOf = [](const FamilyCatalogue &catalogue) {
        QStringList names;
        for (int row = 0; row < catalogue.count(); ++row)
            names << catalogue.displayName(row);
        return names.join(u',');
    };
    QCOMPARE(namesOf(*loadInstalledFonts(conf, nullptr, kept).catalogue), QStringLiteral("Default,Mike,Oscar"));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    QVERIFY(text.contains("family\tMike\nfamily\tOscar\n"));

    // The kept order is what the next start shows (here made out of order
    // by hand, to tell it from a sorting).
    text.replace("family\tMike\nfamily\tOscar\n", "family\tOscar\nfamily\tMike\n");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
    file.close();
    QCOMPARE(namesOf(*loadInstalledFonts(conf, nullptr, kept).catalogue), QStringLiteral("Default,Oscar,Mike"));

    // A family installed since: sorted anew, with it, and kept.
    laterSecond();
    const std::filesystem::path fonts = f.env.root().toStdString() + "/fonts";
    QVERIFY(writeFile(fonts / "november.ttf", SfntBuilder::withFamily("November").build()));
    QCOMPARE(namesOf(*loadInstalledFonts(conf, nullptr, kept).catalogue), QStringLiteral("Default,Mike,November,Oscar"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("family\tMike\nfamily\tNovember\nfamily\tOscar\n"));
    file.close();
    // And a family removed.
    laterSecond();
    QVERIFY(std::filesystem::remove(fonts / "mike.ttf"));
    QCOMPARE(namesOf(*loadInstalledFonts(conf, nullptr, kept).catalogue), QStringLiteral("Default,November,Oscar"));
}

void TestFontChanges::detailTabsFollowTheCurrentFont_data()
{
    QTest::addColumn<int>("page");     // 2 Zoom, 4 Info
    QTest::addColumn<QString>("change"); // what moves the current font from Oscar to Mike
    QTest::newRow("Zoom, Oscar removed")     << 2 << "fonts";
    QTest::newRow("Zoom, a filter's result") << 2 << "filter";
    QTest::newRow("Info, Oscar removed")     << 4 << "fonts";
    QTest::newRow("Info, a filter's result") << 4 << "filter";
}

void TestFontChanges::detailTabsFollowTheCurrentFont()
{
    // The current font moves while a detail tab is shown, by no one's
    // choice: the tab shows the new one at once.
    QFETCH(int, page);
    QFETCH(QString, change);
    FormFixture f;
    const auto created = f.create(mikeAndOscar(f));
    TFormDrumo &form = *created;
    form.showAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.cursor().selectInstalled(form.installedFamilies().indexOf("Oscar"));
    child<QTabWidget>(form, "PageControl1")->setCurrentIndex(page);

    if (change == QLatin1String("fonts")) {
        // Oscar's row (2) now holds Mike: Alpha, Default, Mike.
        laterSecond();
        const QString fonts = f.env.root() + QStringLiteral("/fonts/");
        QVERIFY(writeFile((fonts + QStringLiteral("alpha.ttf")).toStdString(), SfntBuilder::withFamily("Alpha").build()));
        QVERIFY(QFile::remove(fonts + QStringLiteral("oscar.ttf")));
        form.refreshInstalledFamilies();
    } else {
        // The Installed list shows only Mike (Default, Mike, Oscar).
        form.cursor().setShownInstalled(std::make_shared<const ShownRows>(std::vector<int>{1}, 3));
    }
    QCOMPARE(form.cursor().CurrentFontName(), std::string("Mike"));

    if (page == 2) {
        QTextEdit *zoom = child<QTextEdit>(form, "RichEditScal");
        QTextCursor sample(zoom->document()->firstBlock());
        sample.setPosition(sample.block().position() + 5);
        QCOMPARE(sample.charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("Mike")});
        QCOMPARE(child<QLabel>(form, "StatusBarZoomPanel1")->text(), QStringLiteral(" Mike"));
    } else {
        const QString report = child<QTextEdit>(form, "RichEditInfo")->toPlainText();
        QVERIFY2(report.startsWith(QLatin1String("Summary of \"Mike\" Font Family")), qPrintable(report));
    }
    FormFixture::close(form);
}

void TestFontChanges::removedFamilyDrawnAsNotInstalled()
{
    // A Selected family whose font is removed while running is drawn as a
    // family that was never installed: in the face Qt substitutes, in its
    // row and on the character map alike.
    FormFixture f;
    const QString config = mikeAndOscar(f);
    const std::filesystem::path fonts = f.env.root().toStdString() + "/fonts";
    QVERIFY(writeFile(fonts / "gone.ttf", SfntBuilder::withFamily("Gone").setGlyphHeight(250).build()));
    QVERIFY(writeAll(f.selected(), "Gone\r\nNobody\r\nNowhere\r\n"));
    const auto created = f.create(config);
    TFormDrumo &form = *created;
    form.showAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *pages = child<QTabWidget>(form, "PageControl1");
    pages->setCurrentIndex(1);
    form.cursor().selectSelected(1);
    auto *sel = child<QTableView>(form, "ListViewSel1");
    auto sampleOf = [sel](int row) {
        return sel->viewport()->grab(sel->visualRect(sel->model()->index(row, 1))).toImage();
    };
    QVERIFY(sampleOf(0) != sampleOf(2));

    laterSecond();
    QVERIFY(QFile::remove(QString::fromStdString((fonts / "gone.ttf").string())));
    form.refreshInstalledFamilies();
    QCOMPARE(sampleOf(0), sampleOf(2));

    form.cursor().selectSelected(0);
    pages->setCurrentIndex(3);
    QWidget *map = child<QWidget>(form, "PaintBox1");
    const QImage gone = map->grab().toImage();
    form.actions().NextFont->trigger();
    QCOMPARE(form.cursor().CurrentFontName(), std::string("Nobody"));
    QCOMPARE(map->grab().toImage(), gone);
    FormFixture::close(form);
}

QTEST_MAIN(TestFontChanges)
#include "tst_fontchanges.moc"
