// Bringing the window forward when the program is started again: the
// desktop's activation token, where it may be used, and what it becomes.
#include "platform/session/WindowActivation.h"

#include <QTest>

using namespace quillmere;

// Lets a ComeForward value travel in a QVariant, which addColumn and QFETCH below depend on. The
// macro has to stand at global scope and before the first use of the type as a column.
Q_DECLARE_METATYPE(quillmere::ComeForward)

class TestWindowActivation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void howByPlatformAndToken_data();
    void howByPlatformAndToken();
    void launchTokenLeavesTheEnvironment_data();
    void launchTokenLeavesTheEnvironment();
};

void TestWindowActivation::howByPlatformAndToken_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<ComeForward>("how");
    // This token has only printable ASCII and no space, so on Wayland it is accepted; the X11 and
    // offscreen rows get it too, to show that it changes nothing there.
    const QByteArray gnome = "gnome-shell/Quillmere/4711-12-host_TIME1234";
    // clang-format off
    QTest::newRow("X11: as always, token or not")   << "xcb"      << gnome          << ComeForward::RaiseAndActivate;
    QTest::newRow("X11, no token")                  << "xcb"      << QByteArray()   << ComeForward::RaiseAndActivate;
    QTest::newRow("Wayland with a token")           << "wayland"  << gnome          << ComeForward::ActivateWithToken;
    QTest::newRow("Wayland, EGL plugin name")       << "wayland-egl" << gnome       << ComeForward::ActivateWithToken;
    // This row and the one with 257 bytes pin the limit from both sides: 256 is accepted, one more
    // is treated like no token.
    QTest::newRow("Wayland, longest token")         << "wayland"  << QByteArray(256, 't') << ComeForward::ActivateWithToken;
    QTest::newRow("Wayland, no token: attention")   << "wayland"  << QByteArray()   << ComeForward::AskForAttention;
    QTest::newRow("Wayland, token too long")        << "wayland"  << QByteArray(257, 't') << ComeForward::AskForAttention;
    QTest::newRow("Wayland, token with a space")    << "wayland"  << QByteArray("a b") << ComeForward::AskForAttention;
    // The text behind the newline looks like a second command. A token with such a byte is refused
    // whole, not cut at the newline.
    QTest::newRow("Wayland, token with a newline")  << "wayland"  << QByteArray("a\nactivate b") << ComeForward::AskForAttention;
    QTest::newRow("Wayland, token not ASCII")       << "wayland"  << QByteArray("t\xc3\xa9") << ComeForward::AskForAttention;
    QTest::newRow("offscreen")                      << "offscreen" << gnome         << ComeForward::RaiseAndActivate;
    // clang-format on
}

void TestWindowActivation::howByPlatformAndToken()
{
    QFETCH(QString, platform);
    QFETCH(QByteArray, token);
    QFETCH(ComeForward, how);
    QCOMPARE(comeForwardHow(platform, token), how);
}

void TestWindowActivation::launchTokenLeavesTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("taken");
    QTest::newRow("a token") << QByteArray("kwin-33") << QByteArray("kwin-33");
    QTest::newRow("none") << QByteArray() << QByteArray();
    QTest::newRow("not a token") << QByteArray("x\x01y") << QByteArray();
}

// A program started from this one later (the browser showing the manual)
// must not inherit a token that was this program's.
void TestWindowActivation::launchTokenLeavesTheEnvironment()
{
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, taken);
    // An empty given stands for a variable that is not set at all, not for one set to nothing.
    if (given.isEmpty())
        qunsetenv("XDG_ACTIVATION_TOKEN");
    else
        qputenv("XDG_ACTIVATION_TOKEN", given);
    // The third row holds the control byte 0x01: the caller gets an empty token, yet the variable
    // must be gone all the same.
    QCOMPARE(takeLaunchToken(), taken);
    QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    // The token can be taken once; a second call finds nothing.
    QCOMPARE(takeLaunchToken(), QByteArray());
}

QTEST_GUILESS_MAIN(TestWindowActivation)
#include "tst_windowactivation.moc"
