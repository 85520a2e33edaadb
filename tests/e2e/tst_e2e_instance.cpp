// One instance a user: second starts, simultaneous starts, a killed
// instance, a hidden window brought back.
#include "E2eSupport.h"

#include "SfntBuilder.h"

#include <QScopeGuard>

#include <csignal>

namespace quillmere::test {

// Starts the real program in separate processes and checks from outside, through window ids,
// process ids, exit states and files on disk, that one process keeps running while later starts
// hand over to it and end. A test sets up its TestEnv first, then the Instance objects that run in
// it, so an environment outlives its processes. The first start yields a window id, and later
// checks compare against that id or the process behind it. Expected changes are polled with
// waitUntil(), since they happen in another process.
class TestE2EInstance : public E2eTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepare(); }
    void secondStartHandsOverAndEnds();
    void simultaneousStartsLeaveOneInstance();
    void killedInstanceSavesNothingAndFreesTheLock();
    void secondStartRestoresMinimisedWindow();
    void filesReachTheRunningWindow();
    void namesThatAreNotUtf8Open();
    void staleTemporaryFilesGoWhenTheOneInstanceStarts();
};

void TestE2EInstance::secondStartHandsOverAndEnds()
{
    TestEnv env;
    Instance first;
    QString window;
    startFirst(first, &window);
    // A failed check inside startFirst() returns from that helper alone, so the test has to stop
    // itself here or it would go on with no window.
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
    // Either start may win, so the wait ends when one of them has gone, and the roles are assigned
    // after that.
    QVERIFY2(waitUntil([&] { return !a.running() || !b.running(); }), "neither start ended");
    const Instance &winner = a.running() ? a : b;
    const Instance &loser = a.running() ? b : a;
    QVERIFY2(loser.exitedCleanly(), ("the start that lost: " + loser.howItEnded()).constData());

    QStringList windows;
    // The lambda stores the list it tested, so the checks below look at the same snapshot that
    // ended the wait.
    QVERIFY2(waitUntil([&] { return !(windows = visibleMainWindows()).isEmpty(); }), "no main window appeared");
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windowPid(windows.first()), winner.pid());
    // Checked last, so that a winner which ended after showing its window still fails the test.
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
        // SIGKILL cannot be caught, so the program gets no chance to save or clean up.
        killed.sendSignal(SIGKILL);
        // The process must be gone before the files are compared and the next start tries for the
        // lock.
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
    // Declared before the Instance: destruction runs in reverse, so the program goes before its
    // window manager, and both before the environment.
    std::unique_ptr<WindowManager> wm;
    Instance first;
    QString window;
    startUnderWindowManager(env, wm, first, &window);
    if (QTest::currentTestFailed())
        return;

    xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), window});
    // Without this check the last wait could pass at once on a window that had never been hidden.
    QVERIFY2(waitUntil([] { return visibleMainWindows().isEmpty(); }), "the window could not be minimised");

    Instance second;
    second.start();
    QVERIFY2(second.waitForExit(), "the second start did not end");
    QVERIFY2(second.exitedCleanly(), ("second start: " + second.howItEnded()).constData());
    // Equality with the one old id rules out both a second main window and a replacement.
    QVERIFY2(waitUntil([&] { return visibleMainWindows() == QStringList{window}; }),
             "the minimised window was not shown again");
    QVERIFY2(first.running(), ("first instance: " + first.howItEnded()).constData());
}

// The Files window's title counts the opened faces.
QStringList filesWindows(int faces)
{
    // The name is a regular expression, hence the escaped brackets. For 2 faces it is ^Files
    // \(2\)$, and the anchors keep longer titles from matching.
    const QByteArray ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("^Files \\(%1\\)$").arg(faces)});
    // One id a line; skipping empty parts makes empty output an empty list rather than a list of
    // one empty string.
    return QString::fromLatin1(ids).split(u'\n', Qt::SkipEmptyParts);
}

void TestE2EInstance::filesReachTheRunningWindow()
{
    TestEnv env;
    // The space here, and the space and umlaut in the second file name, check that paths survive
    // the handover whole.
    const QString folder = env.root() + QStringLiteral("/Downloads/Mes polices");
    QVERIFY(QDir().mkpath(folder));
    const FontBytes one = SfntBuilder::withFamily("Given First").build();
    const FontBytes two = SfntBuilder::withFamily("Given Second").build();
    QVERIFY(writeFile(QFile::encodeName(folder + QStringLiteral("/first.ttf")).toStdString(), one));
    QVERIFY(writeFile(QFile::encodeName(folder + QStringLiteral("/Zweite Schrift ü.ttf")).toStdString(), two));

    Instance first;
    first.setArguments({folder + QStringLiteral("/first.ttf")});
    QString window;
    startFirst(first, &window);
    if (QTest::currentTestFailed())
        return;
    QStringList files;
    QVERIFY2(waitUntil([&] { return !(files = filesWindows(1)).isEmpty(); }), "no Files window with one face");
    QCOMPARE(windowPid(files.first()), first.pid());

    // A relative path, from the second start's own working folder.
    Instance second;
    second.setWorkingDirectory(folder);
    second.setArguments({QStringLiteral("Zweite Schrift ü.ttf")});
    second.start();
    QVERIFY2(second.waitForExit(), "the second start did not end");
    QVERIFY2(second.exitedCleanly(), ("second start: " + second.howItEnded()).constData());
    // The count goes from 1 to 2, so the new file has joined the one already open instead of
    // replacing it.
    QVERIFY2(waitUntil([&] { return !filesWindows(2).isEmpty(); }), "the second file did not reach the Files window");
    QCOMPARE(visibleMainWindows(), QStringList{window});
    endWithSigterm(first);
}

