// The command line of the real program: --help and --version answer on the
// terminal without a display, a window or the single-instance lock; an
// unknown option is an error; Qt's own options still start the program; with
// no display the program says so in one line.
#include "TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>

#include <sys/types.h>
#include <unistd.h>

namespace quillmere::test {

namespace {

// Generous: a hang fails one wait instead of the whole CTest run; nothing is timed.
constexpr int kWaitMs = 20000;

QStringList runtimeEntries(const TestEnv &env)
{
    return QDir(env.runtimeDir()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Without the display variables of the machine the tests run on.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// How a run of the program that should end on its own ended.
struct Ended
{
    bool onItsOwn = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out;
    QString err;
};

Ended runToTheEnd(const QProcessEnvironment &environment, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("QUILLMERE_BINARY"), arguments);
    Ended ended;
    ended.onItsOwn = process.waitForStarted(kWaitMs) && process.waitForFinished(kWaitMs);
    if (!ended.onItsOwn) {
        process.kill();
        process.waitForFinished();
    }
    ended.status = process.exitStatus();
    ended.code = process.exitCode();
    ended.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    ended.err = QString::fromLocal8Bit(process.readAllStandardError());
    return ended;
}

// Waits until the started program listens on its single-instance socket
// (made once the window exists, after the signal handlers are in place),
// then ends it with SIGTERM. Returns whether it got that far.
bool runUntilListening(QProcess &process, const TestEnv &env)
{
    if (!process.waitForStarted(kWaitMs))
        return false;
    const QString socket = env.runtimeDir() + QStringLiteral("/DrumoluxMutex.socket");
    const QDeadlineTimer deadline(kWaitMs);
    while (!QFileInfo::exists(socket) && process.state() == QProcess::Running && !deadline.hasExpired())
        QTest::qWait(50);
    const bool listened = QFileInfo::exists(socket) && process.state() == QProcess::Running;
    if (process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished();
    }
    return listened;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersOnTheTerminal_data();
    void answersOnTheTerminal();
    void qtOptionsStillStartTheProgram();
    void relativeXdgFoldersAreIgnored();
    void noDisplayIsSaidInOneLine_data();
    void noDisplayIsSaidInOneLine();
};

void TestCommandLine::answersOnTheTerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");   // regular expression over the whole of stdout
    QTest::addColumn<QString>("err");   // regular expression over the whole of stderr

    // The program by the name people type, whatever path started it, and the files it takes.
    const QString help = QStringLiteral("^Usage: quillmere \\[options\\] \\[FILE\\.\\.\\.\\]\\n(.|\\n)*-h, --help(.|\\n)*"
                                        "--version(.|\\n)*\\nArguments:\\n +FILE +A font file to open(.|\\n)*$");
    const QString version = QStringLiteral("^Quillmere 2\\.0\\n$");
    const QString none = QStringLiteral("^$");
    const QString unknown = QStringLiteral("^quillmere: Unknown option 'bogus'\\.\\nTry 'quillmere --help' for the options\\.\\n$");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << help << none;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << help << none;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0 << version << none;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << 0 << version << none;
    QTest::newRow("Qt option before --version")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")} << 0
        << version << none;
    QTest::newRow("--bogus") << QStringList{QStringLiteral("--bogus")} << 2 << none << unknown;
    QTest::newRow("-bogus") << QStringList{QStringLiteral("-bogus")} << 2 << none << unknown;
    QTest::newRow("unknown option beside --help")
        << QStringList{QStringLiteral("--help"), QStringLiteral("--bogus")} << 2 << none << unknown;
    QTest::newRow("Qt option without its value")
        << QStringList{QStringLiteral("-platform")} << 2 << none
        << QStringLiteral("^quillmere: Missing value after '-platform'\\.\\n(.|\\n)*$");
}

void TestCommandLine::answersOnTheTerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    TestEnv env;
    // No display of any kind: the answer must not need one.
    const Ended ended = runToTheEnd(withoutDisplay(), arguments);
    QVERIFY2(ended.onItsOwn, "the program did not end on its own");
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, exitCode);
    QVERIFY2(QRegularExpression(out).match(ended.out).hasMatch(), qPrintable(QStringLiteral("stdout: ") + ended.out));
    QVERIFY2(QRegularExpression(err).match(ended.err).hasMatch(), qPrintable(QStringLiteral("stderr: ") + ended.err));
    QCOMPARE(runtimeEntries(env), QStringList());
}

