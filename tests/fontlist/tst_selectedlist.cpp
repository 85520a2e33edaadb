/*
 * Checks that a selected list survives parsing and writing without losing a byte of any name. The
 * round-trip rows give raw file bytes, the entries that parse must yield and the bytes that
 * serialise must write, so reading and writing are judged separately. Two further tests cover
 * exact lookup, and removal and appending by their effect on the order. Names are treated as plain
 * bytes throughout: no encoding is assumed and nothing is trimmed.
 */
#include "fontlist/SelectedList.h"

#include <QByteArray>
#include <QTest>

using quillmere::SelectedList;

// Lets QtTest keep this vector in a data column: addColumn and QFETCH find a column's type through
// Qt's meta-type system.
Q_DECLARE_METATYPE(std::vector<std::string>)

class TestSelectedList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void isInSelectedIsExact();
    void removeKeepsOrder();
};

void TestSelectedList::roundTrip_data()
{
    using Names = std::vector<std::string>;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Names>("entries");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("empty file") << QByteArray() << Names{} << QByteArray();
    QTest::newRow("two names, CR LF") << QByteArray("Arial\r\nVerdana\r\n") << Names{"Arial", "Verdana"}
                                      << QByteArray("Arial\r\nVerdana\r\n");
    QTest::newRow("last line without end") << QByteArray("Arial\r\nVerdana") << Names{"Arial", "Verdana"}
                                           << QByteArray("Arial\r\nVerdana\r\n");
    QTest::newRow("LF only") << QByteArray("Arial\nVerdana\n") << Names{"Arial", "Verdana"}
                             << QByteArray("Arial\r\nVerdana\r\n");
    // An empty line is an entry of its own, so the rows after it keep their positions.
    QTest::newRow("empty line in between") << QByteArray("A\r\n\r\nB\r\n") << Names{"A", "", "B"}
                                           << QByteArray("A\r\n\r\nB\r\n");
    QTest::newRow("only a line end") << QByteArray("\r\n") << Names{""} << QByteArray("\r\n");
    QTest::newRow("repeats kept") << QByteArray("A\r\nA\r\n") << Names{"A", "A"} << QByteArray("A\r\nA\r\n");
    // The literal is split because C is a hex digit: unsplit, the escape would run on into it. B
    // has no line end before byte 26 but still counts as an entry.
    QTest::newRow("byte 26 ends the file") << QByteArray("A\r\nB\x1a" "C\r\n") << Names{"A", "B"}
                                           << QByteArray("A\r\nB\r\n");
    QTest::newRow("byte 26 first") << QByteArray("\x1a" "A\r\n") << Names{} << QByteArray();
    QTest::newRow("blanks kept") << QByteArray(" A \r\n") << Names{" A "} << QByteArray(" A \r\n");
    QTest::newRow("lone CR is part of the name") << QByteArray("A\rB\r\n") << Names{"A\rB"}
                                                 << QByteArray("A\rB\r\n");
    // Just the CR directly before the LF belongs to the line end. The entry is A plus one CR, and
    // writing adds CR LF again.
    QTest::newRow("CR CR LF keeps one CR") << QByteArray("A\r\r\n") << Names{"A\r"} << QByteArray("A\r\r\n");
    QTest::newRow("not UTF-8, bytes kept") << QByteArray("Caf\xe9\r\n\xff\xfe\r\n") << Names{"Caf\xe9", "\xff\xfe"}
                                           << QByteArray("Caf\xe9\r\n\xff\xfe\r\n");
    QTest::newRow("UTF-8 name") << QByteArray("\xc3\x89lan Script\r\n") << Names{"\xc3\x89lan Script"}
                                << QByteArray("\xc3\x89lan Script\r\n");
    const QByteArray longName(70000, 'x');
    QTest::newRow("long line read whole") << (longName + "\r\n") << Names{longName.toStdString()}
                                          << (longName + "\r\n");
}

void TestSelectedList::roundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(std::vector<std::string>, entries);
    QFETCH(QByteArray, written);
    const SelectedList list = SelectedList::parse(std::string_view(file.constData(), std::size_t(file.size())));
    QCOMPARE(list.entries(), entries);
    // Compared with its own column and not with the input, since LF ends and a missing last end
    // are written back as CR LF.
    QCOMPARE(QByteArray::fromStdString(list.serialise()), written);
}

void TestSelectedList::isInSelectedIsExact()
{
    const SelectedList list = SelectedList::parse("Arial\r\n Verdana\r\n");
    QVERIFY(list.IsInSelected("Arial"));
    QVERIFY(!list.IsInSelected("arial"));
    // The entry read from the file is " Verdana" with its leading blank, so the bare name must not
    // be found.
    QVERIFY(!list.IsInSelected("Verdana"));
    QVERIFY(list.IsInSelected(" Verdana"));
    // A list without entries does not hold even the empty name, unlike the list parsed from a
    // single line end, which has one empty entry.
    QVERIFY(!SelectedList().IsInSelected(""));
}

void TestSelectedList::removeKeepsOrder()
{
    SelectedList list = SelectedList::parse("A\nB\nC\n");
    // Positions count from 0, so this takes out B and leaves A and C at 0 and 1.
    list.remove(1);
    list.remove(7); // out of range: nothing happens
    list.append("D");
    QCOMPARE(list.serialise(), std::string("A\r\nC\r\nD\r\n"));
}

QTEST_GUILESS_MAIN(TestSelectedList)
#include "tst_selectedlist.moc"
