/*
 * Checks the page arithmetic of ProofLayout with plain numbers, without a printer or painter.
 * Lists of item heights go through paginate, and the resulting pages are flattened into a short
 * string that the table can spell out. A long generated list then checks the rules that must hold
 * for any page instead of exact positions. The footer text and the choice of Letter paper are
 * checked separately and share nothing with the pagination.
 */
#include "views/ProofLayout.h"

#include <QTest>

#include <vector>

namespace Layout = quillmere::ProofLayout;

// Registers the type with Qt's meta-type system, which addColumn and QFETCH use to store and
// return table values.
Q_DECLARE_METATYPE(std::vector<Layout::Item>)
// Each page as "item@top" words: "0@0 1@14 | 2@0".
Q_DECLARE_METATYPE(std::string)

class TestProofLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paginate_data();
    void paginate();
    void manyRowsFillEveryPage();
    void footer();
    void paper_data();
    void paper();
};

namespace {

// Pages are joined by " |" with no space before the next item, as in "0@0 1@40 |2@0". Tops are cut
// to whole numbers, and no pages at all give an empty string.
std::string describe(const std::vector<Layout::Page> &pages)
{
    std::string text;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            text += " |";
        for (std::size_t i = 0; i < pages[p].size(); ++i)
            text += (i > 0 ? " " : "") + std::to_string(pages[p][i].item) + "@" + std::to_string(int(pages[p][i].top));
    }
    return text;
}

Layout::Item item(double height, bool keep = false)
{
    return Layout::Item{height, keep};
}

} // namespace

void TestProofLayout::paginate_data()
{
    // Pages 100 high, items 10 apart.
    using Items = std::vector<Layout::Item>;
    QTest::addColumn<Items>("items");
    QTest::addColumn<std::string>("pages");
    QTest::newRow("nothing, no page") << Items{} << std::string();
    // Two items end at 30 + 10 + 30 = 70. A third would end at 110, past 100, so it opens page two
    // at 0.
    QTest::newRow("as many as fit") << Items{item(30), item(30), item(30)} << std::string("0@0 1@40 |2@0");
    // 45 + 10 + 45 = 100 still fits: an item may end exactly on the page's lower edge.
    QTest::newRow("exactly full") << Items{item(45), item(45), item(5)} << std::string("0@0 1@55 |2@0");
    // An item that fits nowhere is still placed, at the top of a page, and what follows starts
    // another page.
    QTest::newRow("taller than a page: a page of its own")
        << Items{item(20), item(250), item(20)} << std::string("0@0 |1@0 |2@0");
    QTest::newRow("first item taller than a page") << Items{item(250), item(20)} << std::string("0@0 |1@0");
    // The heading alone would end at 80, but its row would end at 120. Both move on, and the row
    // lands at 10 + 10 = 20.
    QTest::newRow("a heading never ends a page")
        << Items{item(60), item(10, true), item(30)} << std::string("0@0 |1@0 2@20");
    // The row after the heading runs from 70 to exactly 100, so nothing needs to move.
    QTest::newRow("a heading that fits with its first row stays")
        << Items{item(40), item(10, true), item(30), item(30)} << std::string("0@0 1@50 2@70 |3@0");
    // Both headings would fit, at 60 and 80, but the item would start at 100. The whole chain
    // moves together.
    QTest::newRow("headings in a row go with the first item")
        << Items{item(50), item(10, true), item(10, true), item(30)} << std::string("0@0 |1@0 2@20 3@40");
    QTest::newRow("a heading last of all: nothing to keep it with") << Items{item(80), item(10, true)} << std::string("0@0 1@90");
}

void TestProofLayout::paginate()
{
    QFETCH(std::vector<Layout::Item>, items);
    QFETCH(std::string, pages);
    QCOMPARE(describe(Layout::paginate(items, 100, 10)), pages);
}

void TestProofLayout::manyRowsFillEveryPage()
{
    // 45,000 characters in rows of 16, each a block of its own every 100
    // rows: every item placed once, in order, inside its page.
    std::vector<Layout::Item> items;
    // 2813 rows of 16 hold 45,008 characters. A heading goes before rows 0, 100 and so on up to
    // 2800, which makes 29 headings and 2842 items.
    for (int row = 0; row < 2813; ++row) {
        if (row % 100 == 0)
            items.push_back(item(12, true));
        items.push_back(item(38.4));
    }
    const auto pages = Layout::paginate(items, 700, 4);
    std::size_t next = 0;
    for (const Layout::Page &page : pages) {
        QVERIFY(!page.empty());
        // This can hold for the last page too, because the generated list ends with a row and not
        // a heading.
        QVERIFY(!items[page.back().item].keepWithNext);
        for (const Layout::Placed &placed : page) {
            // The counter runs on across pages, so a skipped, repeated or reordered item fails
            // here; the check after the loop catches items lost at the end.
            QCOMPARE(placed.item, next++);
            QVERIFY(placed.top + items[placed.item].height <= 700);
        }
    }
    QCOMPARE(next, items.size());
    // Sixteen rows take 16 * 38.4 + 15 * 4 = 674.4 of the 700, and a seventeenth does not fit. The
    // limit of 2842 / 15 = 189 pages leaves some room for headings and page ends.
    QVERIFY(pages.size() < items.size() / 15); // full pages, not one row each
}

void TestProofLayout::footer()
{
    QCOMPARE(Layout::footer("Quillmere", "18 December 2026", 2, 5),
             std::string("Quillmere \u00B7 18 December 2026 \u00B7 Page 2 of 5"));
    // An empty date drops its separator as well, so no two dots stand side by side.
    QCOMPARE(Layout::footer("Quillmere", "", 1, 1), std::string("Quillmere \u00B7 Page 1 of 1"));
}

void TestProofLayout::paper_data()
{
    QTest::addColumn<QByteArray>("territory");
    QTest::addColumn<bool>("usMeasures");
    QTest::addColumn<bool>("letter");
    QTest::newRow("United States") << QByteArray("US") << true << true;
    // The measures flag is false here and for the next two rows, so the territory code alone must
    // lead to Letter.
    QTest::newRow("Canada: metric, yet Letter") << QByteArray("CA") << false << true;
    QTest::newRow("Mexico") << QByteArray("MX") << false << true;
    QTest::newRow("Philippines") << QByteArray("PH") << false << true;
    QTest::newRow("Germany") << QByteArray("DE") << false << false;
    QTest::newRow("United Kingdom") << QByteArray("GB") << false << false;
    QTest::newRow("Japan") << QByteArray("JP") << false << false;
    QTest::newRow("unknown territory") << QByteArray() << false << false;
    // The flag is enough by itself, even when the territory is empty.
    QTest::newRow("US measures anywhere") << QByteArray() << true << true;
}

void TestProofLayout::paper()
{
    QFETCH(QByteArray, territory);
    QFETCH(bool, usMeasures);
    QFETCH(bool, letter);
    QCOMPARE(Layout::usesLetterPaper(territory.toStdString(), usMeasures), letter);
}

QTEST_APPLESS_MAIN(TestProofLayout)
#include "tst_prooflayout.moc"
