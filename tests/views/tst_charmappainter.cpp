// The painted character map on pixels: grid lines, the selected cell's fill,
// maps of any size.
#include "CharMapPixels.h"

#include <QFontInfo>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace quillmere;
using namespace quillmere::test;

class TestCharMapPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gridLines_data();
    void gridLines();
    void selectedCellFill_data();
    void selectedCellFill();
    void fillStaysInItsCell_data();
    void fillStaysInItsCell();
    void silverBackgroundFillsNothing();
    void tinyMapsPaint_data();
    void tinyMapsPaint();
    void zeroSizeGivesAnEmptyImage_data();
    void zeroSizeGivesAnEmptyImage();
};

void TestCharMapPainter::gridLines_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("776x355")         << QSize(776, 355)   << qreal(1);
    QTest::newRow("776x355 at 2")    << QSize(776, 355)   << qreal(2);
    QTest::newRow("1920x1000")       << QSize(1920, 1000) << qreal(1);
    QTest::newRow("tall 300x700")    << QSize(300, 700)   << qreal(1);
    QTest::newRow("244x244 at 2")    << QSize(244, 244)   << qreal(2);
    // Fractional scales: a line is as wide at every position.
    QTest::newRow("776x355 at 1.25") << QSize(776, 355)   << qreal(1.25);
    QTest::newRow("776x355 at 1.5")  << QSize(776, 355)   << qreal(1.5);
    QTest::newRow("1001x677 at 1.75") << QSize(1001, 677) << qreal(1.75);
    QTest::newRow("500x400 at 2.5")  << QSize(500, 400)   << qreal(2.5);
}

// The only all-silver columns and rows are the grid lines: as many device
// pixels wide as the whole part of the scale (at least one) at their
// truncated positions, no frame at the map's edges.
void TestCharMapPainter::gridLines()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    CharMapPainter painter;
    const QImage image = painter.paint(sceneOf(AlphaSerif, size, -1, ratio));
    // Rounded up: the last device row and column belong to the map too.
    QCOMPARE(image.size(), QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))));
    QCOMPARE(image.devicePixelRatio(), ratio);

    const CharGrid grid(size.width(), size.height());
    QList<int> expectedColumns, expectedRows, columns, rows;
    const int thickness = std::max(1, int(ratio));
    for (int i = 1; i < CharGrid::Columns; ++i)
        for (int k = 0; k < thickness; ++k)
            expectedColumns << int(grid.verticalLine(i) * ratio) + k;
    for (int i = 1; i < CharGrid::Rows; ++i)
        for (int k = 0; k < thickness; ++k)
            expectedRows << int(grid.horizontalLine(i) * ratio) + k;
    for (int x = 0; x < image.width(); ++x) {
        bool all = true;
        for (int y = 0; y < image.height() && all; ++y)
            all = is(image, x, y, Silver);
        if (all)
            columns << x;
    }
    for (int y = 0; y < image.height(); ++y) {
        bool all = true;
        for (int x = 0; x < image.width() && all; ++x)
            all = is(image, x, y, Silver);
        if (all)
            rows << y;
    }
    QCOMPARE(columns, expectedColumns);
    QCOMPARE(rows, expectedRows);
}

void TestCharMapPainter::selectedCellFill_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("code");
    QTest::newRow("top-left 32")            << QSize(776, 355)   << qreal(1) << 32;
    QTest::newRow("top-right 47")           << QSize(776, 355)   << qreal(1) << 47;
    QTest::newRow("bottom-left 240")        << QSize(776, 355)   << qreal(1) << 240;
    QTest::newRow("bottom-right 255")       << QSize(776, 355)   << qreal(1) << 255;
    QTest::newRow("inside 65")              << QSize(776, 355)   << qreal(1) << 65;
    QTest::newRow("1920x1000, 255")         << QSize(1920, 1000) << qreal(1) << 255;
    QTest::newRow("ratio 2, top-left 32")   << QSize(776, 355)   << qreal(2) << 32;
    QTest::newRow("ratio 2, inside 65")     << QSize(776, 355)   << qreal(2) << 65;
    QTest::newRow("ratio 2, bottom-right")  << QSize(400, 300)   << qreal(2) << 255;
    QTest::newRow("ratio 1.25, inside 65")  << QSize(776, 355)   << qreal(1.25) << 65;
    QTest::newRow("ratio 1.5, inside 65")   << QSize(776, 355)   << qreal(1.5) << 65;
    QTest::newRow("ratio 1.5, inside 100")  << QSize(777, 357)   << qreal(1.5) << 100;
    QTest::newRow("ratio 1.5, bottom-right") << QSize(400, 300)  << qreal(1.5) << 255;
}

