// A session with the program: keys that edit the Selected list, and every
// way of ending it that must save both files.
#include "E2eSupport.h"

#include <csignal>

namespace quillmere::test {

class TestE2ESession : public E2eTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepare(); }
    void signalSavesAndExits_data();
    void signalSavesAndExits();
    void windowManagerCloseSavesAndExits();
    void keysEditTheSelectedList();
};

void TestE2ESession::signalSavesAndExits_data()
{
    QTest::addColumn<QList<int>>("signalNumbers");
    QTest::newRow("SIGTERM") << QList<int>{SIGTERM};
    QTest::newRow("SIGINT") << QList<int>{SIGINT};
    QTest::newRow("SIGHUP") << QList<int>{SIGHUP};
    QTest::newRow("SIGTERM twice 5 ms apart") << QList<int>{SIGTERM, SIGTERM};
}

void TestE2ESession::signalSavesAndExits()
{
    QFETCH(QList<int>, signalNumbers);
    TestEnv env;
    seed(env);
    Instance instance;
    QString window;
    startFirst(instance, &window);
    if (QTest::currentTestFailed())
        return;

    for (qsizetype i = 0; i < signalNumbers.size(); ++i) {
        if (i > 0)
            QTest::qSleep(5);
        instance.sendSignal(signalNumbers[i]);
    }
    QVERIFY2(instance.waitForExit(), "the program did not end");
    QVERIFY2(instance.exitedCleanly(), instance.howItEnded().constData());
    verifySaved(env);
}

void TestE2ESession::windowManagerCloseSavesAndExits()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        QSKIP("needs openbox");
    TestEnv env;
    seed(env);
    std::unique_ptr<WindowManager> wm;
    Instance instance;
    QString window;
    startUnderWindowManager(env, wm, instance, &window);
    if (QTest::currentTestFailed())
        return;

    // The key press goes through XTest, so openbox's Alt+F4 binding sees it
    // and asks the window to close (WM_DELETE_WINDOW), as a user would.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
             QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
    QVERIFY2(instance.waitForExit(), "the program did not end after its window was closed");
    QVERIFY2(instance.exitedCleanly(), instance.howItEnded().constData());
    verifySaved(env);
}

void TestE2ESession::keysEditTheSelectedList()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        QSKIP("needs openbox");
    TestEnv env;
    std::unique_ptr<WindowManager> wm;
    Instance instance;
    QString window;
    startUnderWindowManager(env, wm, instance, &window);
    if (QTest::currentTestFailed())
        return;

    // The fixture catalogue starts <img ...>, Alpha Serif, beta Mono,
    // Collection One. Down twice and Insert add "beta Mono"; Down and Insert
    // "Collection One"; Ctrl+E shows the Selected list on its first row,
    // where Insert removes "beta Mono"; Esc goes back to the Installed list.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    QTest::qWait(300); // the window takes the focus once it is active
    for (const char *key : {"Down", "Down", "Insert", "Down", "Insert", "ctrl+e", "Insert", "Escape"}) {
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QString::fromLatin1(key)});
        QTest::qWait(100);
    }
    instance.sendSignal(SIGTERM);
    QVERIFY2(instance.waitForExit(), "the program did not end on SIGTERM");
    QVERIFY2(instance.exitedCleanly(), instance.howItEnded().constData());
    QCOMPARE(readAll(env.dataFolder() + QStringLiteral("Selected.cfg")), QByteArray("Collection One\r\n"));
}

} // namespace quillmere::test

QTEST_MAIN(quillmere::test::TestE2ESession)
#include "tst_e2e_session.moc"