void TestCommandLine::qtOptionsStillStartTheProgram()
{
    TestEnv env;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(qEnvironmentVariable("QUILLMERE_BINARY"),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
                   QStringLiteral("Fusion")});
    // The single-instance socket shows the program passed its command line
    // and runs; a SIGTERM from then on ends it cleanly.
    QVERIFY2(runUntilListening(process, env), "the program did not start with Qt's options");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void TestCommandLine::relativeXdgFoldersAreIgnored()
{
    // Relative folders would be taken against the working folder, which may
    // be anyone's: neither the program nor fontconfig (started on the font
    // thread) may use them.
    TestEnv env;
    const QString home = env.root() + QStringLiteral("/home");
    const QString work = env.root() + QStringLiteral("/work");
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(work));
    const QString conf = env.root() + QStringLiteral("/fonts.conf");
    QFile confFile(conf);
    QVERIFY(confFile.open(QIODevice::WriteOnly));
    confFile.write("<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + TestEnv::fixtureDir().toUtf8()
                   + "/fonts</dir>\n  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n</fontconfig>\n");
    confFile.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("APPDATA"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        environment.insert(QString::fromLatin1(name), QStringLiteral("here"));

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(work);
    process.start(qEnvironmentVariable("QUILLMERE_BINARY"), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    // The socket is made once the window exists, after fontconfig's start.
    QVERIFY2(runUntilListening(process, env), "the program did not start");
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(QFileInfo::exists(home + QStringLiteral("/.config/Quillmere/QLMR.cfg")));
    QVERIFY(QFileInfo(home + QStringLiteral("/.cache/fontconfig")).isDir());
}

void TestCommandLine::noDisplayIsSaidInOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=value set after every display variable is removed
    QTest::newRow("nothing set") << QStringList() << QStringList();
    QTest::newRow("X server not there") << QStringList() << QStringList{QStringLiteral("DISPLAY=:4711")};
    QTest::newRow("compositor not there") << QStringList() << QStringList{QStringLiteral("WAYLAND_DISPLAY=nowhere-0")};
    QTest::newRow("both not there")
        << QStringList() << QStringList{QStringLiteral("DISPLAY=:4711"), QStringLiteral("WAYLAND_DISPLAY=nowhere-0")};
    QTest::newRow("-platform xcb") << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb")} << QStringList();
    QTest::newRow("-display not there")
        << QStringList{QStringLiteral("-display"), QStringLiteral(":4711")} << QStringList();
    QTest::newRow("QT_QPA_PLATFORM=wayland")
        << QStringList() << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland")};
}

void TestCommandLine::noDisplayIsSaidInOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    TestEnv env;
    QProcessEnvironment processEnvironment = withoutDisplay();
    for (const QString &setting : environment)
        processEnvironment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    const Ended ended = runToTheEnd(processEnvironment, arguments);
    QVERIFY2(ended.onItsOwn, "the program did not end on its own");
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 1);
    QCOMPARE(ended.err,
             QStringLiteral("quillmere: no display found (DISPLAY and WAYLAND_DISPLAY are unset or unreachable)\n"));
    QCOMPARE(ended.out, QString());
    QCOMPARE(runtimeEntries(env), QStringList());
}

} // namespace quillmere::test

QTEST_GUILESS_MAIN(quillmere::test::TestCommandLine)
#include "tst_commandline.moc"
