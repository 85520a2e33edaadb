// Minimising to the notification area and coming back.
#include "ui/mainwindow/TFormDrumo.h"
#include "ui/windows/TSplashForm.h"
#include "ui/application/TrayController.h"

#include "settings/TConfigRecord.h"

#include "FormFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

// Minimises the main window and checks where it goes: to an icon in the notification area, or to
// an ordinary minimise when the setting is off or the desktop has no such area. The tests replace
// trayAvailable before they minimise, so that answer doesn't depend on the desktop they run on.
// They then return by a click on the icon, by RestoreMainForm(), or leave through the icon's menu.
// The icon can be null until the tray has been used, so it is fetched after the minimise. Hiding
// may come late, hence the waits.
class TestTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void minimise_data();
    void minimise();
    void exitFromTheIconsMenuSaves();
    void aboutWindowHiddenWithTheProgram_data();
    void aboutWindowHiddenWithTheProgram();
    void whyNotToTray_data();
    void whyNotToTray();
};

// On Wayland the reason is the same with or without a tray, so area makes a difference on X11
// alone. The last row has a longer platform name that must count as Wayland too.
void TestTray::whyNotToTray_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("area");
    QTest::addColumn<QString>("said"); // the start of the reason, empty where it works
    // clang-format off
    QTest::newRow("X11 with a tray")       << "xcb"         << true  << "";
    QTest::newRow("X11 without")           << "xcb"         << false << "This desktop has no system tray";
    QTest::newRow("Wayland with a tray")   << "wayland"     << true  << "On Wayland, programs are not told";
    QTest::newRow("Wayland without")       << "wayland"     << false << "On Wayland, programs are not told";
    QTest::newRow("Wayland, EGL plugin")   << "wayland-egl" << true  << "On Wayland, programs are not told";
    // clang-format on
}

// Where a minimise cannot reach the tray the dialog says why, and the
// window minimises as usual.
void TestTray::whyNotToTray()
{
    QFETCH(QString, platform);
    QFETCH(bool, area);
    QFETCH(QString, said);
    const QString reason = TrayController::whyNotToTray(platform, area);
    // An empty said needs its own test, because each string starts with the empty one and a wrong
    // reason would pass.
    QVERIFY2(said.isEmpty() ? reason.isEmpty() : reason.startsWith(said), qPrintable(reason));
    if (!reason.isEmpty())
        QVERIFY(reason.endsWith(QLatin1String("the window minimizes as usual.")));
}

// The window goes to the tray when both setting and area are true. The two ordinary rows come back
// by "second start", since a click needs an icon and there may be none.
void TestTray::minimise_data()
{
    QTest::addColumn<bool>("setting");   // MinimizeToTray
    QTest::addColumn<bool>("area");      // the desktop has a notification area
    QTest::addColumn<bool>("maximised"); // the window's state before
    QTest::addColumn<QString>("back");   // how it comes back: "click", "second start"
    QTest::addColumn<bool>("toTray");
    // clang-format off
    QTest::newRow("to the tray, back by a click")       << true  << true  << false << "click"        << true;
    QTest::newRow("maximised comes back maximised")     << true  << true  << true  << "click"        << true;
    QTest::newRow("back by a second start")             << true  << true  << false << "second start" << true;
    QTest::newRow("setting off: an ordinary minimise")  << false << true  << false << "second start" << false;
    QTest::newRow("no notification area: ordinary")     << true  << false << true  << "second start" << false;
    // clang-format on
}

