// One instance a user: second starts, simultaneous starts, a killed
// instance, a hidden window brought back.
#include "E2eSupport.h"

#include <csignal>

namespace quillmere::test {

class TestE2EInstance : public E2eTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepare(); }
    void secondStartHandsOverAndEnds();
    void simultaneousStartsLeaveOneInstance();
    void killedInstanceSavesNothingAndFreesTheLock();
    void secondStartRestoresMinimisedWindow();
};

void TestE2EInstance::secondStartHandsOverAndEnds()
{
    TestEnv env;
    Instance first;
    QString window;
    startFirst(first, &window);
    if (QTest::currentTestFailed())
        return;
    verifyHandover(window, first);
}

void TestE2EInstance::simultaneousStartsLeaveOneInstance()
{
    TestEnv env;
    Instance a;
    Instance b;
    a.start();
    b.start();
    QVERIFY(a.waitForStarted());
    QVERIFY(b.waitForStarted());
    QVERIFY2(waitUntil([&] { return !a.running() || !b.running(); }), "neither start ended");
    const Instance &winner = a.running() ? a : b;
    const Instance &loser = a.running() ? b : a;
    QVERIFY2(loser.exitedCleanly(), ("the start that lost: " + loser.howItEnded()).constData());

    QStringList windows;
    QVERIFY2(waitUntil([&] { return !(windows = visibleMainWindows()).isEmpty(); }), "no main window appeared");
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windowPid(windows.first()), winner.pid());
    QVERIFY2(winner.running(), ("the start that won: " + winner.howItEnded()).constData());
}

void TestE2EInstance::killedInstanceSavesNothingAndFreesTheLock()
{
    TestEnv env;
    seed(env);
    {
        Instance killed;
        QString window;
        startFirst(killed, &window);
        if (QTest::currentTestFailed())
            return;
        killed.sendSignal(SIGKILL);
        QVERIFY(killed.waitForExit());
    }
    QCOMPARE(readAll(env.dataFolder() + QStringLiteral("Selected.cfg")), SeedSelected);
    QCOMPARE(readAll(env.dataFolder() + QStringLiteral("QLMR.cfg")), m_seedSettings);

    // The kernel freed the lock; the socket left behind must not stop the
    // next first instance from serving second starts.
    Instance next;
    QString window;
    startFirst(next, &window);
    if (QTest::currentTestFailed())
        return;
    verifyHandover(window, next);
}

void TestE2EInstance::secondStartRestoresMinimisedWindow()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        QSKIP("needs openbox");
    TestEnv env;
    std::unique_ptr<WindowManager> wm;
    Instance first;
    QString window;
    startUnderWindowManager(env, wm, first, &window);
    if (QTest::currentTestFailed())
        return;

    xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), window});
    QVERIFY2(waitUntil([] { return visibleMainWindows().isEmpty(); }), "the window could not be minimised");

    Instance second;
    second.start();
    QVERIFY2(second.waitForExit(), "the second start did not end");
    QVERIFY2(second.exitedCleanly(), ("second start: " + second.howItEnded()).constData());
    QVERIFY2(waitUntil([&] { return visibleMainWindows() == QStringList{window}; }),
             "the minimised window was not shown again");
    QVERIFY2(first.running(), ("first instance: " + first.howItEnded()).constData());
}

} // namespace quillmere::test

QTEST_MAIN(quillmere::test::TestE2EInstance)
#include "tst_e2e_instance.moc"