// The selected cell is filled with the text colour up to its grid lines (up
// to the image's edge on the outside); the lines stay silver and the cells
// beyond them keep the paper colour.
void TestCharMapPainter::selectedCellFill()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(int, code);
    CharMapPainter painter;
    const QImage image = painter.paint(sceneOf(AlphaSerif, size, code, ratio));
    const CharGrid grid(size.width(), size.height());
    // Between the grid lines in device pixels (see gridLines).
    const int d = std::max(1, int(ratio));
    const int c = CharGrid::columnOf(code), r = CharGrid::rowOf(code);
    const QRect inside(
        QPoint(c == 0 ? 0 : int(grid.verticalLine(c) * ratio) + d, r == 0 ? 0 : int(grid.horizontalLine(r) * ratio) + d),
        QPoint(c == CharGrid::Columns - 1 ? image.width() - 1 : int(grid.verticalLine(c + 1) * ratio) - 1,
               r == CharGrid::Rows - 1 ? image.height() - 1 : int(grid.horizontalLine(r + 1) * ratio) - 1));

    for (int x = inside.left(); x <= inside.right(); ++x) {
        QVERIFY2(is(image, x, inside.top(), Text), qPrintable(QStringLiteral("top edge at x %1").arg(x)));
        QVERIFY2(is(image, x, inside.bottom(), Text), qPrintable(QStringLiteral("bottom edge at x %1").arg(x)));
        if (inside.top() > 0) {
            QVERIFY(is(image, x, inside.top() - 1, Silver) && is(image, x, inside.top() - d, Silver));
            QVERIFY(is(image, x, inside.top() - d - 1, Back));
        }
        if (inside.bottom() < image.height() - 1) {
            QVERIFY(is(image, x, inside.bottom() + 1, Silver) && is(image, x, inside.bottom() + d, Silver));
            QVERIFY(is(image, x, inside.bottom() + d + 1, Back));
        }
    }
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        QVERIFY2(is(image, inside.left(), y, Text), qPrintable(QStringLiteral("left edge at y %1").arg(y)));
        QVERIFY2(is(image, inside.right(), y, Text), qPrintable(QStringLiteral("right edge at y %1").arg(y)));
        if (inside.left() > 0) {
            QVERIFY(is(image, inside.left() - 1, y, Silver) && is(image, inside.left() - d, y, Silver));
            QVERIFY(is(image, inside.left() - d - 1, y, Back));
        }
        if (inside.right() < image.width() - 1) {
            QVERIFY(is(image, inside.right() + 1, y, Silver) && is(image, inside.right() + d, y, Silver));
            QVERIFY(is(image, inside.right() + d + 1, y, Back));
        }
    }
}

void TestCharMapPainter::fillStaysInItsCell_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("code");
    QTest::newRow("776x355, first cell")        << QSize(776, 355) << qreal(1) << 32;
    QTest::newRow("122x122: boxes over lines")  << QSize(122, 122) << qreal(1) << 32;
    QTest::newRow("122x122, middle cell")       << QSize(122, 122) << qreal(1) << 0xA0;
    QTest::newRow("60x50, middle cell")         << QSize(60, 50)   << qreal(1) << 0xA0;
    QTest::newRow("60x50 at ratio 2")           << QSize(60, 50)   << qreal(2) << 0xA0;
}

