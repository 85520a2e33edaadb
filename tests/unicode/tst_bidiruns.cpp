// A line's runs of one direction, in their order on screen.
#include "unicode/BidiRuns.h"

#include <QTest>

using namespace quillmere;

Q_DECLARE_METATYPE(std::vector<DirectionRun>)

class TestBidiRuns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runs_data();
    void runs();
};

void TestBidiRuns::runs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<DirectionRun>>("expected");
    QTest::newRow("empty") << QString() << std::vector<DirectionRun>{{0, 0, false}};
    QTest::newRow("latin") << QStringLiteral("office 12") << std::vector<DirectionRun>{{0, 9, false}};
    QTest::newRow("arabic") << QStringLiteral("\u0628\u062A \u0645") << std::vector<DirectionRun>{{0, 4, true}};
    // Arabic-Indic digits read left to right inside a right-to-left line:
    // on screen the digits come first (leftmost), then the letters.
    QTest::newRow("arabic with digits") << QStringLiteral("\u0628\u062A \u0661\u0662")
                                        << std::vector<DirectionRun>{{3, 2, false}, {0, 3, true}};
    // A Latin paragraph with a Hebrew word in it.
    QTest::newRow("hebrew in latin") << QStringLiteral("ab \u05D0\u05D1 cd")
                                     << std::vector<DirectionRun>{{0, 3, false}, {3, 2, true}, {5, 3, false}};
}

void TestBidiRuns::runs()
{
    QFETCH(QString, text);
    QFETCH(std::vector<DirectionRun>, expected);
    const std::u16string_view utf16(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
    const std::vector<DirectionRun> found = visualRuns(utf16);
    QCOMPARE(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        QCOMPARE(found[i].start, expected[i].start);
        QCOMPARE(found[i].length, expected[i].length);
        QCOMPARE(found[i].rightToLeft, expected[i].rightToLeft);
    }
}

QTEST_APPLESS_MAIN(TestBidiRuns)
#include "tst_bidiruns.moc"
