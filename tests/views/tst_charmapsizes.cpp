#include "CharMapPixels.h"

#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

// The painter's three size searches: each size is the first that outgrows
// its share of the map, and the shortcuts paint the literal picture.
class TestCharMapSizes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizesAreTheFirstToOutgrowTheirShare_data();
    void sizesAreTheFirstToOutgrowTheirShare();
    void shortcutsPaintTheLiteralPicture_data();
    void shortcutsPaintTheLiteralPicture();
    void paintingLeavesEarlierImagesAlone();
};

void TestCharMapSizes::sizesAreTheFirstToOutgrowTheirShare_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("numberMode");
    QTest::addColumn<int>("style");
    QTest::newRow("776x355: height bounds the cells")  << AlphaSerif << QSize(776, 355)   << 0x41 << 0 << 0;
    QTest::newRow("1920x1000")                         << QuillSans  << QSize(1920, 1000) << 0x57 << 2 << 0;
    QTest::newRow("tall 300x900: width bounds them")   << BetaMono   << QSize(300, 900)   << 0x41 << 0 << 0;
    QTest::newRow("enlarged in bold, no numbering")    << QuillSans  << QSize(776, 355)   << 0x41 << 0 << 1;
    QTest::newRow("enlarged without style, numbered")  << QuillSans  << QSize(776, 355)   << 0x41 << 3 << 1;
}

// Label: "0" taller or wider than H / 65, from 4 points up; cells: the line
// height over H / 24 or a character wider than W / 22, from 7 up; enlarged:
// the character taller or wider than H, from 32 up in steps of 2, in the
// style the numbering leaves (none when numbered). Each size is the first
// that outgrows its share: the one before it still fits.
void TestCharMapSizes::sizesAreTheFirstToOutgrowTheirShare()
{
    QFETCH(QString, family);
    QFETCH(QSize, size);
    QFETCH(int, selected);
    QFETCH(int, numberMode);
    QFETCH(int, style);
    CharMapScene scene = sceneOf(family, size, selected);
    scene.numberMode = numberMode;
    scene.style = style;
    const CharMapSizes sizes = CharMapPainter().sizes(scene);
    const double w = size.width(), h = size.height();

    auto labelOutgrows = [&](int points) {
        const QFontMetrics m = metricsOf(faceOf(BetaMono, points));
        return m.height() > h / 65 || m.horizontalAdvance(QStringLiteral("0")) > h / 65;
    };
    QVERIFY(labelOutgrows(sizes.label));
    QVERIFY(sizes.label == 4 || !labelOutgrows(sizes.label - 1));

    // Printable characters only: the fixture faces draw nothing wider.
    auto cellOutgrows = [&](int points) {
        const QFontMetrics m = metricsOf(faceOf(family, points));
        bool wide = false;
        for (char16_t c = 0x20; c <= 0xFF; ++c)
            wide = wide || m.horizontalAdvance(QString(QChar(c))) > w / 22;
        return m.height() > h / 24 || wide;
    };
    QVERIFY2(cellOutgrows(sizes.cell), qPrintable(QString::number(sizes.cell)));
    QVERIFY2(sizes.cell == 7 || !cellOutgrows(sizes.cell - 1), qPrintable(QString::number(sizes.cell)));

    const QString text{QChar(selected)};
    const bool bold = numberMode == 0 && (style & 1);
    auto enlargedOutgrows = [&](int points) {
        const QFontMetrics m = metricsOf(faceOf(family, points, bold));
        return m.height() > h || m.horizontalAdvance(text) > h;
    };
    QVERIFY(enlargedOutgrows(sizes.enlarged));
    QVERIFY(sizes.enlarged == 32 || !enlargedOutgrows(sizes.enlarged - 2));
}

