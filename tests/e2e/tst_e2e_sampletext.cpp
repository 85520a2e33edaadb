// One's own sample text in the real program: typed, kept in its side file
// at the end of the run, and drawn by the lists after a new start, with the
// settings file as a run without it leaves it.
#include "E2eSupport.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace quillmere::test {

namespace {

const QByteArray Typed = "Quartz judge";

void typeKeys(const QString &window, const QStringList &steps)
{
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    QTest::qWait(300); // the window takes the focus once it is active
    for (const QString &step : steps) {
        // "text:..." types the text; anything else is a key.
        if (step.startsWith(QLatin1String("text:")))
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), step.mid(5)});
        else
            xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), step});
        QTest::qWait(100);
    }
}

// The window as it shows once its painting has settled (the first paint
// may leave samples for the next one).
QImage settledPicture(const QString &window)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const auto grab = [&] { return screen->grabWindow(WId(window.toULongLong())).toImage(); };
    QImage last = grab();
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(300);
        QImage now = grab();
        if (!now.isNull() && now == last)
            return now;
        last = std::move(now);
    }
    return last;
}

} // namespace

class TestE2ESampleText : public E2eTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        prepare();
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            QSKIP("needs openbox");
    }
    void textIsKeptAndDrawnAfterANewStart();
    void commandKeysActFromTheField();
};

void TestE2ESampleText::textIsKeptAndDrawnAfterANewStart()
{
    // A run that leaves the field alone: the picture and the settings file
    // to compare with. (Its window manager ends with it: one a display.)
    QImage usual;
    QByteArray plainSettings;
    {
        Session plain;
        seed(plain.env);
        startSession(plain);
        if (QTest::currentTestFailed())
            return;
        typeKeys(plain.window, {QStringLiteral("Down"), QStringLiteral("Up")}); // the list takes the focus
        usual = settledPicture(plain.window);
        endWithSigterm(plain.instance);
        verifySaved(plain.env); // no side file either
        plainSettings = readAll(plain.env.dataFolder() + QStringLiteral("QLMR.cfg"));
    }
    if (QTest::currentTestFailed())
        return;

    Session session;
    seed(session.env);
    startSession(session);
    if (QTest::currentTestFailed())
        return;
    typeKeys(session.window, {QStringLiteral("Down"), QStringLiteral("Up"), QStringLiteral("ctrl+t"),
                              QStringLiteral("text:") + QString::fromLatin1(Typed), QStringLiteral("Return")});
    const QImage typed = settledPicture(session.window);
    QVERIFY2(typed.size() == usual.size() && typed != usual, "the typed text is not drawn");
    endWithSigterm(session.instance);
    const QString side = session.env.dataFolder() + QStringLiteral("Quillmere.ini");
    QVERIFY2(readAll(side).contains("\nText=\"" + Typed + "\"\n"), readAll(side).constData());
    QCOMPARE(readAll(session.env.dataFolder() + QStringLiteral("QLMR.cfg")), plainSettings);
    QCOMPARE(readAll(session.env.dataFolder() + QStringLiteral("Selected.cfg")), SavedSelected);

    // A new start draws the text kept: the window shows as it did when the
    // text had just been typed.
    Instance again;
    QString window;
    startFirst(again, &window);
    if (QTest::currentTestFailed())
        return;
    typeKeys(window, {QStringLiteral("Down"), QStringLiteral("Up")});
    const QImage restarted = settledPicture(window);
    QCOMPARE(restarted.size(), typed.size());
    QVERIFY2(restarted == typed, "the lists do not draw the kept text as typed");
    const QByteArray kept = readAll(side);
    endWithSigterm(again);
    QCOMPARE(readAll(side), kept); // unchanged, not written again
}

void TestE2ESampleText::commandKeysActFromTheField()
{
    // On X11 a line edit binds Ctrl+U (delete the line) and Ctrl+E (go to
    // its end); in the sample text field the program's commands keep them:
    // underline on, then the Selected tab, whose list ignores the letter.
    Session session;
    seed(session.env);
    startSession(session);
    if (QTest::currentTestFailed())
        return;
    typeKeys(session.window, {QStringLiteral("Down"), QStringLiteral("Up"), QStringLiteral("ctrl+t"),
                              QStringLiteral("text:xy"), QStringLiteral("ctrl+u"), QStringLiteral("ctrl+e"),
                              QStringLiteral("text:z")});
    endWithSigterm(session.instance);
    const QString side = session.env.dataFolder() + QStringLiteral("Quillmere.ini");
    QVERIFY2(readAll(side).contains("\nText=\"xy\"\n"), readAll(side).constData());
    const QByteArray settings = readAll(session.env.dataFolder() + QStringLiteral("QLMR.cfg"));
    constexpr int FontStyleOffset = 50;
    QVERIFY(settings.size() > FontStyleOffset);
    QCOMPARE(int(settings.at(FontStyleOffset) ^ m_seedSettings.at(FontStyleOffset)), 4); // underline
}

} // namespace quillmere::test

QTEST_MAIN(quillmere::test::TestE2ESampleText)
#include "tst_e2e_sampletext.moc"
