// Unicode block counts of a character set and English names of fontconfig
// language codes, from ICU's data.

#include "unicode/UnicodeFacts.h"

#include <QTest>

using namespace quillmere;

namespace {

// Reads the bytes as UTF-8, as texts() does, so counted and expected names compare as equal
// Unicode strings.
QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// "Name=count" per block, in the order given.
QStringList render(const std::vector<BlockCount> &counts)
{
    QStringList out;
    for (const BlockCount &block : counts)
        out << qs(block.name) + u'=' + QString::number(block.count);
    return out;
}

QStringList texts(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out << QString::fromUtf8(item);
    return out;
}

using Ranges = QList<QPair<uint, uint>>;

} // namespace

// Qt Test runs each private slot as a test and pairs it by name with its _data slot, so the two
// must be renamed together.
class TestUnicodeFacts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blocks_data();
    void blocks();
    void languageNames_data();
    void languageNames();
};

void TestUnicodeFacts::blocks_data()
{
    QTest::addColumn<Ranges>("ranges");
    QTest::addColumn<QStringList>("expected");
    using R = Ranges;
    // clang-format off
    QTest::newRow("empty")                       << R{}                                  << QStringList();
    QTest::newRow("printable ASCII")             << R{{0x20, 0x7E}}                      << texts({"Basic Latin=95"});
    // Both ends are inclusive: 0x70 to 0x7F gives 16, 0x80 to 0xFF gives 128 and 0x100 to 0x10F
    // gives 16. The largest count comes first, and the tie at 16 falls back to block order.
    QTest::newRow("a range across three blocks") << R{{0x70, 0x10F}}                     << texts({"Latin-1 Supplement=128", "Basic Latin=16", "Latin Extended-A=16"});
    QTest::newRow("small words in lower case")   << R{{0x391, 0x392}, {0xFF01, 0xFF01}}  << texts({"Greek and Coptic=2", "Halfwidth and Fullwidth Forms=1"});
    QTest::newRow("equal counts in block order") << R{{0x410, 0x411}, {0x41, 0x42}}      << texts({"Basic Latin=2", "Cyrillic=2"});
    // U+2FE0 to U+2FEF belong to no block, so they yield no entry, not even a nameless one.
    // U+10FFFF is a noncharacter but lies within a block's range, so it still counts.
    QTest::newRow("unassigned gap left out")     << R{{0x2FE0, 0x2FEF}, {0x10FFFF, 0x10FFFF}}
                                                 << texts({"Supplementary Private Use Area-B=1"});
    // Lists just the first two entries; blocks() recognises this row by its tag, and under another
    // tag the full comparison would fail.
    QTest::newRow("all of Unicode")              << R{{0, 0x10FFFF}}
                                                 << texts({"Supplementary Private Use Area-A=65536", "Supplementary Private Use Area-B=65536"});
    // clang-format on
}

void TestUnicodeFacts::blocks()
{
    // The alias is needed because QFETCH is a macro: the comma in the spelled-out pair type would
    // split its arguments.
    QFETCH(Ranges, ranges);
    QFETCH(QStringList, expected);
    std::vector<CodePointSet::Range> list;
    for (const auto &[first, last] : ranges)
        list.push_back({char32_t(first), char32_t(last)});
    const QStringList counted = render(blockCounts(CodePointSet::fromRanges(list)));
    if (QLatin1String(QTest::currentDataTag()) == QLatin1String("all of Unicode")) {
        // The two largest; then the blocks together hold every code point that has one.
        QCOMPARE(counted.mid(0, 2), expected);
        std::size_t total = 0;
        for (const BlockCount &block : blockCounts(CodePointSet::fromRanges(list)))
            total += block.count;
        // The two private use areas make up only 0x20000, so the lower bound proves that other
        // blocks were counted too. The total stays below 0x110000 because some code points have no
        // block.
        QVERIFY2(total > 0x40000 && total < 0x110000, qPrintable(QString::number(total)));
        return;
    }
    QCOMPARE(counted, expected);
}

void TestUnicodeFacts::languageNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("language")              << QStringLiteral("fr")     << QStringLiteral("French");
    QTest::newRow("language and region")   << QStringLiteral("zh-tw")  << QStringLiteral("Chinese (Taiwan)");
    QTest::newRow("region in capitals")    << QStringLiteral("pt-BR")  << QStringLiteral("Portuguese (Brazil)");
    // A code without a known name comes back unchanged, so the caller still has something to show.
    QTest::newRow("unknown code kept")     << QStringLiteral("qq")     << QStringLiteral("qq");
    QTest::newRow("not a code kept")       << QStringLiteral("1-2")    << QStringLiteral("1-2");
    QTest::newRow("empty")                 << QStringLiteral("")       << QStringLiteral("");
    // clang-format on
}

void TestUnicodeFacts::languageNames()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(qs(languageName(code.toStdString())), expected);
}

// Needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestUnicodeFacts)
#include "tst_unicodefacts.moc"
