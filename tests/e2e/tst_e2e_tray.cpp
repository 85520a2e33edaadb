// Minimising to the notification area, on an X display with a window
// manager (openbox) and a notification-area host (trayer).
#include "E2eSupport.h"

#include <csignal>

namespace quillmere::test {

namespace {

// trayer: a notification area at the bottom right of the screen.
class NotificationArea
{
public:
    NotificationArea()
    {
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("bottom"),
                                                   QStringLiteral("--align"), QStringLiteral("right"),
                                                   QStringLiteral("--widthtype"), QStringLiteral("request"),
                                                   QStringLiteral("--height"), QStringLiteral("24")});
    }
    ~NotificationArea()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(kWaitMs)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Q_DISABLE_COPY_MOVE(NotificationArea)

    [[nodiscard]] bool waitUntilReady()
    {
        return waitUntil([] {
            return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                             QStringLiteral("^panel$")})
                        .isEmpty();
        });
    }

private:
    QProcess m_process;
};

// The program's viewable windows: {width} for each.
QList<int> visibleWidths(qint64 pid)
{
    QList<int> widths;
    const QByteArray ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(pid)});
    for (const QString &id : QString::fromLatin1(ids).split(u'\n', Qt::SkipEmptyParts)) {
        const QString geometry = QString::fromLatin1(xdotool({QStringLiteral("getwindowgeometry"), id}));
        const qsizetype at = geometry.indexOf(QLatin1String("Geometry: "));
        if (at >= 0)
            widths << geometry.mid(at + 10).section(QLatin1Char('x'), 0, 0).toInt();
    }
    return widths;
}

QString describe(const QList<int> &widths)
{
    QStringList texts;
    for (int width : widths)
        texts << QString::number(width);
    return texts.join(u' ');
}

// Only the icon (a small window in the notification area) is left.
bool onlyTheIcon(qint64 pid)
{
    const QList<int> widths = visibleWidths(pid);
    return widths.size() == 1 && widths.first() <= 64;
}

// The main window is back and the icon is gone.
bool onlyTheWindow(qint64 pid)
{
    const QList<int> widths = visibleWidths(pid);
    return widths.size() == 1 && widths.first() > 64;
}

// The program's only visible icon: the one in the notification area.
QString iconOf(qint64 pid)
{
    return QString::fromLatin1(xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                        QString::number(pid)}))
        .trimmed();
}

// Opens the icon's menu and picks its item: "Down" for the first (About),
// "Up" for the last (Exit).
void pickFromTheIconsMenu(qint64 pid, const char *key)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), iconOf(pid), QStringLiteral("8"),
             QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("3")});
    QTest::qWait(500);
    xdotool({QStringLiteral("key"), QString::fromLatin1(key), QStringLiteral("Return")});
}

void clickTheIcon(qint64 pid)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), iconOf(pid), QStringLiteral("8"),
             QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace

class TestE2ETray : public E2eTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepare(); }
    void minimiseToTheTrayAndBack();
    void aboutWindowThroughTheTray();

private:
    // The program started with MinimizeToTray on, under a window manager,
    // beside a notification area.
    struct TraySession
    {
        NotificationArea area;
        Session session;
        QByteArray settings;
    };
    void startWithTray(TraySession &tray)
    {
        seed(tray.session.env);
        tray.settings = m_seedSettings.left(kRecordSize);
        tray.settings[1081] = 1; // MinimizeToTray
        QVERIFY(writeAll(tray.session.env.dataFolder() + QStringLiteral("QLMR.cfg"), tray.settings));
        QVERIFY2(tray.area.waitUntilReady(), "trayer did not start");
        startSession(tray.session);
    }
};

