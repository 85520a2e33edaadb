#include "views/SizeSearch.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace quillmere;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A monotone predicate, true from threshold up, that counts its calls and
// turns true on its own once a search has asked more than the ladder can
// hold, so that a runaway search ends and is reported instead of hanging.
struct Measured
{
    int threshold;
    int limit;
    int calls = 0;
    bool runaway = false;

    bool operator()(int size)
    {
        if (++calls > limit) {
            runaway = true;
            return true;
        }
        return size >= threshold;
    }
};

} // namespace

class TestSizeSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void guessFindsTheLinearSize_data();
    void guessFindsTheLinearSize();
};

void TestSizeSearch::guessFindsTheLinearSize_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("threshold"); // the predicate is size >= threshold
    QTest::addColumn<double>("guess");
    QTest::newRow("guess right")                   << 7  << 1 << 1000 << 31     << 31.0;
    QTest::newRow("guess one low")                 << 7  << 1 << 1000 << 31     << 30.0;
    QTest::newRow("guess one high")                << 7  << 1 << 1000 << 31     << 32.0;
    QTest::newRow("guess a fraction")              << 7  << 1 << 1000 << 31     << 30.6;
    QTest::newRow("guess far too low")             << 7  << 1 << 1000 << 400    << -1e9;
    QTest::newRow("guess far too high")            << 7  << 1 << 1000 << 12     << 1e300;
    QTest::newRow("guess not a number")            << 7  << 1 << 1000 << 40     << NaN;
    QTest::newRow("guess infinite")                << 7  << 1 << 1000 << 40     << Inf;
    QTest::newRow("guess minus infinity")          << 7  << 1 << 1000 << 40     << -Inf;
    QTest::newRow("true at the first size")        << 4  << 1 << 1000 << 0      << 50.0;
    QTest::newRow("steps of 2, between rungs")     << 32 << 2 << 1000 << 75     << 75.0;
    QTest::newRow("steps of 2, guess off-rung")    << 32 << 2 << 1000 << 76     << 77.0;
    QTest::newRow("steps of 2, guess high")        << 32 << 2 << 1000 << 300    << 900.0;
    QTest::newRow("last size below the cap")       << 7  << 1 << 1000 << 999    << 999.0;
    QTest::newRow("guess at the cap")              << 7  << 1 << 1000 << 500    << 1000.0;
    QTest::newRow("true only at the cap")          << 7  << 1 << 1000 << 1000   << 1000.0;
    QTest::newRow("never true, guess low")         << 7  << 1 << 1000 << 100000 << 10.0;
    QTest::newRow("never true, guess high")        << 7  << 1 << 1000 << 100000 << 5000.0;
    QTest::newRow("never true, steps of 2")        << 32 << 2 << 1000 << 100000 << 31.0;
    QTest::newRow("cap off the ladder")            << 32 << 2 << 101  << 100000 << 100.0;
    QTest::newRow("from at the cap")               << 50 << 1 << 50   << 0      << 50.0;
    QTest::newRow("from past the cap")             << 60 << 1 << 50   << 0      << 10.0;
}

// Both searches give the first size of the ladder from, from + step, ...
// below the cap at which the predicate holds, or the cap; neither measures
// more sizes than the ladder holds.
void TestSizeSearch::guessFindsTheLinearSize()
{
    QFETCH(int, from);
    QFETCH(int, step);
    QFETCH(int, cap);
    QFETCH(int, threshold);
    QFETCH(double, guess);
    const int rungs = from < cap ? (cap - 1 - from) / step + 1 : 0;

    Measured linearPredicate{threshold, rungs};
    const int linear = SizeSearch::linear(from, step, cap, std::ref(linearPredicate));
    Measured guessPredicate{threshold, rungs};
    const int guessed = SizeSearch::fromGuess(from, step, cap, guess, std::ref(guessPredicate));
    QVERIFY(!linearPredicate.runaway);
    QVERIFY(!guessPredicate.runaway);
    QCOMPARE(guessed, linear);

    if (linear == cap) {
        for (int size = from; size < cap; size += step)
            QVERIFY(size < threshold);
    } else {
        QVERIFY(linear >= from && linear < cap && (linear - from) % step == 0);
        QVERIFY(linear >= threshold);
        QVERIFY(linear - step < from || linear - step < threshold);
    }
}

QTEST_APPLESS_MAIN(TestSizeSearch)
#include "tst_sizesearch.moc"
