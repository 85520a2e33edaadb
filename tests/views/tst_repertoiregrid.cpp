// The Characters tab's grid as plain geometry: rows of sections, cells,
// where a code is, and where the arrow keys lead.
#include "views/RepertoireGrid.h"

#include <QStringList>
#include <QTest>

using namespace quillmere;

namespace {

// Basic Latin (0..7F) whole, then three codes found by a search, then
// Cyrillic Supplement (500..52F) whole.
RepertoireGrid sample(int columns)
{
    // An empty list stands for the whole range. When codes are listed, they alone make the cells:
    // 2713 lies outside the 2190..2190 given with it and is still expected in the grid.
    return RepertoireGrid({{0x00, 0x7F, {}}, {0x2190, 0x2190, {0x2190, 0x2192, 0x2713}}, {0x500, 0x52F, {}}}, columns);
}

} // namespace

// Checks the grid from both sides: rows() walks over the cells and looks each code up again, while
// move() starts from a code and follows one key. Both use the same sample, whose short middle
// section makes columns and rows uneven.
class TestRepertoireGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data();
    void rows();
    void move_data();
    void move();
    void empty();
};

void TestRepertoireGrid::rows_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rowCount");
    // A section takes one header row plus its cells divided by the columns, rounded up. With 16
    // columns that is 9, 2 and 4 rows, so the headers stand at 0, 9 and 11.
    QTest::addColumn<QList<int>>("headers");
    // clang-format off
    QTest::newRow("16 columns") << 16 << (1 + 8) + (1 + 1) + (1 + 3) << QList<int>{0, 9, 11};
    // 48 cells in rows of 32 need a second, half-filled row.
    QTest::newRow("32 columns") << 32 << (1 + 4) + (1 + 1) + (1 + 2) << QList<int>{0, 5, 7};
    QTest::newRow("one column") << 1  << (1 + 128) + (1 + 3) + (1 + 48) << QList<int>{0, 129, 133};
    // Zero columns must behave like one, so the expected numbers repeat those of the row above.
    QTest::newRow("none asked: one") << 0 << (1 + 128) + (1 + 3) + (1 + 48) << QList<int>{0, 129, 133};
    // clang-format on
}

void TestRepertoireGrid::rows()
{
    QFETCH(int, columns);
    QFETCH(int, rowCount);
    QFETCH(QList<int>, headers);
    const RepertoireGrid grid = sample(columns);
    QCOMPARE(grid.rowCount(), rowCount);
    for (int s = 0; s < grid.sectionCount(); ++s) {
        QCOMPARE(grid.headerRow(s), headers[s]);
        QVERIFY(grid.isHeader(headers[s]));
        QVERIFY(!grid.cellAt(headers[s], 0).code);
        QCOMPARE(grid.sectionOfRow(headers[s]), s);
    }
    // Every cell's code is found where it is drawn, and nothing outside.
    int cells = 0;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            // Header rows and the unused cells after a section's last code give no code and are
            // passed over.
            const auto code = grid.cellAt(row, column).code;
            if (!code)
                continue;
            ++cells;
            const auto place = grid.placeOf(*code);
            QVERIFY(place);
            QCOMPARE(place->row, row);
            QCOMPARE(place->column, column);
        }
    }
    // The round trip alone would also pass if cells were missing; the total rules that out.
    QCOMPARE(cells, 128 + 3 + 48);
    QVERIFY(!grid.contains(0x2191)); // between two codes found
    QVERIFY(!grid.contains(0x80));
    QVERIFY(!grid.cellAt(-1, 0).code);
    QVERIFY(!grid.cellAt(grid.rowCount(), 0).code);
    // Row 1 is a full row of cells, so only the column is out of range here.
    QVERIFY(!grid.cellAt(1, grid.columns()).code);
    // The row count itself is one past the last row and belongs to no section.
    QCOMPARE(grid.sectionOfRow(grid.rowCount()), -1);
}

void TestRepertoireGrid::move_data()
{
    // The targets assume 16 columns, as move() builds the grid. The header rows between sections
    // hold no code, so an arrow must step over them.
    QTest::addColumn<int>("from"); // -1: nothing selected
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("to");
    // clang-format off
    QTest::newRow("right")                        << 0x41   << "Right" << 0x42;
    QTest::newRow("left")                         << 0x41   << "Left"  << 0x40;
    QTest::newRow("down a row")                   << 0x41   << "Down"  << 0x51;
    QTest::newRow("up a row")                     << 0x51   << "Up"    << 0x41;
    QTest::newRow("right into the next section")  << 0x7F   << "Right" << 0x2190;
    QTest::newRow("left into the previous")       << 0x2190 << "Left"  << 0x7F;
    // 0x71 is in column 1 of the last Latin row, and column 1 of the search row holds 0x2192.
    QTest::newRow("down: same column below")      << 0x71   << "Down"  << 0x2192;
    // 0x7F is in column 15, but the row below has three cells, so the move ends on the third.
    QTest::newRow("down: its last cell if short") << 0x7F   << "Down"  << 0x2713;
    QTest::newRow("up: same column above")        << 0x2192 << "Up"    << 0x71;
    QTest::newRow("up from a short row's cell")   << 0x500  << "Up"    << 0x2190;
    // Only a header lies above the first row of cells, so there is nowhere to go.
    QTest::newRow("up at the top stays")          << 0x05   << "Up"    << 0x05;
    QTest::newRow("left at the start stays")      << 0x00   << "Left"  << 0x00;
    QTest::newRow("right at the end stays")       << 0x52F  << "Right" << 0x52F;
    // 0x52A is in column 10 of the last row, which starts at 0x520.
    QTest::newRow("down at the bottom stays")     << 0x52A  << "Down"  << 0x52A;
    // Home and End go to the ends of the whole grid, not of the row or section.
    QTest::newRow("home")                         << 0x2713 << "Home"  << 0x00;
    QTest::newRow("end")                          << 0x41   << "End"   << 0x52F;
    QTest::newRow("nothing selected: the first")  << -1     << "Down"  << 0x00;
    // A code that is absent counts as no selection: Right leads to the first cell and not to
    // 0x2192, the next code shown.
    QTest::newRow("a code not shown: the first")  << 0x2191 << "Right" << 0x00;
    // clang-format on
}

void TestRepertoireGrid::move()
{
    QFETCH(int, from);
    QFETCH(QString, arrow);
    QFETCH(int, to);
    using A = RepertoireGrid::Arrow;
    const QMap<QString, A> arrows{{QStringLiteral("Left"), A::Left}, {QStringLiteral("Right"), A::Right},
                                  {QStringLiteral("Up"), A::Up},     {QStringLiteral("Down"), A::Down},
                                  {QStringLiteral("Home"), A::Home}, {QStringLiteral("End"), A::End}};
    const std::optional<char32_t> start = from < 0 ? std::nullopt : std::optional<char32_t>(char32_t(from));
    const std::optional<char32_t> next = sample(16).move(start, arrows.value(arrow));
    QVERIFY(next);
    QCOMPARE(int(*next), to);
}

void TestRepertoireGrid::empty()
{
    const RepertoireGrid grid({}, 16);
    QCOMPARE(grid.rowCount(), 0);
    // With no cells there is no first one to fall back on, so the result must be empty instead of
    // a code.
    QVERIFY(!grid.move(std::nullopt, RepertoireGrid::Arrow::Right));
    QVERIFY(!grid.placeOf(0x41));
    QCOMPARE(grid.sectionOfRow(0), -1);
}

QTEST_GUILESS_MAIN(TestRepertoireGrid)
#include "tst_repertoiregrid.moc"
