// The families' characters gathered off the main thread: only the latest
// request is handed over, on the gatherer's thread, and a gatherer that goes
// leaves its thread to end alone.
#include "fontlist/CoverageGatherer.h"
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyCoverage.h"

#include <QCollator>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <condition_variable>
#include <mutex>

using namespace quillmere;

Q_DECLARE_METATYPE(std::shared_ptr<const quillmere::FamilyCoverage>)

namespace {

std::shared_ptr<const FamilyCatalogue> catalogueOf(std::vector<std::string> names)
{
    return FamilyCatalogue::build(names, QCollator(QLocale(QLocale::English)));
}

// Holds the gatherings that pass it until it is opened.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int entered = 0;

    void pass()
    {
        std::unique_lock lock(mutex);
        ++entered;
        changed.notify_all();
        // The bound only ends a hang.
        changed.wait_for(lock, std::chrono::seconds(30), [this] { return open; });
    }
    void waitEntered(int count)
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return entered >= count; });
    }
    void release()
    {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// A job that waits at gate, gives name the character c, and notes the
// thread it ran on. The gate is held by the job as long as the job lives.
CoverageJob jobOf(std::shared_ptr<Gate> gate, std::string name, char32_t c, std::shared_ptr<QThread *> thread = {})
{
    return CoverageJob{[gate, name, c, thread] {
                           if (thread)
                               *thread = QThread::currentThread();
                           if (gate)
                               gate->pass();
                           CodePointSet characters;
                           characters.add(c);
                           return std::vector<FamilyCharacters>{{name, characters}};
                       },
                       std::string()};
}

} // namespace

class TestCoverageGatherer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handsOverOnItsThread();
    void onlyTheLatestRequestCounts_data();
    void onlyTheLatestRequestCounts();
    void goingLeavesTheThread();
};

void TestCoverageGatherer::handsOverOnItsThread()
{
    CoverageGatherer gatherer;
    QSignalSpy spy(&gatherer, &CoverageGatherer::gathered);
    const auto catalogue = catalogueOf({"Quill Sans", "Quill Serif"});
    auto thread = std::make_shared<QThread *>(nullptr);
    QVERIFY(!gatherer.isGathering());
    gatherer.start(catalogue, jobOf(nullptr, "Quill Serif", U'Ж', thread));
    QVERIFY(gatherer.isGathering());
    QVERIFY(spy.wait());
    QVERIFY(!gatherer.isGathering());
    QVERIFY(*thread != QThread::currentThread());
    const auto coverage = spy.at(0).at(0).value<std::shared_ptr<const FamilyCoverage>>();
    QVERIFY(coverage);
    QCOMPARE(coverage->catalogue(), catalogue);
    CodePointSet wanted;
    wanted.add(U'Ж');
    QCOMPARE(coverage->rowsWithAll(wanted), std::vector<int>{catalogue->indexOf("Quill Serif")});
}

void TestCoverageGatherer::onlyTheLatestRequestCounts_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("a newer request") << false;
    QTest::newRow("a newer request, then cancel") << true;
}

void TestCoverageGatherer::onlyTheLatestRequestCounts()
{
    // The first gathering is held while two more are asked for: the one in
    // between never runs, and only the last one's coverage comes (none
    // once cancelled).
    QFETCH(bool, cancel);
    CoverageGatherer gatherer;
    QSignalSpy spy(&gatherer, &CoverageGatherer::gathered);
    auto gate = std::make_shared<Gate>();
    const auto first = catalogueOf({"First"});
    const auto second = catalogueOf({"Second"});
    const auto third = catalogueOf({"Third"});
    gatherer.start(first, jobOf(gate, "First", U'a'));
    gate->waitEntered(1);
    gatherer.start(second, jobOf(gate, "Second", U'b'));
    gatherer.start(third, jobOf(gate, "Third", U'c'));
    if (cancel)
        gatherer.cancel();
    QCOMPARE(gatherer.isGathering(), !cancel);
    gate->release();
    if (!cancel) {
        QVERIFY(spy.wait());
        QCOMPARE(spy.at(0).at(0).value<std::shared_ptr<const FamilyCoverage>>()->catalogue(), third);
    }
    // Every result has been posted once the thread let its jobs go.
    QTRY_COMPARE(gate.use_count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), cancel ? 0 : 1);
    QCOMPARE(gate->entered, cancel ? 1 : 2);
    QVERIFY(!gatherer.isGathering());
}

void TestCoverageGatherer::goingLeavesTheThread()
{
    auto gate = std::make_shared<Gate>();
    {
        CoverageGatherer gatherer;
        gatherer.start(catalogueOf({"Quill Sans"}), jobOf(gate, "Quill Sans", U'a'));
        gate->waitEntered(1);
    } // nothing waits for the gathering
    gate->release();
    QTRY_COMPARE(gate.use_count(), 1); // the thread ended
    QCoreApplication::processEvents();
}

QTEST_GUILESS_MAIN(TestCoverageGatherer)
#include "tst_coveragegatherer.moc"