// Where the minimum cell size draws text boxes over the grid lines, a fill
// bounded by silver alone would run out through them: the selection changes
// nothing outside its cell and its own text box. (Both codes are blank in
// Élan Script, so no enlarged ink.)
void TestCharMapPainter::fillStaysInItsCell()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(int, code);
    CharMapPainter painter;
    CharMapScene scene = sceneOf(ElanScript, size, code, ratio);
    const QImage selected = painter.paint(scene);
    const QFontMetrics metrics = metricsOf(faceOf(ElanScript, painter.sizes(scene).cell));
    scene.selected = -1;
    const QImage plain = painter.paint(scene);

    const CharGrid grid(size.width(), size.height());
    const QString text{QChar(code)};
    const QSize textSize(metrics.horizontalAdvance(text), metrics.height());
    const QRect cell = toDevice(grid.cellBox(code), ratio);
    const QRect textBox = toDevice(QRect(grid.textPosition(code, textSize.width(), textSize.height()), textSize), ratio);
    for (int y = 0; y < selected.height(); ++y)
        for (int x = 0; x < selected.width(); ++x)
            if (selected.pixel(x, y) != plain.pixel(x, y) && !cell.contains(x, y) && !textBox.contains(x, y))
                QFAIL(qPrintable(QStringLiteral("changed at (%1, %2)").arg(x).arg(y)));
}

// On silver paper the fill's seed is already the border colour: the
// selected cell shows only its character's box in the text colour.
void TestCharMapPainter::silverBackgroundFillsNothing()
{
    const QSize size(776, 355);
    const int code = 0x41;
    CharMapScene scene = sceneOf(AlphaSerif, size, code);
    scene.back = Silver;
    CharMapPainter painter;
    const CharMapSizes sizes = painter.sizes(scene);
    const QImage image = painter.paint(scene);

    const QFontMetrics metrics = metricsOf(faceOf(AlphaSerif, sizes.cell));
    const QString text = QStringLiteral("A");
    const CharGrid grid(size.width(), size.height());
    const QRect textBox(grid.textPosition(code, metrics.horizontalAdvance(text), metrics.height()),
                        QSize(metrics.horizontalAdvance(text), metrics.height()));
    QCOMPARE(inkBox(image, grid.cellBox(code), Text), textBox);
}

void TestCharMapPainter::tinyMapsPaint_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("selected");
    QTest::newRow("16x14, last cell")    << QSize(16, 14) << qreal(1) << 255;
    QTest::newRow("16x14, first cell")   << QSize(16, 14) << qreal(1) << 32;
    QTest::newRow("15x13")               << QSize(15, 13) << qreal(1) << 255;
    QTest::newRow("10x10 at ratio 2")    << QSize(10, 10) << qreal(2) << 255;
    QTest::newRow("1x1")                 << QSize(1, 1)   << qreal(1) << 100;
    QTest::newRow("3 wide, 200 high")    << QSize(3, 200) << qreal(1) << 240;
    QTest::newRow("200 wide, 3 high")    << QSize(200, 3) << qreal(1) << 47;
}

// A tiling window manager ignores minimum sizes: a map of a few pixels, with
// the fill's seed outside the image, still paints.
void TestCharMapPainter::tinyMapsPaint()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(int, selected);
    CharMapScene scene = sceneOf(QuillSans, size, selected, ratio);
    scene.numberMode = 2;
    const QImage image = CharMapPainter().paint(scene);
    QCOMPARE(image.size(), size * ratio);
}

void TestCharMapPainter::zeroSizeGivesAnEmptyImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("empty");
    QTest::newRow("0x0")              << QSize(0, 0)    << false;
    QTest::newRow("no width")         << QSize(0, 355)  << false;
    QTest::newRow("no height")        << QSize(776, 0)  << false;
    QTest::newRow("negative width")   << QSize(-5, 10)  << false;
    QTest::newRow("0x0, empty list")  << QSize(0, 0)    << true;
}

void TestCharMapPainter::zeroSizeGivesAnEmptyImage()
{
    QFETCH(QSize, size);
    QFETCH(bool, empty);
    CharMapScene scene = sceneOf(QuillSans, size, 0x41);
    scene.empty = empty;
    QVERIFY(CharMapPainter().paint(scene).isNull());
}


QTEST_MAIN(TestCharMapPainter)
#include "tst_charmappainter.moc"
