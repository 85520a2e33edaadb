// A session with the program: keys that edit the Selected list, copy a
// character, set the style and size and search, and every way of ending it
// that must save both files.
#include "E2eSupport.h"

#include <QProcess>

#include <csignal>

namespace quillmere::test {

namespace {

// Activates the window and types the keys into it, one at a time, as a
// person would.
void typeKeys(const QString &window, std::initializer_list<const char *> keys)
{
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    QTest::qWait(300); // the window takes the focus once it is active
    for (const char *key : keys) {
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QString::fromLatin1(key)});
        QTest::qWait(100);
    }
}

} // namespace

class TestE2ESession : public E2eTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepare(); }
    void signalSavesAndExits_data();
    void signalSavesAndExits();
    void windowManagerCloseSavesAndExits();
    void keysEditTheSelectedList();
    void copyCharacterReachesTheClipboard();
    void styleSizeAndSearch();
    void dialogsKeepTheirOwnCaptions();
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
    Session session;
    startSession(session);
    if (QTest::currentTestFailed())
        return;

    // The fixture catalogue starts <img ...>, Alpha Serif, beta Mono,
    // Collection One. Down twice and Insert add "beta Mono"; Down and Insert
    // "Collection One"; Ctrl+E shows the Selected list on its first row,
    // where Insert removes "beta Mono"; Esc goes back to the Installed list.
    typeKeys(session.window, {"Down", "Down", "Insert", "Down", "Insert", "ctrl+e", "Insert", "Escape"});
    endWithSigterm(session.instance);
    QCOMPARE(readAll(session.env.dataFolder() + QStringLiteral("Selected.cfg")), QByteArray("Collection One\r\n"));
}

void TestE2ESession::copyCharacterReachesTheClipboard()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        QSKIP("needs openbox and xclip");
    Session session;
    startSession(session);
    if (QTest::currentTestFailed())
        return;

    // Down makes "Alpha Serif" current; on the map, 32 goes down twice to 64
    // and right to 65, "A".
    typeKeys(session.window, {"Down", "ctrl+m", "Down", "Down", "Right", "ctrl+c"});
    auto clipboard = [](const char *target) {
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                              QStringLiteral("-o"), QStringLiteral("-t"), QString::fromLatin1(target)});
        return xclip.waitForFinished(kWaitMs) ? xclip.readAllStandardOutput() : QByteArray("<no answer>");
    };
    QCOMPARE(clipboard("text/plain"), QByteArray("A"));
    const QByteArray rtf = clipboard("text/rtf");
    QVERIFY2(rtf.startsWith("{\\rtf1") && rtf.contains("{\\f0\\fnil Alpha Serif;}") && rtf.contains("\\fs28"),
             rtf.constData());
    endWithSigterm(session.instance);
}

void TestE2ESession::styleSizeAndSearch()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        QSKIP("needs openbox");
    Session session;
    startSession(session);
    if (QTest::currentTestFailed())
        return;

    // Bold and one size up; then "d", "e" find "Default", Enter closes the
    // search box on the list and Insert adds the family found.
    typeKeys(session.window, {"ctrl+b", "KP_Add", "d", "e", "Return", "Insert"});
    endWithSigterm(session.instance);
    const QByteArray settings = readAll(session.env.dataFolder() + QStringLiteral("QLMR.cfg"));
    QCOMPARE(settings.mid(48, 3), QByteArray("\x14\x00\x01", 3)); // FontSize 20, FontStyle bold
    QCOMPARE(readAll(session.env.dataFolder() + QStringLiteral("Selected.cfg")), QByteArray("Default\r\n"));
}

void TestE2ESession::dialogsKeepTheirOwnCaptions()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        QSKIP("needs openbox and xprop");
    Session session;
    startSession(session);
    if (QTest::currentTestFailed())
        return;

    // The caption the window manager shows (_NET_WM_NAME, in UTF-8) is the
    // options dialog's own.
    typeKeys(session.window, {"alt+o"});
    QString dialog;
    QVERIFY2(waitUntil([&] {
                 dialog = QString::fromLatin1(xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                       QStringLiteral("--name"), QStringLiteral("^Options")}))
                              .section(u'\n', 0, 0);
                 return !dialog.isEmpty();
             }),
             "the options dialog did not open");
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), dialog, QStringLiteral("_NET_WM_NAME")});
    QVERIFY(xprop.waitForFinished(kWaitMs));
    QCOMPARE(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed(),
             QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Options\""));
    // The modal dialog has the keyboard: Esc closes it.
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Escape")});
    endWithSigterm(session.instance);
}

} // namespace quillmere::test

QTEST_MAIN(quillmere::test::TestE2ESession)
#include "tst_e2e_session.moc"
