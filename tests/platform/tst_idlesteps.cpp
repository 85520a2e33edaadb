// Work ahead of need runs only once the events already waiting, and those
// they post, are handled; its clients take turns.
#include "platform/session/IdleSteps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

using namespace quillmere;

namespace {

// Handles a chain of events or timers, each handler starting the next, the
// way a relayout walks up the widgets and ends in a paint.
class Chain final : public QObject
{
public:
    Chain(int length, bool timers) : m_left(length), m_timers(timers) {}
    int handled = 0;
    void next()
    {
        if (m_left-- <= 0)
            return;
        if (m_timers)
            QTimer::singleShot(0, this, [this] { ++handled; next(); });
        else
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

protected:
    void customEvent(QEvent *) override
    {
        ++handled;
        next();
    }

private:
    int m_left;
    bool m_timers;
};

} // namespace

class TestIdleSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsWaitForWhatEventsStartMeanwhile_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("timers");
        QTest::newRow("one event") << 1 << false;
        QTest::newRow("events posting events") << 6 << false;
        QTest::newRow("timers starting timers") << 6 << true;
    }
    void stepsWaitForWhatEventsStartMeanwhile()
    {
        QFETCH(int, length);
        QFETCH(bool, timers);
        if (length > 1 && !IdleSteps::waitsForIdle())
            QSKIP("This event loop does not tell when it is idle");
        Chain chain(length, timers);
        std::vector<int> seen; // how much of the chain each step found done
        IdleSteps steps([&] {
            seen.push_back(chain.handled);
            return seen.size() < 3;
        });
        steps.start();
        chain.next();
        QTRY_VERIFY(!steps.isActive());
        QCOMPARE(seen, std::vector<int>(3, length));
    }

    void clientsTakeTurns()
    {
        QString order;
        int leftA = 3;
        int leftB = 2;
        IdleSteps b([&] {
            order += u'b';
            return --leftB > 0;
        });
        IdleSteps a([&] {
            order += u'a';
            return --leftA > 0;
        });
        a.start();
        b.start();
        b.start(); // a second start changes nothing
        QTRY_VERIFY(!a.isActive() && !b.isActive());
        QCOMPARE(order, QStringLiteral("ababa"));
    }

    void aStepCanStopOrRestartWork()
    {
        QString order;
        IdleSteps *other = nullptr;
        int runs = 0;
        IdleSteps stopper([&] {
            order += u's';
            other->stop();
            return false;
        });
        IdleSteps stopped([&] {
            order += u'x';
            return true;
        });
        other = &stopped;
        IdleSteps again([&] {
            order += u'r';
            return ++runs < 2;
        });
        stopper.start();
        stopped.start();
        QTRY_VERIFY(!stopper.isActive());
        QVERIFY(!stopped.isActive());
        // Work that ended starts again when asked.
        again.start();
        QTRY_VERIFY(!again.isActive());
        again.start();
        QTRY_VERIFY(!again.isActive());
        QCOMPARE(order, QStringLiteral("srrr"));
        QCOMPARE(runs, 3);
    }
};

QTEST_GUILESS_MAIN(TestIdleSteps)
#include "tst_idlesteps.moc"
