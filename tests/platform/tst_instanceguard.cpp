/*
 * Checks that of several processes sharing a runtime folder one becomes the first instance, and
 * that later starts hand it their token and files over a local socket. Later starts run as
 * separate processes, and their printed lines and exit codes tell what happened; the first is
 * either such a process or a guard inside the test. A guard inside the test answers only while the
 * event loop runs, so waits go through the QTRY macros and do not block. A guard must acquire the
 * lock before it listens. Other tests write raw requests to the socket, or prepare folders that
 * must be refused.
 */
#include "platform/session/InstanceGuard.h"
#include "platform/files/LocalPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere::test {

namespace {

using Role = InstanceGuard::Role;

// Generous: these wait for processes on a loaded machine, they time nothing.
constexpr int kWaitMs = 30000;

// One run of instance_probe; its stdout is collected while the event loop runs,
// so a guard in this process keeps serving meanwhile.
class Probe
{
public:
    // The handlers are connected before the start, so no output is missed. They capture this,
    // which is why a Probe can be neither copied nor moved. start() returns at once; the tests
    // wait for what they need.
    explicit Probe(QStringList arguments)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            m_output += m_process.readAllStandardOutput();
        });
        QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] {
            m_errors += m_process.readAllStandardError();
        });
        m_process.start(QStringLiteral(QUILLMERE_INSTANCE_PROBE), arguments);
    }
    // m_process is declared first and so destroyed last, after the two buffers its handlers write
    // to. Ending the process here makes its last output arrive while the buffers still exist. It
    // also keeps a probe with a long hold time from outliving a test that failed early.
    ~Probe()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Q_DISABLE_COPY_MOVE(Probe)

    [[nodiscard]] QByteArrayList lines() const
    {
        // Output arrives in pieces of any size. "first\nlisten" splits into "first" and "listen",
        // and the second is dropped as unfinished; "first\n" splits into "first" and an empty
        // tail. Even empty output gives one item, so removeLast() has something to remove.
        QByteArrayList all = m_output.split('\n');
        all.removeLast();   // the unfinished tail
        return all;
    }
    // Matches a whole line: "activated start-1" is not found in "activated start-10".
    [[nodiscard]] bool said(const QByteArray &line) const { return lines().contains(line); }
    // What it said on stderr, whole lines only.
    [[nodiscard]] QByteArrayList errorLines() const
    {
        QByteArrayList all = m_errors.split('\n');
        all.removeLast();
        return all;
    }
    // Also true for a program that could not be started, so the lines it printed are what shows
    // that it ran.
    [[nodiscard]] bool finished() const { return m_process.state() == QProcess::NotRunning; }
    [[nodiscard]] bool exitedCleanly() const { return exitedWith(0); }
    [[nodiscard]] bool exitedWith(int code) const
    {
        // The exit code means something only after a normal exit; a killed process reports a crash
        // exit instead.
        return finished() && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == code;
    }
    // Ends the process without giving it a chance to clean up, and returns once it is gone, so
    // that its lock is released by then.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
};

// Sets an environment variable for the life of the object and puts the old state back, also when a
// failed check leaves the test early. The name is kept as a pointer and must outlive the object,
// as a literal does.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        // The initialisers above have saved the old value by now; setting it any earlier would
        // save the new one.
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // qgetenv() gives an empty value both for an empty variable and for one not set, so
        // m_wasSet decides whether to restore or to remove.
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    Q_DISABLE_COPY_MOVE(ScopedEnv)

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// A runtime folder as the desktop makes it: ours alone, mode 0700.
std::unique_ptr<QTemporaryDir> privateRuntimeDir()
{
    auto dir = std::make_unique<QTemporaryDir>();
    // A folder that could not be made is returned all the same; callers check isValid().
    if (dir->isValid())
        QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

// A first instance in a runtime folder of its own, listening.
struct ListeningFirst
{
    // The order of the members matters: guard is built from dir, and ok from both. On the way out
    // the guard goes first, while its folder still exists.
    std::unique_ptr<QTemporaryDir> dir = privateRuntimeDir();
    InstanceGuard guard{dir->path()};
    // Stops at the first step that fails, so listen() is called only by a guard that became the
    // first. Tests check ok before they use the rest.
    bool ok = dir->isValid() && guard.acquire() == Role::First && guard.listen();
};

} // namespace

