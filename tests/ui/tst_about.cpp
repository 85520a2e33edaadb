// The about window: its look, the fade-out that closes it once, and that
// closing it never ends the program.
#include "ui/mainwindow/TFormDrumo.h"
#include "ui/windows/TSplashForm.h"
#include "ui/painting/WindowOpacity.h"

#include "FormFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Every opacity handed to the window, and whether the window was shown then.
struct Fade
{
    std::vector<qreal> opacity;
    std::vector<bool> visible;
    std::function<void()> midway; // run once, when the fade is half done
};

TSplashForm *splashOf(const World &w)
{
    return child<TSplashForm>(*w.form, "TSplashForm");
}

// The window's fade observed: opacities recorded, no pause between steps.
void watch(TSplashForm *splash, Fade &fade)
{
    splash->setStepInterval(0);
    splash->setOpacitySink([splash, &fade](qreal opacity) {
        fade.opacity.push_back(opacity);
        fade.visible.push_back(splash->isVisible());
        if (opacity < 0.5 && fade.midway)
            std::exchange(fade.midway, {})();
    });
}

void clickPicture(TSplashForm *splash)
{
    QTest::mouseClick(child<QLabel>(*splash, "Image1"), Qt::LeftButton);
}

// 256 steps from opaque down to invisible while shown, then opaque again
// (blending off) once hidden.
void verifyOneFullFade(const Fade &fade, std::size_t from = 0)
{
    QVERIFY(fade.opacity.size() >= from + 257);
    for (std::size_t i = 0; i < 256; ++i) {
        QCOMPARE(fade.opacity[from + i], (255 - int(i)) / 255.0);
        QVERIFY(fade.visible[from + i]);
    }
    QCOMPARE(fade.opacity[from + 256], 1.0);
    QVERIFY(!fade.visible[from + 256]);
}

// Counts (and swallows) the requests to end the event loop.
class QuitWatcher final : public QObject
{
public:
    QuitWatcher() { qApp->installEventFilter(this); }
    ~QuitWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit) {
            ++quits;
            return true;
        }
        return false;
    }
    int quits = 0;
};

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowAndPicture();
    void fadesOnceAndCloses_data();
    void fadesOnceAndCloses();
    void shownAgainIsOpaque();
    void hiddenDuringTheFadeStillClosesOnce();
    void fadeIsInstantWhereOpacityIsIgnored();
    void closingWhileMainWindowHiddenKeepsTheProgram_data();
    void closingWhileMainWindowHiddenKeepsTheProgram();
    void programClosesDuringTheFade();
};

void TestAbout::windowAndPicture()
{
    World w(FiveSelected);
    TSplashForm *splash = splashOf(w);
    QVERIFY(!splash->isVisible());
    w.form->actions().About->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(splash));

    QVERIFY(splash->isWindow());
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(splash->windowModality(), Qt::ApplicationModal);
    QCOMPARE(splash->size(), QSize(300, 188));
    QCOMPARE(splash->geometry().center(), splash->screen()->geometry().center());
    // The picture comes from the program's resources, whatever the folder.
    const QPixmap picture = child<QLabel>(*splash, "Image1")->pixmap();
    QCOMPARE(picture.size(), QSize(300, 188));
    QVERIFY(!splash->alphaBlend());
}

void TestAbout::fadesOnceAndCloses_data()
{
    // How the fade starts, then what else arrives while it runs.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("during");
    QTest::newRow("click")                   << "click" << "";
    QTest::newRow("any key")                 << "key"   << "";
    QTest::newRow("Esc")                     << "esc"   << "";
    QTest::newRow("second click")            << "click" << "click";
    QTest::newRow("double click")            << "click" << "double";
    QTest::newRow("key held down")           << "key"   << "repeat";
    QTest::newRow("click, then a key")       << "click" << "key";
    QTest::newRow("close request (Alt+F4)")  << "close" << "close";
}

void TestAbout::fadesOnceAndCloses()
{
    QFETCH(QString, start);
    QFETCH(QString, during);
    World w(FiveSelected);
    TSplashForm *splash = splashOf(w);
    Fade fade;
    watch(splash, fade);
    w.run(QStringLiteral("tab:2"));
    QWidget *focused = w.form->focusWidget();
    QVERIFY(focused);

    w.form->actions().About->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QSignalSpy finished(splash, &QDialog::finished);
    const auto act = [splash](const QString &what) {
        if (what == QLatin1String("click")) {
            clickPicture(splash);
        } else if (what == QLatin1String("double")) {
            QTest::mouseDClick(child<QLabel>(*splash, "Image1"), Qt::LeftButton);
        } else if (what == QLatin1String("key")) {
            QTest::keyClick(splash, Qt::Key_A);
        } else if (what == QLatin1String("esc")) {
            QTest::keyClick(splash, Qt::Key_Escape);
        } else if (what == QLatin1String("repeat")) {
            for (int i = 0; i < 5; ++i) {
                QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
                QApplication::sendEvent(splash, &repeat);
            }
        } else if (what == QLatin1String("close")) {
            splash->windowHandle()->close();
        }
    };
    fade.midway = [&] { act(during); };
    act(start);
    QVERIFY(splash->isFading());

    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    QVERIFY(!splash->isVisible());
    QCOMPARE(fade.opacity.size(), std::size_t(257));
    verifyOneFullFade(fade);
    // Nothing is left to close twice.
    splash->Image1Click();
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(fade.opacity.size(), std::size_t(257));
    // The control that had the focus has it again.
    QCOMPARE(w.form->focusWidget(), focused);
}