// The names are the bytes the system gave, UTF-8 or not, from the command
// line and from a later start alike.
void TestE2EInstance::namesThatAreNotUtf8Open()
{
    TestEnv env;
    const QByteArray folder = QFile::encodeName(env.root() + QStringLiteral("/Downloads"));
    QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
    // The bytes 0xff and 0xfe never occur in UTF-8, and 0xe9 opens a three-byte sequence that the
    // following dot breaks off.
    QVERIFY(writeFile((folder + "/bad\xff\xfe.ttf").toStdString(), SfntBuilder::withFamily("Bytes One").build()));
    QVERIFY(writeFile((folder + "/caf\xe9.ttf").toStdString(), SfntBuilder::withFamily("Bytes Two").build()));
    // QTemporaryDir reads names as UTF-8 and could not remove these.
    const auto removeFiles = qScopeGuard([&] {
        // Runs on an early return too, and before the environment is destroyed, because the guard
        // is declared after it.
        for (const QByteArray name : {"/bad\xff\xfe.ttf", "/caf\xe9.ttf"})
            ::unlink((folder + name).constData());
    });

    Instance first;
    // Passed as bytes, since a QString could not carry this name unchanged.
    first.setRawArgument(folder + "/bad\xff\xfe.ttf");
    QString window;
    startFirst(first, &window);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(waitUntil([&] { return !filesWindows(1).isEmpty(); }), "the file given at start was not opened");

    Instance second;
    second.setWorkingDirectory(QFile::decodeName(folder));
    second.setRawArgument("caf\xe9.ttf");
    second.start();
    QVERIFY2(second.waitForExit(), "the second start did not end");
    QVERIFY2(second.exitedCleanly(), ("second start: " + second.howItEnded()).constData());
    QVERIFY2(waitUntil([&] { return !filesWindows(2).isEmpty(); }), "the file of the second start was not opened");
    endWithSigterm(first);
}

// Saves killed midway leave temporary files; the one instance removes its
// own at start, and a later start (which hands over) removes nothing.
void TestE2EInstance::staleTemporaryFilesGoWhenTheOneInstanceStarts()
{
    TestEnv env;
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // Set up before the variable changes, so every way out of the test puts the old value back for
    // the tests that follow.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", savedDataHome); });
    qputenv("XDG_DATA_HOME", QFile::encodeName(env.root() + QStringLiteral("/data")));
    const QString data = env.dataFolder();
    const QString cache = env.cacheHome() + QStringLiteral("/quillmere/");
    const QString fonts = env.root() + QStringLiteral("/data/fonts/");
    for (const QString &folder : {data, cache, fonts})
        QVERIFY(QDir().mkpath(folder));
    // These names end in six letters or digits after a dot, or after a hyphen for the install
    // file, and each lies in the folder it belongs to.
    const QStringList stale{data + QStringLiteral(".QLMR.cfg.a1B2c3"), data + QStringLiteral(".Selected.cfg.Zz9Yy8"),
                            data + QStringLiteral(".Quillmere.ini.000000"),
                            cache + QStringLiteral(".interface-fonts.Qq1111"),
                            fonts + QStringLiteral(".quillmere-install-Ab12Cd")};
    // Near misses that must stay: "keep" has four characters instead of six, and .QLMR.cfg.a1B2c3
    // has the right form but lies in the fonts folder.
    const QStringList others{data + QStringLiteral(".QLMR.cfg.keep"), data + QStringLiteral("notes.txt"),
                             fonts + QStringLiteral(".QLMR.cfg.a1B2c3"), fonts + QStringLiteral("font.ttf")};
    for (const QString &path : stale + others)
        QVERIFY(writeAll(path, "left behind"));

    Instance first;
    QString window;
    startFirst(first, &window);
    if (QTest::currentTestFailed())
        return;
    // Checked without waiting: the removal has to be complete by the time startFirst() returns.
    for (const QString &path : stale)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    for (const QString &path : others)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));

    // Has the same form and folder as the first stale name, so a start that cleaned up would
    // remove it; it stands for a save the running instance has under way.
    const QString fresh = data + QStringLiteral(".QLMR.cfg.N3wOne");
    QVERIFY(writeAll(fresh, "being written"));
    Instance second;
    second.start();
    QVERIFY2(second.waitForExit(), "the second start did not end");
    QVERIFY2(second.exitedCleanly(), ("second start: " + second.howItEnded()).constData());
    // Read after the second process has ended, when it can no longer remove anything.
    QVERIFY(QFileInfo::exists(fresh));
    endWithSigterm(first);
}

} // namespace quillmere::test

QTEST_MAIN(quillmere::test::TestE2EInstance)
#include "tst_e2e_instance.moc"
