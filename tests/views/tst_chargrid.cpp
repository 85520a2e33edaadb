#include "views/CharGrid.h"

#include <QTest>

#include <cmath>

using namespace quillmere;

namespace {

// Whether value is numerator / denominator (denominator > 0) truncated
// toward zero: the definition every pixel position of the grid follows.
bool isTruncation(long long value, long long numerator, long long denominator)
{
    if (numerator >= 0)
        return denominator * value <= numerator && numerator < denominator * (value + 1);
    return denominator * (value - 1) < numerator && numerator <= denominator * value;
}

// A few box sizes: the usual page, a large one, heights at which a
// floating-point height / 14 lands just below a whole number (61, 122),
// and maps smaller than one pixel per cell.
void addSizes()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("776x355")   << QSize(776, 355);
    QTest::newRow("1920x1000") << QSize(1920, 1000);
    QTest::newRow("61x61")     << QSize(61, 61);
    QTest::newRow("122x122")   << QSize(122, 122);
    QTest::newRow("16x14")     << QSize(16, 14);
    QTest::newRow("10x10")     << QSize(10, 10);
    QTest::newRow("1x1")       << QSize(1, 1);
}

} // namespace

class TestCharGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesAreTruncatedCellEdges_data() { addSizes(); }
    void linesAreTruncatedCellEdges();
    void cellBoxesTileTheMap_data() { addSizes(); }
    void cellBoxesTileTheMap();
    void seedAndLabelSitInsideTheCorner_data() { addSizes(); }
    void seedAndLabelSitInsideTheCorner();
    void textPosition_data();
    void textPosition();
    void hitTest_data();
    void hitTest();
    void hitTestEveryPixel_data() { addSizes(); }
    void hitTestEveryPixel();
};

void TestCharGrid::linesAreTruncatedCellEdges()
{
    QFETCH(QSize, size);
    const CharGrid grid(size.width(), size.height());
    for (int i = 1; i < CharGrid::Columns; ++i)
        QVERIFY2(isTruncation(grid.verticalLine(i), qint64(size.width()) * i, CharGrid::Columns),
                 qPrintable(QStringLiteral("vertical %1 at %2").arg(i).arg(grid.verticalLine(i))));
    for (int i = 1; i < CharGrid::Rows; ++i)
        QVERIFY2(isTruncation(grid.horizontalLine(i), qint64(size.height()) * i, CharGrid::Rows),
                 qPrintable(QStringLiteral("horizontal %1 at %2").arg(i).arg(grid.horizontalLine(i))));
}

void TestCharGrid::cellBoxesTileTheMap()
{
    QFETCH(QSize, size);
    const CharGrid grid(size.width(), size.height());
    for (int code = CharGrid::FirstCode; code <= CharGrid::LastCode; ++code) {
        const int c = CharGrid::columnOf(code), r = CharGrid::rowOf(code);
        QCOMPARE(CharGrid::codeAt(c, r), code);
        const QRect box = grid.cellBox(code);
        // From the left and top grid lines (the map's edge for the first
        // column and row) to the right and bottom ones (the edge for the last).
        QCOMPARE(box.left(), c == 0 ? 0 : grid.verticalLine(c));
        QCOMPARE(box.top(), r == 0 ? 0 : grid.horizontalLine(r));
        QCOMPARE(box.right(), c == CharGrid::Columns - 1 ? size.width() - 1 : grid.verticalLine(c + 1));
        QCOMPARE(box.bottom(), r == CharGrid::Rows - 1 ? size.height() - 1 : grid.horizontalLine(r + 1));
    }
}

void TestCharGrid::seedAndLabelSitInsideTheCorner()
{
    QFETCH(QSize, size);
    const CharGrid grid(size.width(), size.height());
    for (int code = CharGrid::FirstCode; code <= CharGrid::LastCode; ++code) {
        const QPoint corner = grid.cellBox(code).topLeft();
        QCOMPARE(grid.seed(code), corner + QPoint(1, 1));
        QCOMPARE(grid.labelPosition(code), corner + QPoint(3, 1));
    }
}

void TestCharGrid::textPosition_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("textHeight");
    QTest::newRow("776: first cell")              << QSize(776, 355)   << 32  << 20  << 15;
    QTest::newRow("776: odd width, second cell")  << QSize(776, 355)   << 33  << 21  << 15;
    QTest::newRow("776: last cell")               << QSize(776, 355)   << 255 << 13  << 16;
    QTest::newRow("122: row 7 centre")            << QSize(122, 122)   << 144 << 3   << 5;
    QTest::newRow("1920: middle cell")            << QSize(1920, 1000) << 120 << 77  << 42;
    QTest::newRow("wider than its cell: below 0") << QSize(776, 355)   << 32  << 60  << 40;
    QTest::newRow("wider than its cell, column 1")<< QSize(776, 355)   << 33  << 200 << 15;
    QTest::newRow("empty text")                   << QSize(776, 355)   << 100 << 0   << 0;
    QTest::newRow("10x10 map")                    << QSize(10, 10)     << 200 << 7   << 9;
}

