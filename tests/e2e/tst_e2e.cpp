#include "TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/types.h>
#include <unistd.h>

namespace quillmere::test {

namespace {

// Generous: these wait for processes and windows on a loaded machine, they
// time nothing. A hang fails one wait instead of the whole CTest run.
constexpr int kWaitMs = 10000;
constexpr qsizetype kRecordSize = 1092;
const QString MainWindowTitle = QStringLiteral("^Quillmere 2.0$");
// A list written by hand: LF line ends, none after the last name.
const QByteArray SeedSelected = "Quill Sans\nAlpha Serif";
const QByteArray SavedSelected = "Quill Sans\r\nAlpha Serif\r\n";

bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Runs xdotool to its end and returns its standard output.
QByteArray xdotool(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished();
    }
    return process.readAllStandardOutput();
}

// The main windows that are mapped and viewable (not minimised) on this display.
QStringList visibleMainWindows()
{
    const QByteArray ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), MainWindowTitle});
    return QString::fromLatin1(ids).split(u'\n', Qt::SkipEmptyParts);
}

qint64 windowPid(const QString &window)
{
    return xdotool({QStringLiteral("getwindowpid"), window}).trimmed().toLongLong();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size() && f.flush();
}

// One run of the program, from the environment of the test process (so from
// its TestEnv); killed at the end of the test if it still runs.
class Instance
{
public:
    Instance()
    {
        m_process.setProgram(qEnvironmentVariable("QUILLMERE_BINARY"));
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    ~Instance()
    {
        if (running()) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Q_DISABLE_COPY_MOVE(Instance)

    void start() { m_process.start(); }
    [[nodiscard]] bool waitForStarted() { return m_process.waitForStarted(kWaitMs); }
    [[nodiscard]] qint64 pid() const { return m_process.processId(); }
    [[nodiscard]] bool running() const { return m_process.state() != QProcess::NotRunning; }
    void sendSignal(int signalNumber) const
    {
        if (running())
            ::kill(static_cast<pid_t>(pid()), signalNumber);
    }
    // False while the process still runs after the wait.
    bool waitForExit() { return !running() || m_process.waitForFinished(kWaitMs); }
    [[nodiscard]] bool exitedCleanly() const
    {
        return !running() && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    [[nodiscard]] QByteArray howItEnded() const
    {
        if (running())
            return "still running";
        if (m_process.exitStatus() == QProcess::CrashExit)
            return "ended by signal " + QByteArray::number(m_process.exitCode());
        return "exit code " + QByteArray::number(m_process.exitCode());
    }

private:
    QProcess m_process;
};

// openbox on the test's display, with a configuration and folders of its own
// (Alt+F4 closes the active window). A window mapped while openbox is still
// starting may never be managed, so it is ready only once its startup
// command has run, which openbox does after it began to manage windows.
class WindowManager
{
public:
    explicit WindowManager(const QString &folder)
        : m_readyFile(folder + QStringLiteral("/ready"))
    {
        QDir().mkpath(folder);
        const QString config = folder + QStringLiteral("/rc.xml");
        writeAll(config, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                         "  <keyboard><keybind key=\"A-F4\"><action name=\"Close\"/></keybind></keyboard>\n"
                         "</openbox_config>\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            env.insert(QString::fromLatin1(name), folder);
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("openbox"),
                        {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), config,
                         QStringLiteral("--startup"), QStringLiteral("touch '%1'").arg(m_readyFile)});
    }
    ~WindowManager()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(kWaitMs)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Q_DISABLE_COPY_MOVE(WindowManager)

    [[nodiscard]] bool waitUntilReady()
    {
        return waitUntil([this] { return QFileInfo::exists(m_readyFile); });
    }

private:
    QString m_readyFile;
    QProcess m_process;
};

} // namespace

class TestE2E : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void secondStartHandsOverAndEnds();
    void simultaneousStartsLeaveOneInstance();
    void signalSavesAndExits_data();
    void signalSavesAndExits();
    void killedInstanceSavesNothingAndFreesTheLock();
    void windowManagerCloseSavesAndExits();
    void secondStartRestoresMinimisedWindow();
    void keysEditTheSelectedList();

private:
    void seed(const TestEnv &env);
    void startFirst(Instance &instance, QString *window);
    void startUnderWindowManager(const TestEnv &env, std::unique_ptr<WindowManager> &wm, Instance &instance,
                                 QString *window);
    void verifySaved(const TestEnv &env);
    void verifyHandover(const QString &window, const Instance &first);