void TestCharMapSizes::shortcutsPaintTheLiteralPicture_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("numberMode");
    QTest::addColumn<int>("style");
    QTest::newRow("Quill Sans 776x355")             << QuillSans    << QSize(776, 355)   << qreal(1) << 0x41 << 0 << 0;
    QTest::newRow("Alpha Serif 1920x1000 numbered") << AlphaSerif   << QSize(1920, 1000) << qreal(1) << 255  << 2 << 0;
    QTest::newRow("Élan Script bold italic")        << ElanScript   << QSize(776, 355)   << qreal(1) << 0xA9 << 0 << 3;
    QTest::newRow("soft hyphen, characters")        << ElanScript   << QSize(776, 355)   << qreal(1) << 0xAD << 1 << 4;
    QTest::newRow("Quill Symbols characters")       << QuillSymbols << QSize(776, 355)   << qreal(1) << 0x41 << 1 << 0;
    QTest::newRow("beta Mono ratio 2, hexadecimal") << BetaMono     << QSize(1920, 1000) << qreal(2) << 0x57 << 3 << 2;
    QTest::newRow("tall, underline and strike-out") << QuillSans    << QSize(300, 900)   << qreal(1) << 0x57 << 0 << 12;
    QTest::newRow("no selection")                   << AlphaSerif   << QSize(776, 355)   << qreal(1) << -1   << 0 << 0;
    QTest::newRow("a family Qt does not have")      << QStringLiteral("No Such Family") << QSize(776, 355) << qreal(1) << 0x41 << 2 << 0;
    QTest::newRow("tiny 10x10")                     << QuillSans    << QSize(10, 10)     << qreal(1) << 32   << 3 << 0;
    QTest::newRow("tiny 16x14")                     << AlphaSerif   << QSize(16, 14)     << qreal(1) << 255  << 2 << 0;
}

// Predicted and remembered sizes give the picture of the literal searches,
// on the first paint and on a repeat.
void TestCharMapSizes::shortcutsPaintTheLiteralPicture()
{
    QFETCH(QString, family);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(int, selected);
    QFETCH(int, numberMode);
    QFETCH(int, style);
    CharMapScene scene = sceneOf(family, size, selected, ratio);
    scene.numberMode = numberMode;
    scene.style = style;

    CharMapPainter literal;
    literal.setShortcuts(false);
    CharMapPainter quick;
    const CharMapSizes expected = literal.sizes(scene);
    const CharMapSizes first = quick.sizes(scene);
    QCOMPARE(first.label, expected.label);
    QCOMPARE(first.cell, expected.cell);
    QCOMPARE(first.enlarged, expected.enlarged);

    const QImage picture = literal.paint(scene);
    QVERIFY(quick.paint(scene) == picture);
    QVERIFY(quick.paint(scene) == picture);
}

// Later paints never draw over an image the caller still holds.
void TestCharMapSizes::paintingLeavesEarlierImagesAlone()
{
    const QSize size(400, 300);
    CharMapPainter painter;
    QImage first = painter.paint(sceneOf(QuillSans, size, 0x41));
    const QImage firstCopy = first.copy();
    const QImage second = painter.paint(sceneOf(AlphaSerif, size, 0x42));
    const QImage secondCopy = second.copy();
    const QImage third = painter.paint(sceneOf(BetaMono, size, 0x43));
    QCOMPARE(first, firstCopy);
    QCOMPARE(second, secondCopy);
    QCOMPARE(third, CharMapPainter().paint(sceneOf(BetaMono, size, 0x43)));

    first = QImage(); // released: its memory may be painted again
    const QImage fourth = painter.paint(sceneOf(ElanScript, size, 0x44));
    QCOMPARE(second, secondCopy);
    QCOMPARE(third, CharMapPainter().paint(sceneOf(BetaMono, size, 0x43)));
    QCOMPARE(fourth, CharMapPainter().paint(sceneOf(ElanScript, size, 0x44)));
}

QTEST_MAIN(TestCharMapSizes)
#include "tst_charmapsizes.moc"