// Holds no state of its own: each test makes its folder and guards anew, so no lock or socket
// carries over from one test or row to the next.
class TestInstanceGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsUnguardedWithoutUsableFolder_data();
    void runsUnguardedWithoutUsableFolder();
    void secondStartHandsTokenToFirst_data();
    void secondStartHandsTokenToFirst();
    void secondStartHandsFilesToFirst_data();
    void secondStartHandsFilesToFirst();
    void everyFileOfAStartArrives_data();
    void everyFileOfAStartArrives();
    void namesThatAreNotUtf8ArriveAsTheirBytes();
    void filesReachAFirstInstanceOfThisProgramOnly_data();
    void filesReachAFirstInstanceOfThisProgramOnly();
    void simultaneousStartsElectOneFirst();
    void killedFirstLeavesNoStaleGuard();
    void childOfFirstDoesNotInheritLock();
    void socketPathTooLongIsReported();
    void unreachableFirstIsReported();
    void hostilePeerDoesNotBlockFirst_data();
    void hostilePeerDoesNotBlockFirst();
    void defaultRuntimeDirIsPrivate_data();
    void defaultRuntimeDirIsPrivate();
};

void TestInstanceGuard::runsUnguardedWithoutUsableFolder_data()
{
    QTest::addColumn<QString>("leaf");   // below a fresh temporary folder; "-" for no folder at all
    QTest::newRow("no runtime folder") << QStringLiteral("-");
    QTest::newRow("folder missing") << QStringLiteral("missing");
    QTest::newRow("folder is a file") << QStringLiteral("file");
}

void TestInstanceGuard::runsUnguardedWithoutUsableFolder()
{
    QFETCH(QString, leaf);
    const auto base = privateRuntimeDir();
    QVERIFY(base->isValid());
    // Made for every row, though only the "file" row points at it; nothing is created under the
    // name "missing".
    QFile file(base->filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The "-" row passes a null string, the others a path below the fresh folder.
    const QString dir = leaf == u"-" ? QString() : base->filePath(leaf);

    InstanceGuard guard(dir);
    // Without a folder to lock in, the program still gets an answer it can run with: acquire()
    // reports Unguarded, role() repeats it, and listen() refuses.
    QCOMPARE(guard.acquire(), Role::Unguarded);
    QCOMPARE(guard.role(), Role::Unguarded);
    QVERIFY(!guard.listen());
}

void TestInstanceGuard::secondStartHandsTokenToFirst_data()
{
    // What the second start is given, and what the first one's signal carries. A token that may
    // not travel arrives as an empty one, and the activation itself still happens.
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("received");
    QTest::newRow("activation token") << QByteArray("qm-4711_TIME8093") << QByteArray("qm-4711_TIME8093");
    QTest::newRow("no token") << QByteArray() << QByteArray();
    // The longest token that gets through; one byte more, in the next row, and it is dropped
    // whole, not cut short.
    QTest::newRow("token of 256 bytes") << QByteArray(256, 'k') << QByteArray(256, 'k');
    QTest::newRow("token over 256 bytes") << QByteArray(257, 'k') << QByteArray();
    // Requests are made of lines, so a token with a newline could otherwise start a line of its
    // own.
    QTest::newRow("token with a newline") << QByteArray("abc\nactivate x") << QByteArray();
    QTest::newRow("token with a space") << QByteArray("abc def") << QByteArray();
}

void TestInstanceGuard::secondStartHandsTokenToFirst()
{
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, received);
    ListeningFirst listening;
    QVERIFY(listening.ok);
    const auto &dir = listening.dir;
    InstanceGuard &first = listening.guard;
    QSignalSpy requests(&first, &InstanceGuard::activateRequested);

    Probe second({dir->path(), QStringLiteral("--token"), QString::fromLatin1(sent)});
    // Spins the event loop while waiting, which lets the guard in this process answer. A blocking
    // wait would leave the second start without an acknowledgement.
    QTRY_VERIFY_WITH_TIMEOUT(second.finished(), kWaitMs);
    QCOMPARE(second.lines(), QByteArrayList({"second", "acknowledged"}));
    QVERIFY(second.exitedCleanly());
    // One activation in each row, also where the token was dropped on the way.
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toByteArray(), received);
}

