#include "E2eSupport.h"

namespace quillmere::test {

void E2eTest::prepare()
{
    // This process stays connected to the display (QTEST_MAIN makes a
    // QGuiApplication): Xvfb resets when its last client leaves, and a
    // program connecting during that reset fails to start.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");
    QVERIFY2(QFileInfo(qEnvironmentVariable("QUILLMERE_BINARY")).isExecutable(), "QUILLMERE_BINARY: no program");

    // The defaults a first start writes, then 908 bytes more: a valid record
    // of which only the first 1092 bytes belong to the program.
    TestEnv env;
    Instance instance;
    QString window;
    startFirst(instance, &window);
    if (QTest::currentTestFailed())
        return;
    m_seedSettings = readAll(env.dataFolder() + QStringLiteral("QLMR.cfg"));
    QCOMPARE(m_seedSettings.size(), kRecordSize);
    for (int i = 0; i < 908; ++i)
        m_seedSettings.append(char(0x40 + i % 61));
    instance.sendSignal(SIGTERM);
    QVERIFY(instance.waitForExit());
}

void E2eTest::seed(const TestEnv &env)
{
    QVERIFY(QDir().mkpath(env.dataFolder()));
    QVERIFY(QFile::setPermissions(env.dataFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(writeAll(env.dataFolder() + QStringLiteral("QLMR.cfg"), m_seedSettings));
    QVERIFY(writeAll(env.dataFolder() + QStringLiteral("Selected.cfg"), SeedSelected));
}

// Starts the program and waits until it shows its one main window.
void E2eTest::startFirst(Instance &instance, QString *window)
{
    instance.start();
    QVERIFY2(instance.waitForStarted(), "the program did not start");
    QStringList windows;
    const bool shown = waitUntil([&] {
        windows = visibleMainWindows();
        return !windows.isEmpty() || !instance.running();
    });
    QVERIFY2(instance.running(), ("the first instance ended at start: " + instance.howItEnded()).constData());
    QVERIFY2(shown, "no main window appeared");
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windowPid(windows.first()), instance.pid());
    *window = windows.first();
}

// Starts openbox, then the program under it.
void E2eTest::startUnderWindowManager(const TestEnv &env, std::unique_ptr<WindowManager> &wm, Instance &instance,
                                      QString *window)
{
    wm = std::make_unique<WindowManager>(env.root() + QStringLiteral("/wm"));
    QVERIFY2(wm->waitUntilReady(), "openbox did not start");
    startFirst(instance, window);
}

void E2eTest::verifySaved(const TestEnv &env)
{
    // Replaced in place: no temporary file is left behind.
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("QLMR.cfg"), QStringLiteral("Selected.cfg")}));
    QCOMPARE(readAll(env.dataFolder() + QStringLiteral("Selected.cfg")), SavedSelected);
    QCOMPARE(readAll(env.dataFolder() + QStringLiteral("QLMR.cfg")), m_seedSettings.left(kRecordSize));
}

// A second start ends at once with 0 and leaves the first one and its
// window alone (apart from raising it).
void E2eTest::verifyHandover(const QString &window, const Instance &first)
{
    Instance second;
    second.start();
    QVERIFY2(second.waitForExit(), qPrintable(QStringLiteral("the second start did not end; main windows: %1")
                                                  .arg(visibleMainWindows().join(u' '))));
    QVERIFY2(second.exitedCleanly(), ("second start: " + second.howItEnded()).constData());
    QVERIFY2(first.running(), ("first instance: " + first.howItEnded()).constData());
    QCOMPARE(visibleMainWindows(), QStringList{window});
}

} // namespace quillmere::test
