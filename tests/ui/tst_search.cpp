// Type-to-find over the Installed list: the search box, its keys and what
// it selects.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"

#include "FormFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Types keys into whatever has the focus: single characters as typed text,
// "BS", "Enter", "Esc", "ctrl+f", "ctrl+m" as keys.
void type(const QString &keys)
{
    const QMap<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named{
        {QStringLiteral("BS"), {Qt::Key_Backspace, {}}},
        {QStringLiteral("Enter"), {Qt::Key_Return, {}}},
        {QStringLiteral("Esc"), {Qt::Key_Escape, {}}},
        {QStringLiteral("space"), {Qt::Key_Space, {}}},
        {QStringLiteral("ctrl+f"), {Qt::Key_F, Qt::ControlModifier}},
        {QStringLiteral("ctrl+m"), {Qt::Key_M, Qt::ControlModifier}}};
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (named.contains(key)) {
            QTest::keyClick(focus, named.value(key).first, named.value(key).second);
        } else if (key.front().unicode() > 127) {
            // Qt Test types ASCII only; a key of a national layout.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
            QApplication::sendEvent(focus, &press);
        } else {
            QTest::keyClicks(focus, key);
        }
    }
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typing_data();
    void typing();
    void ctrlF();
    void onlyAnotherControlClosesTheBox();
};

void TestSearch::typing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");    // the search box's text
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("current"); // the current font afterwards
    QTest::addColumn<QString>("focus");   // object name of the focused widget
    // The fixture catalogue: <img ...>, Alpha Serif, beta Mono, Collection
    // One, Collection Two, Default, Élan Script, Quill Sans, Quill Symbols,
    // Zeta Display Light.
    // clang-format off
    QTest::newRow("a letter opens the box")       << "q"                    << "q"        << true  << "Quill Sans"      << "Edit1";
    QTest::newRow("the letter is used once")      << "c"                    << "c"        << true  << "Collection One"  << "Edit1";
    QTest::newRow("upper-case letter")            << "Z"                    << "Z"        << true  << "Zeta Display Light" << "Edit1";
    QTest::newRow("further letters narrow")       << "q u i l l space s y"  << "quill sy" << true  << "Quill Symbols"   << "Edit1";
    QTest::newRow("Backspace widens again")       << "q u i l l space s y BS BS" << "quill " << true << "Quill Sans"  << "Edit1";
    QTest::newRow("digits, stops, accents refused") << "q 7 . é"            << "q"        << true  << "Quill Sans"      << "Edit1";
    QTest::newRow("d then e: Default")            << "d e"                  << "de"       << true  << "Default"         << "Edit1";
    QTest::newRow("nothing found: the row stays") << "c x"                  << "cx"       << true  << "Collection One"  << "Edit1";
    QTest::newRow("Enter closes on the list")     << "q Enter"              << "q"        << false << "Quill Sans"      << "ListView1";
    QTest::newRow("Esc closes on the list")       << "b Esc"                << "b"        << false << "beta Mono"       << "ListView1";
    QTest::newRow("another tab closes it")        << "q ctrl+m"             << "q"        << false << "Quill Sans"      << "TabSheetCharMap";
    QTest::newRow("a digit in the list opens nothing") << "7"               << ""         << false << "<img src=\"/nonexistent.png\">" << "ListView1";
    // clang-format on
}

void TestSearch::typing()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(bool, open);
    QFETCH(QString, current);
    QFETCH(QString, focus);
    World w(FiveSelected);
    w.run(QStringLiteral("all:0")); // the list has the focus
    type(keys);
    auto *box = child<QGroupBox>(*w.form, "GroupBoxSearchAll");
    auto *edit = child<QLineEdit>(*w.form, "Edit1");
    QCOMPARE(edit->text(), text);
    QCOMPARE(box->isVisible(), open);
    if (open)
        QCOMPARE(edit->cursorPosition(), int(text.size()));
    QCOMPARE(QString::fromStdString(w.form->cursor().CurrentFontName()), current);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    if (w.pages()->currentIndex() == 0) {
        QCOMPARE(w.all()->currentIndex().row(), w.form->cursor().AllIndex());
        QCOMPARE(w.panel("StatusBarAllPanel2"), QLatin1Char(' ') + current);
    }
}

void TestSearch::ctrlF()
{
    World w(FiveSelected);
    auto *box = child<QGroupBox>(*w.form, "GroupBoxSearchAll");
    auto *edit = child<QLineEdit>(*w.form, "Edit1");
    // Not on another tab.
    w.run(QStringLiteral("tab:2"));
    type(QStringLiteral("ctrl+f"));
    QVERIFY(!box->isVisible());
    // On the Installed tab: open and empty; again while open: emptied, the
    // row found stays.
    w.run(QStringLiteral("tab:0"));
    w.run(QStringLiteral("all:0"));
    type(QStringLiteral("ctrl+f"));
    QVERIFY(box->isVisible());
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), QString());
    type(QStringLiteral("a l"));
    QCOMPARE(w.form->cursor().CurrentFontName(), std::string("Alpha Serif"));
    type(QStringLiteral("ctrl+f"));
    QVERIFY(box->isVisible());
    QCOMPARE(edit->text(), QString());
    QCOMPARE(w.form->cursor().CurrentFontName(), std::string("Alpha Serif"));
    // Pasted text obeys the rule too.
    edit->insert(QStringLiteral("b9"));
    QVERIFY(!edit->text().contains(QLatin1Char('9')));
}

void TestSearch::onlyAnotherControlClosesTheBox()
{
    World w(FiveSelected);
    w.run(QStringLiteral("all:0"));
    type(QStringLiteral("q"));
    auto *box = child<QGroupBox>(*w.form, "GroupBoxSearchAll");
    auto *edit = child<QLineEdit>(*w.form, "Edit1");
    QVERIFY(box->isVisible());

    // The box's own right-click menu: open while the menu is up and after.
    bool openUnderMenu = false;
    const auto closeMenu = [&] {
        if (QWidget *menu = QApplication::activePopupWidget()) {
            openUnderMenu = box->isVisible();
            menu->close();
        }
    };
    QTimer::singleShot(0, edit, closeMenu); // should the menu run its own loop
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, edit->rect().center(),
                                edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &menuEvent);
    closeMenu();
    QVERIFY(openUnderMenu);
    QVERIFY(box->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    type(QStringLiteral("u"));
    QCOMPARE(edit->text(), QStringLiteral("qu"));

    // Another window takes the keyboard, then the application comes back.
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!edit->hasFocus());
    QVERIFY(box->isVisible());
    w.form->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    w.form->OnActivateProc();
    QVERIFY(box->isVisible());
    QCOMPARE(QApplication::focusWidget(), edit);

    // Tab moves on to another control of the window: the box closes.
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!box->isVisible());
    QVERIFY(QApplication::focusWidget() != edit);
    QCOMPARE(w.form->cursor().CurrentFontName(), std::string("Quill Sans"));
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