void TestInstanceGuard::secondStartHandsFilesToFirst_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::newRow("one file") << QStringList{QStringLiteral("/home/a/Downloads/font.ttf")};
    QTest::newRow("several, one no font")
        << QStringList{QStringLiteral("/tmp/a.ttf"), QStringLiteral("/tmp/notes.txt"), QStringLiteral("/tmp/c.otf")};
    QTest::newRow("spaces and non-ASCII") << QStringList{QStringLiteral("/tmp/My Fonts/Ünïcødé 字体 (2).ttf")};
    // A path travels percent-encoded in its line. The newline therefore cannot begin an "activate"
    // line, and a literal "%41" must arrive as those three characters, not as "A".
    QTest::newRow("newline and percent") << QStringList{QStringLiteral("/tmp/a\nactivate evil %41.ttf")};
}

void TestInstanceGuard::secondStartHandsFilesToFirst()
{
    QFETCH(QStringList, files);
    ListeningFirst listening;
    QVERIFY(listening.ok);
    const auto &dir = listening.dir;
    InstanceGuard &first = listening.guard;
    QSignalSpy opened(&first, &InstanceGuard::openRequested);
    QSignalSpy activated(&first, &InstanceGuard::activateRequested);

    // The token goes along with the files, so the checks below expect both signals from one start.
    QStringList arguments{dir->path(), QStringLiteral("--token"), QStringLiteral("tok")};
    for (const QString &file : files)
        arguments << QStringLiteral("--open") << file;
    Probe second(arguments);
    QTRY_VERIFY_WITH_TIMEOUT(second.finished(), kWaitMs);
    QCOMPARE(second.lines(), QByteArrayList({"second", "acknowledged"}));
    // The files of one start come in one signal, in the order given, whatever their extension.
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toStringList(), files);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toByteArray(), QByteArray("tok"));
}

void TestInstanceGuard::everyFileOfAStartArrives_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("bytes");   // of each name
    QTest::addColumn<int>("requests");
    QTest::newRow("2,500 names") << 2500 << 40 << 1;
    // 2,500 names of 40 bytes come to 100,000 bytes and fit one request; 4,500 names of 1,000
    // bytes come to 4,500,000 and take two.
    QTest::newRow("more names than one request holds") << 4500 << 1000 << 2;
}

// A start given thousands of files (a shell's wildcard, xargs) hands every
// one of them over, in as many requests as it takes.
void TestInstanceGuard::everyFileOfAStartArrives()
{
    QFETCH(int, count);
    QFETCH(int, bytes);
    QFETCH(int, requests);
    ListeningFirst listening;
    QVERIFY(listening.ok);
    InstanceGuard &first = listening.guard;
    QSignalSpy opened(&first, &InstanceGuard::openRequested);
    QSignalSpy activated(&first, &InstanceGuard::activateRequested);

    // The probe makes up the names itself from a count and a length, as millions of bytes of
    // arguments are more than a command line commonly takes. Its time limit is raised to the
    // test's own, since a large hand-over can be slow.
    Probe second({listening.dir->path(), QStringLiteral("--timeout-ms"), QStringLiteral("%1").arg(kWaitMs),
                  QStringLiteral("--token"), QStringLiteral("tok"), QStringLiteral("--open-generated"),
                  QString::number(count), QString::number(bytes)});
    QTRY_VERIFY_WITH_TIMEOUT(second.finished(), kWaitMs);
    QCOMPARE(second.lines(), QByteArrayList({"second", "acknowledged"}));
    QStringList files;
    // Joins the batches in the order they arrived, so the checks below see one list, however it
    // was divided.
    for (const QList<QVariant> &request : std::as_const(opened))
        files += request.at(0).toStringList();
    QCOMPARE(files.size(), count);
    for (int n = 0; n < count; ++n) {
        // Name n must stand at place n, which catches a name lost, doubled or moved between
        // batches. The dash ends the number, so that 1 does not pass for 10. The names are
        // compared with the byte count by their length in characters.
        QVERIFY2(files[n].startsWith(QStringLiteral("/generated/%1-").arg(n)) && files[n].size() == bytes,
                 qPrintable(files[n].left(40)));
    }
    // Each request is one batch of files, after its own activation.
    QCOMPARE(opened.count(), requests);
    // As many activations as batches; the token is checked on the first alone.
    QCOMPARE(activated.count(), requests);
    QCOMPARE(activated.at(0).at(0).toByteArray(), QByteArray("tok"));
}