    QByteArray m_seedSettings;
};

void TestE2E::initTestCase()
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

void TestE2E::seed(const TestEnv &env)
{
    QVERIFY(QDir().mkpath(env.dataFolder()));
    QVERIFY(QFile::setPermissions(env.dataFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(writeAll(env.dataFolder() + QStringLiteral("QLMR.cfg"), m_seedSettings));
    QVERIFY(writeAll(env.dataFolder() + QStringLiteral("Selected.cfg"), SeedSelected));
}

// Starts the program and waits until it shows its one main window.
void TestE2E::startFirst(Instance &instance, QString *window)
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
void TestE2E::startUnderWindowManager(const TestEnv &env, std::unique_ptr<WindowManager> &wm, Instance &instance,
                                      QString *window)
{
    wm = std::make_unique<WindowManager>(env.root() + QStringLiteral("/wm"));
    QVERIFY2(wm->waitUntilReady(), "openbox did not start");
    startFirst(instance, window);
}

void TestE2E::verifySaved(const TestEnv &env)
{
    // Replaced in place: no temporary file is left behind.
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("QLMR.cfg"), QStringLiteral("Selected.cfg")}));
    QCOMPARE(readAll(env.dataFolder() + QStringLiteral("Selected.cfg")), SavedSelected);
    QCOMPARE(readAll(env.dataFolder() + QStringLiteral("QLMR.cfg")), m_seedSettings.left(kRecordSize));
}

// A second start ends at once with 0 and leaves the first one and its
// window alone (apart from raising it).
void TestE2E::verifyHandover(const QString &window, const Instance &first)
{
    Instance second;
    second.start();
    QVERIFY2(second.waitForExit(), qPrintable(QStringLiteral("the second start did not end; main windows: %1")
                                                  .arg(visibleMainWindows().join(u' '))));
    QVERIFY2(second.exitedCleanly(), ("second start: " + second.howItEnded()).constData());
    QVERIFY2(first.running(), ("first instance: " + first.howItEnded()).constData());
    QCOMPARE(visibleMainWindows(), QStringList{window});
}

void TestE2E::secondStartHandsOverAndEnds()
{
    TestEnv env;
    Instance first;
    QString window;
    startFirst(first, &window);
    if (QTest::currentTestFailed())
        return;
    verifyHandover(window, first);
}

void TestE2E::simultaneousStartsLeaveOneInstance()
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

void TestE2E::signalSavesAndExits_data()
{
    QTest::addColumn<QList<int>>("signalNumbers");
    QTest::newRow("SIGTERM") << QList<int>{SIGTERM};
    QTest::newRow("SIGINT") << QList<int>{SIGINT};
    QTest::newRow("SIGHUP") << QList<int>{SIGHUP};
    QTest::newRow("SIGTERM twice 5 ms apart") << QList<int>{SIGTERM, SIGTERM};
}

void TestE2E::signalSavesAndExits()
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

void TestE2E::killedInstanceSavesNothingAndFreesTheLock()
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

void TestE2E::windowManagerCloseSavesAndExits()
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

void TestE2E::secondStartRestoresMinimisedWindow()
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

void TestE2E::keysEditTheSelectedList()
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

QTEST_MAIN(quillmere::test::TestE2E)
#include "tst_e2e.moc"
