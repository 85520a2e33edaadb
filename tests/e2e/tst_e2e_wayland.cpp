// The program on a Wayland compositor of the test's own: weston's headless
// back end, with a seat (keyboard and pointer) from weston-test-seat:
// headless weston has none, and without a seat no program gets the keyboard,
// the clipboard or a drop. The program runs on Qt's Wayland plugin; what it does shows in
// its protocol log (WAYLAND_DEBUG=client) and in what it saves.
#include "E2eSupport.h"

#include "SfntBuilder.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere::test {

namespace {

const QString SocketName = QStringLiteral("wayland-quillmere-test");

// Linux input key codes, as weston-test-seat takes them.
enum Key : int { LeftCtrl = 29, KeyC = 46, KeyM = 50, Right = 106, Down = 108 };

// weston, headless, in the runtime folder of the test's TestEnv (mode 0700,
// as libwayland asks). No configuration of the machine is read. It is ready
// once its seat exists, which it logs after its socket is made.
class Weston
{
public:
    explicit Weston(const TestEnv &env)
        : m_log(env.root() + QStringLiteral("/weston.log"))
        , m_keys(env.root() + QStringLiteral("/weston-keys"))
    {
        if (::mkfifo(QFile::encodeName(m_keys).constData(), 0600) != 0)
            return;
        QProcessEnvironment processEnv = QProcessEnvironment::systemEnvironment();
        processEnv.insert(QStringLiteral("QUILLMERE_WESTON_INPUT"), m_keys);
        processEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), env.runtimeDir());
        // weston's own clients (its panel) must not reach another display.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
            processEnv.remove(QString::fromLatin1(name));
        m_process.setProcessEnvironment(processEnv);
        // A test that crashes takes its compositor with it.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(m_log + QStringLiteral(".out"));
        m_process.start(QStringLiteral("weston"),
                        {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + SocketName,
                         QStringLiteral("--idle-time=0"), QStringLiteral("--no-config"),
                         QStringLiteral("--width=1280"), QStringLiteral("--height=1024"),
                         QStringLiteral("--modules=" QUILLMERE_WESTON_SEAT), QStringLiteral("--log=") + m_log,
                         // Its scene graph tells where the shell put each window.
                         QStringLiteral("--debug")});
    }
    ~Weston()
    {
        if (m_keysFd >= 0)
            ::close(m_keysFd);
        m_process.terminate();
        if (!m_process.waitForFinished(kWaitMs)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Q_DISABLE_COPY_MOVE(Weston)

    [[nodiscard]] bool waitUntilReady()
    {
        if (!m_process.waitForStarted(kWaitMs))
            return false;
        const bool ready = waitUntil([this] {
            return m_process.state() != QProcess::Running || readAll(m_log).contains("weston-test-seat: a seat");
        });
        if (!ready || m_process.state() != QProcess::Running)
            return false;
        m_keysFd = ::open(QFile::encodeName(m_keys).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return m_keysFd >= 0;
    }
    [[nodiscard]] QByteArray log() const { return readAll(m_log) + readAll(m_log + QStringLiteral(".out")); }

    // weston's scene graph: where the shell shows each window.
    [[nodiscard]] static QString sceneGraph()
    {
        QProcess debug;
        debug.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
        return debug.waitForFinished(kWaitMs) ? QString::fromUtf8(debug.readAllStandardOutput()) : QString();
    }

    // Where the window of this title is in the scene graph, in desktop
    // coordinates (its frame included); empty where it has none.
    [[nodiscard]] static QRect windowBox(const QString &graph, const QString &title)
    {
        const QRegularExpression view(QStringLiteral("top-level window '%1'.*\\n\\s*position: \\((-?\\d+), (-?\\d+)\\) -> "
                                                     "\\((-?\\d+), (-?\\d+)\\)")
                                          .arg(QRegularExpression::escape(title)));
        const QRegularExpressionMatch found = view.match(graph);
        if (!found.hasMatch())
            return {};
        return QRect(QPoint(found.captured(1).toInt(), found.captured(2).toInt()),
                     QPoint(found.captured(3).toInt() - 1, found.captured(4).toInt() - 1));
    }

    // The pointer to a point, in a few steps from where it is.
    void moveTo(QPoint to)
    {
        for (int step = 1; step <= 4; ++step) {
            const QPointF at = m_pointer + (QPointF(to) - m_pointer) * step / 4.0;
            send(QStringLiteral("motion %1 %2\n").arg(at.x()).arg(at.y()).toLatin1());
        }
        m_pointer = to;
    }
    void button(bool pressed) { send(QByteArray("button 272 ") + (pressed ? "1\n" : "0\n")); }

    // Presses the keys in turn and releases them in reverse: a chord such as
    // {LeftCtrl, KeyC}. The keys go to the window with the keyboard focus.
    void chord(std::initializer_list<Key> keys)
    {
        QByteArray lines;
        for (const Key key : keys)
            lines += "key " + QByteArray::number(key) + " 1\n";
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            lines += "key " + QByteArray::number(*key) + " 0\n";
        send(lines);
    }

private:
    void send(const QByteArray &lines)
    {
        QVERIFY(::write(m_keysFd, lines.constData(), size_t(lines.size())) == lines.size());
        QTest::qWait(100);
    }

    QPointF m_pointer;
    QString m_log;
    QString m_keys;
    int m_keysFd = -1;
    QProcess m_process;
};

// A window is shown once the compositor configured it and the program
// attached a buffer to draw it.
bool windowShown(const QByteArray &log, const QString &title)
{
    const qsizetype titled = log.indexOf(QStringLiteral("set_title(\"%1\")").arg(title).toUtf8());
    if (titled < 0)
        return false;
    const qsizetype configured = log.indexOf("ack_configure(", titled);
    return configured >= 0 && log.indexOf(".attach(wl_buffer@", configured) >= 0;
}

// The window has the keyboard and knows it is active: the keyboard's enter
// came after its last leave, and the configure that came with it (the
// activated state) has been taken in and acknowledged. Keys sent before
// that can reach a window that does not yet know where its focus is.
bool windowActive(const QByteArray &log)
{
    static const QRegularExpression keyboard(QStringLiteral("wl_keyboard@(\\d+)\\."));
    const QRegularExpressionMatch found = keyboard.match(QString::fromLatin1(log.left(64 * 1024)));
    if (!found.hasMatch())
        return false;
    const QByteArray object = "wl_keyboard@" + found.captured(1).toLatin1();
    const qsizetype enter = log.lastIndexOf(object + ".enter(");
    return enter >= 0 && enter > log.lastIndexOf(object + ".leave(") && log.indexOf("ack_configure(", enter) >= 0;
}

QByteArray paste(const QString &type)
{
    QProcess process;
    process.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline"), QStringLiteral("--type"), type});
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished();
        return "<no answer>";
    }
    return process.exitCode() == 0 ? process.readAllStandardOutput() : "<exit " + QByteArray::number(process.exitCode()) + ">";
}

} // namespace