void TestInstanceGuard::namesThatAreNotUtf8ArriveAsTheirBytes()
{
    ListeningFirst listening;
    QVERIFY(listening.ok);
    QSignalSpy opened(&listening.guard, &InstanceGuard::openRequested);
    // None is valid UTF-8: the first has bytes UTF-8 does not use, the second a lead byte followed
    // by a space, the third a complete character and then a lead byte cut off by the dot.
    const QByteArrayList names{"/tmp/bad\xff\xfe.ttf", "/tmp/caf\xe9 (Latin-1).otf", "/tmp/\xe5\xad\x97\xe4.ttf"};
    QStringList arguments{listening.dir->path()};
    // QProcess takes its arguments as QString, which would not carry such bytes unharmed.
    // Percent-encoded they are plain ASCII.
    for (const QByteArray &name : names)
        arguments << QStringLiteral("--open-bytes") << QString::fromLatin1(name.toPercentEncoding());
    Probe second(arguments);
    QTRY_VERIFY_WITH_TIMEOUT(second.finished(), kWaitMs);
    QCOMPARE(second.lines(), QByteArrayList({"second", "acknowledged"}));
    QCOMPARE(opened.count(), 1);
    // Compared as bytes, since two different names could look alike once a decoder has put
    // replacement characters in them.
    QByteArrayList received;
    for (const QString &path : opened.at(0).at(0).toStringList())
        received << LocalPath::toBytes(path);
    QCOMPARE(received, names);
}

void TestInstanceGuard::filesReachAFirstInstanceOfThisProgramOnly_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("served");
    // The form that is served: one percent-encoded absolute path per "open" line, and "activate"
    // to end the request. Each of the other rows breaks one of these rules.
    QTest::newRow("files then activate")    << QByteArray("open /a.ttf\nopen /b%20c.ttf\nactivate\n") << true;
    QTest::newRow("relative path")          << QByteArray("open a.ttf\nactivate\n") << false;
    QTest::newRow("encoded NUL")            << QByteArray("open /a%00.ttf\nactivate\n") << false;
    QTest::newRow("raw space")              << QByteArray("open /a b.ttf\nactivate\n") << false;
    // The lines are well formed, but without "activate" the request is not complete, and nothing
    // may be opened from it.
    QTest::newRow("files without activate") << QByteArray("open /a.ttf\n") << false;
    QTest::newRow("line over 400 KiB")      << QByteArray("open /" + QByteArray(410 * 1024, 'a') + "\nactivate\n") << false;
}

// A peer that does not speak the request exactly has nothing opened.
void TestInstanceGuard::filesReachAFirstInstanceOfThisProgramOnly()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, served);
    ListeningFirst listening;
    QVERIFY(listening.ok);
    InstanceGuard &first = listening.guard;
    QSignalSpy opened(&first, &InstanceGuard::openRequested);

    QLocalSocket peer;
    peer.connectToServer(first.socketPath());
    QVERIFY(peer.waitForConnected(kWaitMs));
    peer.write(request);
    // The test keeps its end open, so the disconnection comes from the guard, for a served request
    // as for a refused one. The write above goes out while this wait runs the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, kWaitMs);
    QCOMPARE(opened.count(), served ? 1 : 0);
    if (served)
        QCOMPARE(opened.at(0).at(0).toStringList(), (QStringList{QStringLiteral("/a.ttf"), QStringLiteral("/b c.ttf")}));
}

