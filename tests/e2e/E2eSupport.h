#pragma once

// Driving the real program on an X display of its own: its processes, its
// windows (xdotool), a window manager (openbox) and the files it saves.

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
#include <utility>
#include <memory>

#include <sys/types.h>
#include <unistd.h>

namespace quillmere::test {

// Generous: these wait for processes and windows on a loaded machine, they
// time nothing. A hang fails one wait instead of the whole CTest run.
inline constexpr int kWaitMs = 10000;
inline constexpr qsizetype kRecordSize = 1092;
inline const QString MainWindowTitle = QStringLiteral("^Quillmere 2.0$");
// A list written by hand: LF line ends, none after the last name.
inline const QByteArray SeedSelected = "Quill Sans\nAlpha Serif";
inline const QByteArray SavedSelected = "Quill Sans\r\nAlpha Serif\r\n";

inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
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
inline QByteArray xdotool(const QStringList &arguments)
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
inline QStringList visibleMainWindows()
{
    const QByteArray ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), MainWindowTitle});
    return QString::fromLatin1(ids).split(u'\n', Qt::SkipEmptyParts);
}

inline qint64 windowPid(const QString &window)
{
    return xdotool({QStringLiteral("getwindowpid"), window}).trimmed().toLongLong();
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline bool writeAll(const QString &path, const QByteArray &data)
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
    void setArguments(const QStringList &arguments) { m_process.setArguments(arguments); }
    // One argument of any bytes: QProcess passes its arguments as UTF-8, so
    // a shell's printf makes the bytes and hands them on (exec keeps the pid).
    void setRawArgument(const QByteArray &argument)
    {
        QString escaped;
        for (const char c : argument) {
            const auto byte = static_cast<unsigned char>(c);
            escaped += byte >= 0x80 || c == '\\' ? QStringLiteral("\\0%1").arg(byte, 3, 8, QLatin1Char('0'))
                                                : QString(QLatin1Char(c));
        }
        m_process.setArguments({QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf '%b' \"$1\")\""),
                                m_process.program(), escaped});
        m_process.setProgram(QStringLiteral("/bin/sh"));
    }
    void setWorkingDirectory(const QString &folder) { m_process.setWorkingDirectory(folder); }
    // The test process's environment with these variables added (or, with
    // an empty value, removed).
    void setEnvironment(const QList<std::pair<QString, QString>> &variables)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto &[name, value] : variables) {
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
        m_process.setProcessEnvironment(env);
    }
    // What the program says on stderr goes to this file instead.
    void setErrorFile(const QString &path)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_process.setStandardErrorFile(path);
    }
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


// One run of the program under openbox, in a world of its own.
struct Session
{
    TestEnv env;
    std::unique_ptr<WindowManager> wm;
    Instance instance;
    QString window;
};

// Ends the program as a session end or kill would, and checks it ended well.
inline void endWithSigterm(Instance &instance)
{
    instance.sendSignal(SIGTERM);
    QVERIFY2(instance.waitForExit(), "the program did not end on SIGTERM");
    QVERIFY2(instance.exitedCleanly(), instance.howItEnded().constData());
}

// What the end-to-end tests share: the seeded files and the steps that
// start the program and check what it saved.
class E2eTest : public QObject
{
protected:
    // The checks every run needs first, and the settings file to seed.
    void prepare();
    void seed(const TestEnv &env);
    void startFirst(Instance &instance, QString *window);
    void startUnderWindowManager(const TestEnv &env, std::unique_ptr<WindowManager> &wm, Instance &instance,
                                 QString *window);
    void startSession(Session &session)
    {
        startUnderWindowManager(session.env, session.wm, session.instance, &session.window);
    }
    void verifySaved(const TestEnv &env);
    void verifyHandover(const QString &window, const Instance &first);

    QByteArray m_seedSettings;
};

} // namespace quillmere::test