void TestE2ETray::minimiseToTheTrayAndBack()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
        QSKIP("needs openbox and trayer");
    TraySession tray;
    startWithTray(tray);
    if (QTest::currentTestFailed())
        return;
    const TestEnv &env = tray.session.env;
    const QByteArray &settings = tray.settings;
    Instance &instance = tray.session.instance;
    const QString &window = tray.session.window;
    const qint64 pid = instance.pid();

    // Minimised, the window goes and the icon comes.
    xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), window});
    QVERIFY2(waitUntil([pid] { return onlyTheIcon(pid); }), "the window did not go to the notification area");

    // A second start brings it back and ends.
    Instance second;
    second.start();
    QVERIFY2(second.waitForExit(), "the second start did not end");
    QVERIFY2(second.exitedCleanly(), second.howItEnded().constData());
    QVERIFY2(waitUntil([pid] { return onlyTheWindow(pid); }),
             qPrintable(QStringLiteral("the window did not come back; visible widths: %1")
                            .arg(describe(visibleWidths(pid)))));

    // Hidden again, "Exit" from the icon's menu (its last item) saves and ends.
    xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), window});
    QVERIFY2(waitUntil([pid] { return onlyTheIcon(pid); }), "the window did not go to the notification area again");
    pickFromTheIconsMenu(pid, "Up");
    QVERIFY2(instance.waitForExit(), "the program did not end on Exit");
    QVERIFY2(instance.exitedCleanly(), instance.howItEnded().constData());
    QCOMPARE(readAll(env.dataFolder() + QStringLiteral("QLMR.cfg")), settings);
    QCOMPARE(readAll(env.dataFolder() + QStringLiteral("Selected.cfg")), SavedSelected);
}

void TestE2ETray::aboutWindowThroughTheTray()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
        QSKIP("needs openbox and trayer");
    TraySession tray;
    startWithTray(tray);
    if (QTest::currentTestFailed())
        return;
    Instance &instance = tray.session.instance;
    const QString &window = tray.session.window;
    const qint64 pid = instance.pid();
    const auto aboutShown = [pid] { return visibleWidths(pid).contains(300); };

    // "About" from the icon's menu shows the about window on its own; a
    // second start brings the main window back beside it (the icon takes
    // no click while the about window is modal).
    xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), window});
    QVERIFY2(waitUntil([pid] { return onlyTheIcon(pid); }), "the window did not go to the notification area");
    pickFromTheIconsMenu(pid, "Down");
    QVERIFY2(waitUntil(aboutShown), qPrintable(describe(visibleWidths(pid))));
    Instance second;
    second.start();
    QVERIFY2(second.waitForExit(), "the second start did not end");
    QVERIFY2(waitUntil([&] { return visibleMainWindows() == QStringList{window} && aboutShown(); }),
             qPrintable(describe(visibleWidths(pid))));

    // Both windows minimised (as "show desktop" does): both go to the
    // notification area, and a click brings back the main window.
    const QString about = QString::fromLatin1(xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                       QStringLiteral("--name"), QStringLiteral("^About Quillmere$")}))
                              .section(u'\n', 0, 0);
    QVERIFY(!about.isEmpty());
    xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), about});
    xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), window});
    QVERIFY2(waitUntil([pid] { return onlyTheIcon(pid); }), qPrintable(describe(visibleWidths(pid))));
    clickTheIcon(pid);
    QVERIFY2(waitUntil([pid] { return onlyTheWindow(pid); }), qPrintable(describe(visibleWidths(pid))));

    // "About" shows the about window again, and leaves the program as it was.
    xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), window});
    QVERIFY2(waitUntil([pid] { return onlyTheIcon(pid); }), qPrintable(describe(visibleWidths(pid))));
    pickFromTheIconsMenu(pid, "Down");
    QVERIFY2(waitUntil(aboutShown), qPrintable(describe(visibleWidths(pid))));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")}); // any key fades it out
    QVERIFY2(waitUntil([pid] { return onlyTheIcon(pid); }), qPrintable(describe(visibleWidths(pid))));

    pickFromTheIconsMenu(pid, "Up");
    QVERIFY2(instance.waitForExit(), "the program did not end on Exit");
    QVERIFY2(instance.exitedCleanly(), instance.howItEnded().constData());
}

} // namespace quillmere::test

QTEST_MAIN(quillmere::test::TestE2ETray)
#include "tst_e2e_tray.moc"