void TestInstanceGuard::simultaneousStartsElectOneFirst()
{
    const auto dir = privateRuntimeDir();
    QVERIFY(dir->isValid());
    std::vector<std::unique_ptr<Probe>> probes;
    // The six start without waiting for each other. The hold time of 60 s is longer than kWaitMs,
    // so the winner is still there for the checks; the 20 s limit is shorter, so a start that gets
    // no answer ends within the wait.
    for (int i = 0; i < 6; ++i) {
        probes.push_back(std::make_unique<Probe>(QStringList{
            dir->path(), QStringLiteral("--hold-ms"), QStringLiteral("60000"), QStringLiteral("--timeout-ms"),
            QStringLiteral("20000"), QStringLiteral("--token"), QStringLiteral("start-%1").arg(i)}));
    }
    // A start is decided once it listens as the first or has ended as anything else. "first" alone
    // is not enough, as listening comes after it.
    const auto decided = [](const std::unique_ptr<Probe> &p) {
        return p->said("first") ? p->said("listening") : p->finished();
    };
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(probes.begin(), probes.end(), decided), kWaitMs);

    const auto firsts = std::count_if(probes.begin(), probes.end(), [](const auto &p) { return p->said("first"); });
    // Exactly one, which also makes the search below sure to find it.
    QCOMPARE(firsts, 1);
    const auto first = std::find_if(probes.begin(), probes.end(), [](const auto &p) { return p->said("first"); });
    for (int i = 0; i < int(probes.size()); ++i) {
        if (probes[i] == *first)
            continue;
        QCOMPARE(probes[i]->lines(), QByteArrayList({"second", "acknowledged"}));
        QVERIFY(probes[i]->exitedCleanly());
        // Waited for, because the winner's printed line may reach this process later than the
        // other start's exit.
        QTRY_VERIFY_WITH_TIMEOUT((*first)->said("activated start-" + QByteArray::number(i)), kWaitMs);
    }
}

void TestInstanceGuard::killedFirstLeavesNoStaleGuard()
{
    const auto dir = privateRuntimeDir();
    QVERIFY(dir->isValid());
    const QStringList hold{dir->path(), QStringLiteral("--hold-ms"), QStringLiteral("60000")};
    // Holds the folder for 60 s, so it is still the first instance when it is killed.
    Probe killed(hold);
    QTRY_VERIFY_WITH_TIMEOUT(killed.said("listening"), kWaitMs);
    killed.kill();
    // This guard is made only to learn the socket's path; it does not acquire anything and so does
    // not disturb the lock.
    QVERIFY(QFileInfo::exists(InstanceGuard(dir->path()).socketPath()));   // left behind by the kill

    Probe next(hold);
    // Waiting for either outcome lets a start that ended early fail at the comparison below, not
    // after the full time limit.
    QTRY_VERIFY_WITH_TIMEOUT(next.finished() || next.said("listening"), kWaitMs);
    // The lock went with the killed process, and the socket file it left must not keep the next
    // one from listening.
    QCOMPARE(next.lines(), QByteArrayList({"first", "listening"}));
    Probe second({dir->path(), QStringLiteral("--token"), QStringLiteral("after-kill")});
    QTRY_VERIFY_WITH_TIMEOUT(second.finished(), kWaitMs);
    QVERIFY(second.exitedCleanly());
    QTRY_VERIFY_WITH_TIMEOUT(next.said("activated after-kill"), kWaitMs);
}

void TestInstanceGuard::childOfFirstDoesNotInheritLock()
{
    const auto dir = privateRuntimeDir();
    QVERIFY(dir->isValid());
    Probe parent({dir->path(), QStringLiteral("--spawn-sleep"), QStringLiteral("--hold-ms"), QStringLiteral("60000")});
    QTRY_VERIFY_WITH_TIMEOUT(parent.finished() || parent.said("listening"), kWaitMs);
    const QByteArrayList lines = parent.lines();
    // at(1) below needs the line to be there. The probe names its child on the second of three
    // lines.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(1).startsWith("child "));
    // Skips the six characters of "child ", so "child 4321" gives 4321. Text that is no number
    // gives 0.
    const pid_t child = pid_t(lines.at(1).mid(6).toInt());
    // Must come before the scope guard: kill() with 0 would signal the whole process group of the
    // test.
    QVERIFY(child > 0);
    // Runs on every way out, also when a check below returns early, so the sleeping child does not
    // stay behind.
    const auto reapChild = qScopeGuard([child] { ::kill(child, SIGKILL); });

    parent.kill();
    // Signal 0 delivers nothing and only asks whether the process exists.
    QCOMPARE(::kill(child, 0), 0);   // the child outlives its parent...
    InstanceGuard next(dir->path());
    QCOMPARE(next.acquire(), Role::First);   // ...without holding the lock
    // Asked again after the lock was taken: the child was there all along, so the lock did not
    // come free through its end.
    QCOMPARE(::kill(child, 0), 0);
}