class TestE2EWayland : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void startHandOverCopyAndSave();
    void secondStartWithoutTokenAsksForAttention();
    void droppedFileOpens();

private:
    // The first instance on the compositor, its protocol and activation log
    // in wayland.log.
    void startFirst(Instance &first, const QStringList &arguments = {});
    // wl-paste takes the keyboard for a moment; the shell gives it back to
    // the program's window after it.
    void waitUntilActive()
    {
        QVERIFY2(waitUntil([&] { return windowActive(programLog()); }), "the window is not active");
    }
    [[nodiscard]] QByteArray programLog() const { return readAll(m_env->root() + QStringLiteral("/wayland.log")); }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Weston> m_weston;
};

void TestE2EWayland::initTestCase()
{
    for (const char *tool : {"weston", "wl-paste"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
    QVERIFY2(QFileInfo(qEnvironmentVariable("QUILLMERE_BINARY")).isExecutable(), "QUILLMERE_BINARY: no program");
    // Every program the test starts (the program, wl-paste) talks to the
    // test's compositor and to nothing else.
    qputenv("WAYLAND_DISPLAY", SocketName.toLatin1());
    qputenv("QT_QPA_PLATFORM", "wayland");
    qunsetenv("DISPLAY");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");
}

void TestE2EWayland::init()
{
    m_env = std::make_unique<TestEnv>();
    m_weston = std::make_unique<Weston>(*m_env);
    QVERIFY2(m_weston->waitUntilReady(), ("weston did not start:\n" + m_weston->log()).constData());
}

void TestE2EWayland::cleanup()
{
    if (QTest::currentTestFailed()) {
        qWarning("weston's log:\n%s", m_weston->log().constData());
        // The program's own lines, without the protocol's.
        QByteArrayList said;
        for (const QByteArray &line : programLog().split('\n')) {
            if ((!line.startsWith('[') && !line.isEmpty()) || line.contains("wl_keyboard@") || line.contains("configure(")
                || line.contains("set_title("))
                said << line;
        }
        qWarning("the program said:\n%s", said.join('\n').constData());
    }
    m_weston.reset();
    m_env.reset();
}

void TestE2EWayland::startFirst(Instance &first, const QStringList &arguments)
{
    first.setArguments(arguments);
    first.setEnvironment({{QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client")},
                          {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillmere.activation.debug=true")}});
    first.setErrorFile(m_env->root() + QStringLiteral("/wayland.log"));
    first.start();
    QVERIFY2(first.waitForStarted(), "the program did not start");
    QVERIFY2(waitUntil([&] { return windowShown(programLog(), QStringLiteral("Quillmere 2.0")) || !first.running(); }),
             "no main window was shown");
    QVERIFY2(first.running(), ("the program ended at start: " + first.howItEnded()).constData());
    waitUntilActive();
}

void TestE2EWayland::startHandOverCopyAndSave()
{
    QVERIFY(QDir().mkpath(m_env->dataFolder()));
    QVERIFY(writeAll(m_env->dataFolder() + QStringLiteral("Selected.cfg"), SeedSelected));
    const QString font = m_env->root() + QStringLiteral("/Given Face.ttf");
    QVERIFY(writeFile(QFile::encodeName(font).toStdString(), SfntBuilder::withFamily("Given Face").build()));

    Instance first;
    startFirst(first);
    if (QTest::currentTestFailed())
        return;

    // The window takes keys once it has its families (read while it
    // starts): Ctrl+M (the character map) and Ctrl+C go until the map's
    // character (of the first family) is on the clipboard. Then 32 goes down
    // twice to 64 and right to 65, "A", copied as plain and rich text.
    QVERIFY2(waitUntil([&] {
                 waitUntilActive();
                 m_weston->chord({LeftCtrl, KeyM});
                 m_weston->chord({LeftCtrl, KeyC});
                 return !paste(QStringLiteral("text/plain")).startsWith('<');
             }),
             "nothing was copied");
    waitUntilActive();
    m_weston->chord({Down});
    m_weston->chord({Down});
    m_weston->chord({Right});
    m_weston->chord({LeftCtrl, KeyC});
    QByteArray plain;
    QVERIFY2(waitUntil([&] { return (plain = paste(QStringLiteral("text/plain"))) == "A"; }), plain.constData());
    const QByteArray rtf = paste(QStringLiteral("text/rtf"));
    QVERIFY2(rtf.startsWith("{\\rtf1") && rtf.contains("{\\f0\\fnil ") && rtf.endsWith("\\cf1 A}"), rtf.constData());
    waitUntilActive();

    // A second start with a file and the launcher's token hands both over
    // and ends; the running program opens the file and asks the compositor
    // to activate its window with that token.
    Instance second;
    second.setArguments({font});
    second.setEnvironment({{QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("launcher-4711_TIME42")}});
    second.start();
    QVERIFY2(second.waitForExit(), "the second start did not end");
    QVERIFY2(second.exitedCleanly(), ("second start: " + second.howItEnded()).constData());
    QVERIFY2(waitUntil([&] { return programLog().contains("activate with token launcher-4711_TIME42"); }),
             "no activation with the token was asked for");
    QVERIFY2(waitUntil([&] { return windowShown(programLog(), QStringLiteral("Files (1)")); }),
             "the file of the second start was not opened");
    QVERIFY2(first.running(), ("first instance: " + first.howItEnded()).constData());

    endWithSigterm(first);
    QCOMPARE(readAll(m_env->dataFolder() + QStringLiteral("Selected.cfg")), SavedSelected);
    QCOMPARE(QFileInfo(m_env->dataFolder() + QStringLiteral("QLMR.cfg")).size(), kRecordSize);
}

// No token: the compositor would refuse an activation, and the program
// asks only for attention.
void TestE2EWayland::secondStartWithoutTokenAsksForAttention()
{
    Instance first;
    startFirst(first);
    if (QTest::currentTestFailed())
        return;
    Instance second;
    second.start();
    QVERIFY2(second.waitForExit(), "the second start did not end");
    QVERIFY2(second.exitedCleanly(), ("second start: " + second.howItEnded()).constData());
    QVERIFY2(waitUntil([&] { return programLog().contains("ask for attention"); }), "no attention was asked for");
    QVERIFY(!programLog().contains("activate with token"));
    endWithSigterm(first);
}

// A font file dragged from another program (as from a file manager) and
// dropped on the window opens in the Files window.
void TestE2EWayland::droppedFileOpens()
{
    const QString font = m_env->root() + QStringLiteral("/Dropped Face.ttf");
    QVERIFY(writeFile(QFile::encodeName(font).toStdString(), SfntBuilder::withFamily("Dropped Face").build()));
    Instance first;
    startFirst(first);
    if (QTest::currentTestFailed())
        return;
    QProcess source;
    source.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    source.start(QStringLiteral(QUILLMERE_DRAG_SOURCE), {font});
    const auto endSource = qScopeGuard([&source] {
        source.kill();
        source.waitForFinished();
    });
    QRect from, to;
    QString graph;
    QVERIFY2(waitUntil([&] {
                 graph = Weston::sceneGraph();
                 from = Weston::windowBox(graph, QStringLiteral("drag source"));
                 to = Weston::windowBox(graph, QStringLiteral("Quillmere 2.0"));
                 return !from.isEmpty() && !to.isEmpty();
             }),
             qPrintable(QStringLiteral("the windows are not both shown:\n") + graph));
    // Pressed low in the source (above its bottom edge, below its title
    // bar); dropped on the main window, on the side away from the source.
    m_weston->moveTo(QPoint(from.center().x(), from.bottom() - 20));
    m_weston->button(true);
    const bool sourceOnTheRight = from.center().x() > to.center().x();
    const QPoint target(sourceOnTheRight ? to.left() + to.width() / 8 : to.right() - to.width() / 8, to.center().y());
    m_weston->moveTo(target);
    m_weston->button(false);
    QByteArray said;
    QVERIFY2(waitUntil([&] { return (said += source.readAllStandardOutput()).contains("drag ended: copied"); }),
             said.constData());
    QVERIFY2(waitUntil([&] { return windowShown(programLog(), QStringLiteral("Files (1)")); }),
             "the dropped file was not opened");
    endWithSigterm(first);
}

} // namespace quillmere::test

QTEST_GUILESS_MAIN(quillmere::test::TestE2EWayland)
#include "tst_e2e_wayland.moc"