void TestTray::minimise()
{
    QFETCH(bool, setting);
    QFETCH(bool, area);
    QFETCH(bool, maximised);
    QFETCH(QString, back);
    QFETCH(bool, toTray);
    World w(FiveSelected);
    TFormDrumo &form = *w.form;
    form.config().setMinimizeToTray(setting);
    form.tray().trayAvailable = [area] { return area; };
    form.setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
    QWidget other; // another window of the program goes too
    other.show();

    form.showMinimized();
    // When toTray is false this holds at once, before anything could have happened. The wait after
    // it gives a wrong, late hide time to show up in the checks below.
    QTRY_COMPARE(form.tray().isHidden(), toTray);
    QTest::qWait(20);
    QSystemTrayIcon *icon = form.tray().icon();
    if (toTray) {
        QVERIFY(!form.isVisible());
        QVERIFY(!other.isVisible());
        QVERIFY(icon && icon->isVisible());
        QCOMPARE(icon->toolTip(), QStringLiteral("Quillmere 2.0"));
        QCOMPARE(icon->contextMenu()->objectName(), QStringLiteral("PopupMenuTray"));
    } else {
        QVERIFY(form.isMinimized());
        QVERIFY(!icon || !icon->isVisible());
    }

    // Emitting the signal stands in for the user's click, so no real tray has to be there to
    // receive one.
    if (back == QLatin1String("click"))
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
    else
        form.RestoreMainForm();
    QVERIFY(form.isVisible());
    QVERIFY(!form.isMinimized());
    // Minimising must not lose the maximised state, on the tray route or on the ordinary one.
    QCOMPARE(form.isMaximized(), maximised);
    QVERIFY(!form.tray().isHidden());
    QVERIFY(!icon || !icon->isVisible());
}

void TestTray::exitFromTheIconsMenuSaves()
{
    World w(FiveSelected);
    TFormDrumo &form = *w.form;
    form.config().setMinimizeToTray(true);
    form.tray().trayAvailable = [] { return true; };
    form.config().setFontSize(40);
    form.showMinimized();
    QTRY_VERIFY(form.tray().isHidden());
    QMenu *menu = form.tray().icon()->contextMenu();
    const QList<QAction *> items = menu->actions();
    // The separator is an action as well, so About, separator and Exit make three.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.first()->objectName(), QStringLiteral("MI_AboutTray"));
    QVERIFY(items.at(1)->isSeparator());
    QCOMPARE(items.last()->text(), QStringLiteral("Exit"));
    items.last()->trigger();
    // The close may finish after trigger() has returned, so the file is read once the form says it
    // is closed.
    QTRY_VERIFY(form.isClosed());
    QVERIFY(!form.tray().icon()->isVisible());
    // The font size is the byte at offset 48 of the settings file, counted from 0. It was set to
    // 40 before the minimise, so finding it there proves that this way out saves.
    QCOMPARE(readAll(w.fixture.settings()).at(48), char(40));
}

void TestTray::aboutWindowHiddenWithTheProgram_data()
{
    QTest::addColumn<bool>("minimisedToo"); // the window manager minimised it with the main window
    QTest::newRow("hidden as it shows") << false;
    QTest::newRow("minimised with the main window") << true;
}

void TestTray::aboutWindowHiddenWithTheProgram()
{
    // The about window shows when the main window goes to the notification
    // area: its showing ends there, and the next "About" shows it again.
    QFETCH(bool, minimisedToo);
    World w(FiveSelected);
    TFormDrumo &form = *w.form;
    form.config().setMinimizeToTray(true);
    form.tray().trayAvailable = [] { return true; };
    auto *splash = child<TSplashForm>(form, "TSplashForm");
    splash->setStepInterval(0);
    // The spy is set up before the first showing and counts through both: 1 once the program is
    // hidden, 2 after the closing click.
    QSignalSpy finished(splash, &QDialog::finished);
    form.actions().About->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    if (minimisedToo)
        splash->setWindowState(Qt::WindowMinimized);

    form.showMinimized();
    QTRY_VERIFY(form.tray().isHidden());
    QVERIFY(!splash->isVisible());
    // Exactly one signal: hiding with the program ends the showing, even if the window was
    // minimised before.
    QCOMPARE(finished.count(), 1);

    Q_EMIT form.tray().icon()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(form.isVisible());
    // Coming back restores the main window alone, as the about window's showing is already over.
    QVERIFY(!splash->isVisible());
    form.actions().About->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    // Matters in the second row, where the window was minimised when it was hidden: that state
    // must not carry over to the new showing.
    QVERIFY(!splash->isMinimized());
    QVERIFY(!form.isMinimized());
    QVERIFY(!form.tray().isHidden());

    // It closes as ever, and the main window stays.
    QTest::mouseClick(child<QLabel>(*splash, "Image1"), Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 2);
    QVERIFY(!splash->isVisible());
    QVERIFY(form.isVisible());
}

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