void TestInstanceGuard::socketPathTooLongIsReported()
{
    // A runtime folder so deep that the socket beside the lock has a path
    // longer than a Unix socket address holds (108 bytes on Linux).
    const auto base = privateRuntimeDir();
    QVERIFY(base->isValid());
    QString dir = base->path();
    // Each round adds 20 bytes, so the folder ends up 120 to 139 bytes long, for example 30, 50,
    // 70, 90, 110, 130. That is past the limit before the socket's own name is added. The length
    // is counted in encoded bytes, as the address counts it.
    while (QFile::encodeName(dir).size() < 120)
        dir += QStringLiteral("/deep-runtime-folder");
    QVERIFY(QDir().mkpath(dir));
    const QByteArray socketPath = QFile::encodeName(InstanceGuard(dir).socketPath());

    Probe first({dir, QStringLiteral("--hold-ms"), QStringLiteral("60000")});
    QTRY_VERIFY_WITH_TIMEOUT(first.finished() || first.said("listen-failed"), kWaitMs);
    // The lock is still taken: the start is the first instance and fails only at listening.
    QCOMPARE(first.lines(), QByteArrayList({"first", "listen-failed"}));
    // Standard error comes through a pipe of its own and may arrive after the line on standard
    // output, hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(first.errorLines().size(), 1, kWaitMs);
    const QByteArray listenError = first.errorLines().at(0);
    QVERIFY2(listenError.contains("cannot listen on " + socketPath + ": ") && listenError.contains("bytes"),
             listenError.constData());

    // However long it may wait, the second start gives up at once: that path never works.
    Probe second({dir, QStringLiteral("--timeout-ms"), QStringLiteral("600000")});
    // The limit given to the second start is 600 s, far more than kWaitMs, so finishing in time
    // shows that it did not wait its limit out.
    QTRY_VERIFY_WITH_TIMEOUT(second.finished(), kWaitMs);
    QCOMPARE(second.lines(), QByteArrayList({"second", "unacknowledged"}));
    QVERIFY(second.exitedWith(1));
    QCOMPARE(second.errorLines().size(), 1);
    const QByteArray sendError = second.errorLines().at(0);
    QVERIFY2(sendError.contains("cannot be reached through " + socketPath + ": ") && sendError.contains("bytes"),
             sendError.constData());
}

void TestInstanceGuard::unreachableFirstIsReported()
{
    // The first instance holds the lock but never listens (it hangs, or its
    // socket was removed): a second start says so instead of ending silently.
    const auto dir = privateRuntimeDir();
    QVERIFY(dir->isValid());
    InstanceGuard first(dir->path());
    // Acquired but not listening: no socket answers in this folder while the lock is held.
    QCOMPARE(first.acquire(), Role::First);

    // A limit of 200 ms keeps the test short, as nothing is going to answer.
    Probe second({dir->path(), QStringLiteral("--timeout-ms"), QStringLiteral("200")});
    QTRY_VERIFY_WITH_TIMEOUT(second.finished(), kWaitMs);
    QCOMPARE(second.lines(), QByteArrayList({"second", "unacknowledged"}));
    QVERIFY(second.exitedWith(1));
    QCOMPARE(second.errorLines().size(), 1);
    const QByteArray error = second.errorLines().at(0);
    // The message has to name both files, the lock that is held and the socket that does not
    // answer, so a user can find them.
    QVERIFY2(error.contains(QFile::encodeName(first.lockPath()))
                 && error.contains("cannot be reached through " + QFile::encodeName(first.socketPath()) + ": "),
             error.constData());
}

