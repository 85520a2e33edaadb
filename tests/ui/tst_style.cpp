// The style commands: FontStyle, the twelve style buttons and the redraw of
// the tab shown.
#include "ui/mainwindow/TFormDrumo.h"

#include "FormFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The twelve buttons as four letters, one per style (bold, italic,
// underline, strike-out): the letter when all three buttons of the style
// are pressed, "-" when none is, "?" when they disagree.
QString buttons(const World &w)
{
    QString states;
    const std::pair<const char *, QChar> styles[] = {
        {"Bold", QLatin1Char('B')}, {"Italic", QLatin1Char('I')}, {"UnderLine", QLatin1Char('U')}, {"StrikeOut", QLatin1Char('S')}};
    for (const auto &[name, letter] : styles) {
        int pressed = 0;
        for (int bar : {1, 2, 4})
            pressed += child<QToolButton>(*w.form, QStringLiteral("ToolButton%1%2").arg(QLatin1String(name)).arg(bar).toLatin1().constData())->isChecked();
        states += pressed == 3 ? letter : pressed == 0 ? QLatin1Char('-') : QLatin1Char('?');
    }
    return states;
}

// What the tab shows, to tell whether it was drawn again.
QImage picture(const World &w, int page)
{
    const char *names[] = {"ListView1", "ListViewSel1", "RichEditScal", "PaintBox1", "RichEditInfo"};
    QWidget *widget = child<QWidget>(*w.form, names[page]);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        widget = area->viewport();
    return widget->grab().toImage();
}

} // namespace

class TestStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toggles_data();
    void toggles();
};

void TestStyle::toggles_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("keys"); // letters pressed with Ctrl
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("redrawn"); // the tab's view changed
    // clang-format off
    QTest::newRow("bold on the Installed list")   << 0  << "B"  << 0 << 1  << "B---" << true;
    QTest::newRow("bold twice: as it was")        << 0  << "BB" << 0 << 0  << "----" << false;
    QTest::newRow("italic on the Selected list")  << 1  << "I"  << 1 << 3  << "BI--" << true;
    QTest::newRow("underline on Zoom rebuilds")   << 0  << "U"  << 2 << 4  << "--U-" << true;
    QTest::newRow("strike-out on the map")        << 0  << "S"  << 3 << 8  << "---S" << true;
    QTest::newRow("Info is not rebuilt")          << 0  << "I"  << 4 << 2  << "-I--" << false;
    QTest::newRow("clear from bold and underline") << 5 << "Q"  << 2 << 0  << "----" << true;
    QTest::newRow("unused bits stay")             << 0x30 << "B" << 0 << 0x31 << "B---" << true;
    // clang-format on
}

void TestStyle::toggles()
{
    QFETCH(int, before);
    QFETCH(QString, keys);
    QFETCH(int, page);
    QFETCH(int, after);
    QFETCH(QString, pressed);
    QFETCH(bool, redrawn);
    World w(FiveSelected);
    w.form->config().setFontStyle(std::uint8_t(before));
    w.run(QStringLiteral("all:7")); // Quill Sans: it has bold and italic faces
    w.run(QStringLiteral("tab:%1").arg(page));
    QTest::qWait(20);
    const QImage shown = picture(w, page);
    auto *info = child<QTextEdit>(*w.form, "RichEditInfo");
    const int infoRevision = info->document()->revision();

    for (const QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key.unicode()), Qt::ControlModifier);
    QCOMPARE(int(w.form->config().FontStyle()), after);
    QCOMPARE(buttons(w), pressed);
    QTest::qWait(20);
    QCOMPARE(picture(w, page) != shown, redrawn);
    if (page == 4)
        QCOMPARE(info->document()->revision(), infoRevision);
}

QTEST_MAIN(TestStyle)
#include "tst_style.moc"