void TestCharGrid::textPosition()
{
    QFETCH(QSize, size);
    QFETCH(int, code);
    QFETCH(int, textWidth);
    QFETCH(int, textHeight);
    const CharGrid grid(size.width(), size.height());
    const QPoint at = grid.textPosition(code, textWidth, textHeight);
    const int c = CharGrid::columnOf(code), r = CharGrid::rowOf(code);
    // x = trunc((w - tw) / 2 + w c) with w = W / 16: over 32, the numerator
    // is W - 16 tw + 2 W c; the same for y over 28.
    QVERIFY2(isTruncation(at.x(), qint64(size.width()) - 16 * textWidth + 2 * qint64(size.width()) * c, 32),
             qPrintable(QString::number(at.x())));
    QVERIFY2(isTruncation(at.y(), qint64(size.height()) - 14 * textHeight + 2 * qint64(size.height()) * r, 28),
             qPrintable(QString::number(at.y())));
    // Centred: a box that fits its cell leaves as much room on either side,
    // give or take the truncated pixel.
    const QRect box = grid.cellBox(code);
    if (textWidth <= grid.cellWidth()) {
        const double leftRoom = at.x() - grid.cellWidth() * c;
        const double rightRoom = grid.cellWidth() * (c + 1) - (at.x() + textWidth);
        QVERIFY(std::abs(leftRoom - rightRoom) <= 2.0);
        QVERIFY(at.x() >= box.left() && at.x() + textWidth <= box.right() + 1);
    }
}

void TestCharGrid::hitTest_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<int>("code");
    // w = 48.5: x = 97 is the edge between columns 1 and 2, x = 48 lies
    // inside column 0 (its line is drawn there, but the cell runs to 48.5).
    QTest::newRow("776: x 97 is column 2")          << QSize(776, 355) << QPointF(97, 10)     << 32 + 2;
    QTest::newRow("776: x 48 is column 0")          << QSize(776, 355) << QPointF(48, 10)     << 32;
    QTest::newRow("776: on the 48.5 edge")          << QSize(776, 355) << QPointF(48.5, 10)   << 33;
    QTest::newRow("776: just before the edge")      << QSize(776, 355) << QPointF(48.49, 10)  << 32;
    QTest::newRow("28 high: on a row edge")         << QSize(32, 28)   << QPointF(0, 2)       << 48;
    QTest::newRow("28 high: just above it")         << QSize(32, 28)   << QPointF(0, 1.99)    << 32;
    QTest::newRow("32x28: on a corner of 4 cells")  << QSize(32, 28)   << QPointF(2, 2)       << 49;
    QTest::newRow("top-left corner")                << QSize(776, 355) << QPointF(0, 0)       << 32;
    QTest::newRow("top-right corner")               << QSize(776, 355) << QPointF(776, 0)     << 47;
    QTest::newRow("bottom-left corner")             << QSize(776, 355) << QPointF(0, 355)     << 240;
    QTest::newRow("bottom-right corner")            << QSize(776, 355) << QPointF(776, 355)   << 255;
    QTest::newRow("61x61: bottom-right corner")     << QSize(61, 61)   << QPointF(61, 61)     << 255;
    QTest::newRow("122x122: row 7's top edge")      << QSize(122, 122) << QPointF(0, 61)      << 144;
    QTest::newRow("left of the map")                << QSize(776, 355) << QPointF(-1, 10)     << -1;
    QTest::newRow("above the map")                  << QSize(776, 355) << QPointF(10, -0.5)   << -1;
    QTest::newRow("right of the map")               << QSize(776, 355) << QPointF(776.5, 10)  << -1;
    QTest::newRow("below the map")                  << QSize(776, 355) << QPointF(10, 356)    << -1;
    QTest::newRow("zero-sized map")                 << QSize(0, 0)     << QPointF(0, 0)       << -1;
    QTest::newRow("zero-width map")                 << QSize(0, 355)   << QPointF(0, 10)      << -1;
    QTest::newRow("zero-height map")                << QSize(776, 0)   << QPointF(10, 0)      << -1;
    QTest::newRow("not a number")                   << QSize(776, 355) << QPointF(qQNaN(), 0) << -1;
}

void TestCharGrid::hitTest()
{
    QFETCH(QSize, size);
    QFETCH(QPointF, press);
    QFETCH(int, code);
    QCOMPARE(CharGrid(size.width(), size.height()).hitTest(press.x(), press.y()), code);
}

// Every whole-pixel press of the map, edges included, lands in a cell whose
// closed box holds it, and never in one whose right or lower neighbour also
// holds it (the last matching cell wins).
void TestCharGrid::hitTestEveryPixel()
{
    QFETCH(QSize, size);
    const qint64 width = size.width(), height = size.height();
    const CharGrid grid(size.width(), size.height());
    for (int y = 0; y <= height; ++y) {
        for (int x = 0; x <= width; ++x) {
            const int code = grid.hitTest(x, y);
            if (code < 0)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) hits no cell").arg(x).arg(y)));
            const int c = CharGrid::columnOf(code), r = CharGrid::rowOf(code);
            // w c <= x <= w (c + 1), multiplied through by 16 (rows: 14).
            const bool inside = width * c <= 16 * x && 16 * x <= width * (c + 1) && height * r <= 14 * y
                                && 14 * y <= height * (r + 1);
            const bool nextHolds = (c + 1 < 16 && width * (c + 1) <= 16 * x) || (r + 1 < 14 && height * (r + 1) <= 14 * y);
            if (!inside || nextHolds)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) hits %3").arg(x).arg(y).arg(code)));
        }
    }
}

QTEST_APPLESS_MAIN(TestCharGrid)
#include "tst_chargrid.moc"