void TestInstanceGuard::hostilePeerDoesNotBlockFirst_data()
{
    // What the peer sends before a proper start comes along. None of the rows may lead to an
    // activation.
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("connects and sends nothing") << QByteArray();
    QTest::newRow("100 KB without a newline") << QByteArray(100 * 1024, 'x');
    QTest::newRow("unknown request") << QByteArray("shutdown\n");
    // A control byte in a raw request refuses the whole request, while a start given an unfit
    // token sends its activation without it. The letter after the escape is no hex digit, so the
    // escape ends at 01.
    QTest::newRow("token with a control byte") << QByteArray("activate ab\x01yz\n");
}

void TestInstanceGuard::hostilePeerDoesNotBlockFirst()
{
    QFETCH(QByteArray, payload);
    ListeningFirst listening;
    QVERIFY(listening.ok);
    const auto &dir = listening.dir;
    InstanceGuard &first = listening.guard;
    QSignalSpy requests(&first, &InstanceGuard::activateRequested);

    QLocalSocket hostile;
    // Connected before the second start, so the guard has this peer on its hands when the proper
    // request arrives.
    hostile.connectToServer(first.socketPath());
    QVERIFY(hostile.waitForConnected(kWaitMs));
    hostile.write(payload);

    Probe second({dir->path(), QStringLiteral("--token"), QStringLiteral("genuine")});
    QTRY_VERIFY_WITH_TIMEOUT(second.finished(), kWaitMs);
    QVERIFY(second.exitedCleanly());
    // One activation, with the proper token: the peer's payload caused none.
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toByteArray(), QByteArray("genuine"));
    // The hostile connection is dropped rather than kept waiting forever.
    QTRY_COMPARE_WITH_TIMEOUT(hostile.state(), QLocalSocket::UnconnectedState, kWaitMs);
    // Counted again after the peer was dropped, since an activation caused by its payload could
    // come as late as that.
    QCOMPARE(requests.count(), 1);
}

void TestInstanceGuard::defaultRuntimeDirIsPrivate_data()
{
    // The mode and owner given to the folder XDG_RUNTIME_DIR names, and whether that folder may be
    // used.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("foreignOwner");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("private") << 0700 << false << true;
    QTest::newRow("group-readable") << 0750 << false << false;
    QTest::newRow("world-writable") << 0777 << false << false;
    // The mode alone would pass; the folder is refused for its owner.
    QTest::newRow("someone else's") << 0700 << true << false;
}

void TestInstanceGuard::defaultRuntimeDirIsPrivate()
{
    QFETCH(int, mode);
    QFETCH(bool, foreignOwner);
    QFETCH(bool, accepted);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString dir = base.filePath(QStringLiteral("runtime"));
    const QByteArray nativeDir = QFile::encodeName(dir);
    QVERIFY(::mkdir(nativeDir.constData(), 0700) == 0);
    // The mode given to mkdir() is cut by the umask, so 0777 would commonly become 0755. chmod()
    // sets it exactly.
    QVERIFY(::chmod(nativeDir.constData(), mode_t(mode)) == 0);
    // Only root may give a folder away, so the row is skipped for an ordinary user.
    if (foreignOwner && ::chown(nativeDir.constData(), 65534, 65534) != 0)
        QSKIP("handing a folder to another user needs root");

    // Where Qt falls back to a folder of its own, it makes it under TMPDIR: keep that in ours.
    const ScopedEnv runtime("XDG_RUNTIME_DIR", nativeDir);
    const ScopedEnv temp("TMPDIR", QFile::encodeName(base.path()));

    const QString found = InstanceGuard::defaultRuntimeDir();
    // Holds both ways: an accepted folder must be returned as it is, a refused one must not be.
    QCOMPARE(found == dir, accepted);
    // For a refused folder, either no folder or a replacement below the temporary base will do.
    QVERIFY(found.isEmpty() || found.startsWith(base.path()));
    if (!found.isEmpty()) {   // whatever Qt fell back to must be ours alone
        struct stat info{};
        QCOMPARE(::stat(QFile::encodeName(found).constData(), &info), 0);
        QCOMPARE(info.st_uid, ::getuid());
        // The mask picks the bits of group and others: 0700 leaves 0, while 0750 would leave 050.
        QCOMPARE(info.st_mode & 077, 0u);
    }
}

} // namespace quillmere::test

// The class lives in a namespace, so its name is written in full here.
QTEST_GUILESS_MAIN(quillmere::test::TestInstanceGuard)
#include "tst_instanceguard.moc"