void TestAbout::shownAgainIsOpaque()
{
    World w(FiveSelected);
    TSplashForm *splash = splashOf(w);
    Fade fade;
    watch(splash, fade);
    QSignalSpy finished(splash, &QDialog::finished);
    for (int showing = 1; showing <= 2; ++showing) {
        w.form->actions().About->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        QVERIFY(!splash->alphaBlend());
        clickPicture(splash);
        QTRY_COMPARE(finished.count(), showing);
    }
    // The second fade starts at 255 again: two full fades.
    QCOMPARE(fade.opacity.size(), std::size_t(2 * 257));
    verifyOneFullFade(fade, 0);
    verifyOneFullFade(fade, 257);
}

void TestAbout::hiddenDuringTheFadeStillClosesOnce()
{
    // Minimising to the notification area hides every window of the
    // program, the about window too.
    World w(FiveSelected);
    TSplashForm *splash = splashOf(w);
    Fade fade;
    watch(splash, fade);
    fade.midway = [splash] { splash->hide(); };
    QSignalSpy finished(splash, &QDialog::finished);
    w.form->actions().About->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    clickPicture(splash);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(fade.opacity.size(), std::size_t(257));
    QVERIFY(!splash->isFading());

    w.form->actions().About->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QVERIFY(!splash->alphaBlend());
    QTest::keyClick(splash, Qt::Key_Space);
    QTRY_COMPARE(finished.count(), 2);
    verifyOneFullFade(fade, 257);
}

void TestAbout::fadeIsInstantWhereOpacityIsIgnored()
{
    if (windowSystemAppliesOpacity())
        QSKIP("this window system applies window opacity");
    // Opacity is never handed to a window system that cannot apply it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("opacity")));
    World w(FiveSelected);
    TSplashForm *splash = splashOf(w);
    QSignalSpy finished(splash, &QDialog::finished);
    w.form->actions().About->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    clickPicture(splash);
    // Closed by the click itself, before the event loop runs again.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!splash->isVisible());
    QCOMPARE(splash->windowOpacity(), 1.0);
    w.form->actions().About->trigger();
    QVERIFY(splash->isVisible());
}

void TestAbout::closingWhileMainWindowHiddenKeepsTheProgram_data()
{
    QTest::addColumn<bool>("quitOnLastWindowClosed");
    QTest::newRow("as the program runs") << false;
    QTest::newRow("Qt's default") << true;
}

void TestAbout::closingWhileMainWindowHiddenKeepsTheProgram()
{
    QFETCH(bool, quitOnLastWindowClosed);
    World w(FiveSelected);
    TSplashForm *splash = splashOf(w);
    Fade fade;
    watch(splash, fade);
    const bool before = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
    // Hidden in the notification area; "About" from the icon's menu.
    w.form->hide();
    QuitWatcher watcher;
    QTimer::singleShot(0, w.form.get(), [&] {
        w.form->findChild<QAction *>(QStringLiteral("MI_AboutTray"))->trigger();
        clickPicture(splash);
    });
    connect(splash, &QDialog::finished, w.form.get(), [] {
        // A quit asked for by the close arrives before this.
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    QTimer giveUp;
    giveUp.callOnTimeout([] { QCoreApplication::exit(99); });
    giveUp.start(10000);
    const int code = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(before);

    QCOMPARE(code, 7);
    QCOMPARE(watcher.quits, 0);
    QCOMPARE(fade.opacity.size(), std::size_t(257));
    verifyOneFullFade(fade);
    QVERIFY(!w.form->isVisible());
    QVERIFY(!w.form->isClosed());
}

void TestAbout::programClosesDuringTheFade()
{
    World w(FiveSelected);
    TSplashForm *splash = splashOf(w);
    Fade fade;
    watch(splash, fade);
    splash->setStepInterval(1000); // the close arrives after the first step
    QSignalSpy finished(splash, &QDialog::finished);
    w.form->actions().About->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    clickPicture(splash);
    QVERIFY(splash->isFading());

    FormFixture::close(*w.form);
    QVERIFY(!splash->isVisible());
    QVERIFY(!splash->isFading());
    QCOMPARE(finished.count(), 1);
    // Blending is off again: the window was left opaque.
    QVERIFY(!splash->alphaBlend());
    QVERIFY(fade.opacity.empty() || fade.opacity.back() == 1.0);
    QVERIFY(QFile::exists(w.fixture.settings()));
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
