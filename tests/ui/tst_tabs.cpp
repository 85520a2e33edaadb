// Tool bars, right-click menus and the Info tab of each page.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "ui/application/SampleTextStore.h"

#include "FormFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace quillmere;
using namespace quillmere::test;

// Drives the main window through the keyboard, the mouse and named steps, then checks what the
// page shows: its tool bar, right-click menu, Info report, enabled commands and tab order. Qt Test
// calls a test once for each row its _data slot adds; two tests have no rows. A test body builds a
// World of its own, so rows don't build on one another, and sends steps such as "tab:3" or "all:0"
// to run() before it looks. Widgets are found by object name, so renaming one breaks these tests.
// The application palette is shared, and the test that changes it puts it back.
class TestTabs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneBandPerTab_data();
    void oneBandPerTab();
    void rightClickMenus_data();
    void rightClickMenus();
    void infoTab_data();
    void infoTab();
    void enabledCommands_data();
    void enabledCommands();
    void infoIsReadableUnderADarkTheme();
    void picturesAreSharpAtRatioTwo();
    void menuItemsShowShortCuts_data();
    void menuItemsShowShortCuts();
    void shortCutsActFromTextFields_data();
    void shortCutsActFromTextFields();
    void emptySelectedTabKeepsTheKeyboard_data();
    void emptySelectedTabKeepsTheKeyboard();
    void hiddenTabDrawsNoCaption_data();
    void hiddenTabDrawsNoCaption();
    void toolTipsNameTheShortCut_data();
    void toolTipsNameTheShortCut();
    void tabFollowsTheEye_data();
    void tabFollowsTheEye();
    void tabKeysAndWheelPassHiddenTabs_data();
    void tabKeysAndWheelPassHiddenTabs();
};

// Installed and Selected share band 1, and the bands don't follow the order of the pages: Zoom has
// band 4, CharMap band 2.
void TestTabs::oneBandPerTab_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("band"); // the visible tool bar, 1..4
    QTest::newRow("Installed") << 0 << 1;
    QTest::newRow("Selected") << 1 << 1;
    QTest::newRow("Zoom") << 2 << 4;
    QTest::newRow("CharMap") << 3 << 2;
    QTest::newRow("Info") << 4 << 3;
}

void TestTabs::oneBandPerTab()
{
    QFETCH(int, page);
    QFETCH(int, band);
    World w(FiveSelected);
    w.run(QStringLiteral("tab:%1").arg(page));
    // Testing the four bars both ways catches a bar left over from another page as well as a
    // missing one: for Zoom, bars 1 to 3 must be hidden and bar 4 visible.
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("ToolBar%1").arg(i);
        QCOMPARE(w.form->findChild<QToolBar *>(name)->isVisible(), i == band);
    }
    // The Help button is on every band.
    const QString help = QStringLiteral("ToolButtonHelp%1").arg(band);
    QVERIFY(w.form->findChild<QToolButton *>(help)->isVisible());
}

// An empty menu name means that no popup may open. It compares equal to the null string the test
// puts in when there is no active popup, so one comparison serves both kinds of row.
void TestTabs::rightClickMenus_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("menu"); // the menu that opens, or empty
    QTest::newRow("Installed list") << 0 << "ListView1" << "PopupMenuAll";
    QTest::newRow("Selected list") << 1 << "ListViewSel1" << "PopupMenuSel";
    QTest::newRow("status bar") << 0 << "StatusBarAll" << "";
    QTest::newRow("Zoom view") << 2 << "RichEditScal" << "";
    QTest::newRow("Info view") << 4 << "RichEditInfo" << "";
    QTest::newRow("character map") << 3 << "PaintBox1" << "";
    QTest::newRow("tool bar: the bands stay as the tab sets them") << 0 << "ToolBar1" << "";
    // QTabWidget gives its own tab bar this object name, so findChild reaches the strip in the
    // same way as the named widgets of the form.
    QTest::newRow("tab strip") << 0 << "qt_tabwidget_tabbar" << "PopupMenuPages";
}

void TestTabs::rightClickMenus()
{
    QFETCH(int, page);
    QFETCH(QString, target);
    QFETCH(QString, menu);
    World w(FiveSelected);
    w.run(QStringLiteral("tab:%1").arg(page));
    auto *widget = w.form->findChild<QWidget *>(target);
    QVERIFY(widget);
    // A scroll area gets its context menu events through its viewport, so for a list or a text
    // view the event goes there; other widgets take it themselves.
    auto *receiver = qobject_cast<QAbstractScrollArea *>(widget) ? qobject_cast<QAbstractScrollArea *>(widget)->viewport()
                                                                 : widget;
    const QPoint at(5, 5);
    // sendEvent returns once the handler has run, so the popup can be read straight away. This
    // relies on a menu opened without a nested event loop: one shown with exec() would hold the
    // test here until it closed.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
    QApplication::sendEvent(receiver, &event);
    QWidget *popup = QApplication::activePopupWidget();
    QCOMPARE(popup ? popup->objectName() : QString(), menu);
    // An open popup takes the mouse and the keyboard, so it is closed before the row ends.
    if (popup)
        popup->close();
}

// The steps run in the order written, so the font is chosen before the report is shown: "all:7
// tab:4" picks row 7 of the Installed list, then opens Info. The lines compared are the first and
// third text blocks. An empty thirdLine fits a blank third block as well as a report with fewer
// than three.
void TestTabs::infoTab_data()
{
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("thirdLine");
    // The family at row 0 of the Installed list has this tag as its name. The first line must show
    // it letter by letter; inserted as HTML, it would vanish from the text and become an image.
    const QString img = QStringLiteral("<img src=\"/nonexistent.png\">");
    QTest::newRow("a family of three files") << FiveSelected << "all:7 tab:4"
                                             << "Summary of \"Quill Sans\" Font Family"
                                             << "Quantity of font subfamilys - 3";
    QTest::newRow("Default has no files") << FiveSelected << "all:5 tab:4"
                                          << "Info about \"Default\" font family is not available."
                                          << "Font info available only for TrueType & OpenType files.";
    QTest::newRow("empty Selected list") << QByteArray() << "tab:1 tab:4" << "Selected list is empty." << "";
    QTest::newRow("markup is text") << FiveSelected << "all:0 tab:4"
                                    << QStringLiteral("Summary of \"%1\" Font Family").arg(img)
                                    << "Quantity of font subfamilys - 1";
}

void TestTabs::infoTab()
{
    QFETCH(QByteArray, selected);
    QFETCH(QString, steps);
    QFETCH(QString, firstLine);
    QFETCH(QString, thirdLine);
    World w(selected);
    for (const QString &step : steps.split(QLatin1Char(' ')))
        w.run(step);
    auto *view = child<QTextEdit>(*w.form, "RichEditInfo");
    const QTextDocument *doc = view->document();
    QCOMPARE(doc->firstBlock().text(), firstLine);
    // next() on the last block gives an invalid block, and so does next() on that one, so a
    // one-line report can be stepped through twice.
    const QTextBlock third = doc->firstBlock().next().next();
    QCOMPARE(third.isValid() ? third.text() : QString(), thirdLine);
    // The heading is bold navy; the text holds no image or other object.
    QTextCursor probe(doc->firstBlock());
    // charFormat() describes the character before the cursor, so one step to the right makes it
    // speak for the first letter of the heading.
    probe.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(probe.charFormat().foreground().color(), QColor(0, 0, 128));
    // toHtml() escapes the angle brackets of plain text, so a family name that contains a tag
    // doesn't match here, while a real image does.
    QVERIFY(!doc->toHtml().contains(QLatin1String("<img")));
    QVERIFY(view->hasFocus());
}

// The disabled column is exact in both directions: a command left out of it must be on. In "Zoom,
// first row" PreviousFont is off and NextFont on, as nothing comes before row 0; "CharMap, last
// row" has it the other way round.
void TestTabs::enabledCommands_data()
{
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("disabled"); // every command of the window that is off
    // The five commands that act on a character. The rows for pages other than CharMap insert them
    // together, with a single space towards the neighbouring names because the test splits the
    // list at single spaces.
    const QString character = QStringLiteral("CopyCharacter LeftChar RightChar UpChar DownChar");
    // clang-format off
    QTest::newRow("Installed")             << FiveSelected << "all:3 tab:0" << character + QStringLiteral(" NextFont PreviousFont");
    QTest::newRow("Selected")              << FiveSelected << "tab:1"       << character + QStringLiteral(" NextFont PreviousFont");
    QTest::newRow("Zoom, middle row")      << FiveSelected << "all:3 tab:2" << QStringLiteral("IncFontSize DecFontSize ") + character;
    QTest::newRow("Zoom, first row")       << FiveSelected << "all:0 tab:2" << QStringLiteral("IncFontSize DecFontSize ") + character + QStringLiteral(" PreviousFont");
    QTest::newRow("CharMap, last row")     << FiveSelected << "all:last tab:3" << "IncFontSize DecFontSize NextFont";
    QTest::newRow("CharMap, one Selected") << QByteArray("Quill Sans\r\n") << "tab:1 tab:3" << "IncFontSize DecFontSize NextFont PreviousFont";
    // No current font: nothing to copy.
    QTest::newRow("CharMap, empty Selected") << QByteArray() << "tab:1 tab:3" << "IncFontSize DecFontSize PreviousFont CopyCharacter";
    QTest::newRow("Info")                  << FiveSelected << "all:3 tab:4" << QStringLiteral("ShowInfo IncFontSize DecFontSize ") + character + QStringLiteral(" NextFont PreviousFont");
    // clang-format on
}

void TestTabs::enabledCommands()
{
    QFETCH(QByteArray, selected);
    QFETCH(QString, steps);
    QFETCH(QString, disabled);
    World w(selected);
    for (const QString &step : steps.split(QLatin1Char(' ')))
        w.run(step);
    const QStringList expected = disabled.split(QLatin1Char(' '));
    // The form has an actions() of its own, used elsewhere for commands such as Bold, which hides
    // the one in QWidget. The qualified call reaches the list of actions added to the window.
    const QList<QAction *> actions = w.form->QWidget::actions();
    // A lower limit on the count, so that the loop can't pass just because the list is empty or
    // much too short.
    QVERIFY(actions.size() >= 25);
    for (QAction *action : actions) {
        if (action->objectName().startsWith(QLatin1String("Promo")))
            continue; // the promotional buttons take turns by themselves
        // The two sides must differ: an enabled action that isn't listed passes, and so does a
        // disabled one that is. Both other cases fail and print the action's name.
        QVERIFY2(action->isEnabled() != expected.contains(action->objectName()), qPrintable(action->objectName()));
    }
}

void TestTabs::infoIsReadableUnderADarkTheme()
{
    // The report's black and navy headings need the white page they were
    // written for, whatever the desktop's palette.
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    QApplication::setPalette(dark);
    {
        // The inner block destroys the window before the old palette returns, so the window lives
        // wholly under the dark one.
        World w(FiveSelected);
        w.run(QStringLiteral("all:7"));
        w.run(QStringLiteral("tab:4"));
        auto *view = child<QTextEdit>(*w.form, "RichEditInfo");
        const QImage page = view->viewport()->grab().toImage();
        // A pixel near the bottom right corner stands for the page colour, away from the report,
        // which starts at the top left.
        QCOMPARE(page.pixelColor(page.width() - 2, page.height() - 2), QColor(Qt::white));
        QCOMPARE(view->palette().color(QPalette::Text), QColor(Qt::black));
    }
    QApplication::setPalette(original);
}

void TestTabs::picturesAreSharpAtRatioTwo()
{
    // Each tool-button picture has a drawing for high-density screens, not
    // an enlargement of the small one.
    World w(FiveSelected);
    for (QToolButton *button : w.form->findChildren<QToolButton *>()) {
        // The name test also leaves out tool buttons that Qt makes itself, such as the extension
        // button of a tool bar.
        if (button->icon().isNull() || !button->objectName().startsWith(QLatin1String("ToolButton")))
            continue;
        // The size is in logical pixels, so 32 at ratio 2.0 asks for 64 device pixels. An icon
        // built from pixmaps returns a smaller picture rather than enlarge one, so a button with a
        // 32-pixel drawing alone would fail.
        const QPixmap sharp = button->icon().pixmap(QSize(32, 32), 2.0);
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        QCOMPARE(sharp.size(), QSize(64, 64));
    }
}

// A menu draws what follows the tab character of an action's text in its short-cut column. An
// action with two short cuts shows the first, and one with none must have no tab character at all.
void TestTabs::menuItemsShowShortCuts_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::newRow("Zoom") << "MI_ZoomAll" << "Zoom\tCtrl+Z";
    QTest::newRow("Character Map") << "MI_CharMapSel" << "Character Map\tCtrl+M";
    QTest::newRow("Info: the first of its two") << "MI_InfoAll" << "Info\tAlt+Return";
    QTest::newRow("Help") << "MI_Help" << "Help\tF1";
    QTest::newRow("About has none") << "MI_About" << "About";
}

void TestTabs::menuItemsShowShortCuts()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    World w(FiveSelected);
    QCOMPARE(w.form->findChild<QAction *>(item)->text(), text);
}

// Five fields and three keys give 15 rows, with the results worked out from the key. Ctrl+E ends
// on page 1 and Ctrl+Z on page 2 from any field, while Ctrl+U stays where it was and sets
// underline, value 4. So "EditSampleTextSel Ctrl+U" expects page 1 and style 4, and "Edit1 Ctrl+Z"
// page 2 and style 0.
void TestTabs::shortCutsActFromTextFields_data()
{
    QTest::addColumn<QString>("field"); // the text field's object name
    QTest::addColumn<int>("key");       // with Ctrl
    QTest::addColumn<int>("page");      // shown afterwards
    QTest::addColumn<int>("style");     // FontStyle afterwards
    const std::pair<const char *, int> keys[] = {{"Ctrl+U", Qt::Key_U}, {"Ctrl+E", Qt::Key_E}, {"Ctrl+Z", Qt::Key_Z}};
    for (const char *field : {"Edit1", "EditSampleTextAll", "EditSampleTextSel", "EditCharacters", "ComboLanguage"}) {
        // EditSampleTextSel is typed into on the Selected page, the other four fields while the
        // Installed page is shown.
        const int start = QByteArray(field) == "EditSampleTextSel" ? 1 : 0;
        for (const auto &[name, key] : keys) {
            QTest::addRow("%s %s", field, name) << QString::fromLatin1(field) << key
                                                << (key == Qt::Key_E ? 1 : key == Qt::Key_Z ? 2 : start)
                                                << (key == Qt::Key_U ? 4 : 0);
        }
    }
}

void TestTabs::shortCutsActFromTextFields()
{
    // The program's short cuts win over a text field's own editing keys
    // (undo, and the line keys of some desktops).
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, page);
    QFETCH(int, style);
    World w(FiveSelected);
    // The language is an editable combo box: the box has the focus and
    // hands the keys to its line edit.
    auto *box = w.form->findChild<QComboBox *>(field);
    QWidget *focus = box ? static_cast<QWidget *>(box) : w.form->findChild<QLineEdit *>(field);
    QLineEdit *edit = box ? box->lineEdit() : qobject_cast<QLineEdit *>(focus);
    // A name that fits neither kind of widget leaves focus null, and the cast keeps it null, so
    // the row stops here before a key is sent.
    QVERIFY(edit);
    // Edit1 is reached by typing in the list: Q goes to the list and just U to the field. The text
    // "qu" further down proves that the first letter was carried over.
    if (field == QLatin1String("Edit1")) {
        w.run(QStringLiteral("all:0"));
        QTest::keyClick(w.all(), Qt::Key_Q);
        QTest::keyClick(focus, Qt::Key_U);
    } else if (field == QLatin1String("EditCharacters") || box) {
        // Ctrl+Shift+F opens the character filter and puts the keyboard in its text field; the
        // language box needs one more step from there.
        QTest::keyClick(w.all(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        if (box)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier); // "&Language:"
        QTest::keyClicks(focus, QStringLiteral("qu"));
    } else {
        // The Sel suffix decides which page is opened, because Ctrl+T must lead to the sample text
        // field of the page shown.
        w.run(QStringLiteral("tab:%1").arg(field.endsWith(QLatin1String("Sel")) ? 1 : 0));
        QTest::keyClick(w.form.get(), Qt::Key_T, Qt::ControlModifier);
        QTest::keyClicks(focus, QStringLiteral("qu"));
    }
    // Checked before the short cut is pressed: without the focus in the field, the rest would say
    // nothing about short cuts used while typing.
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(edit->text(), QStringLiteral("qu"));
    QTest::keyClick(focus, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(w.pages()->currentIndex(), page);
    QCOMPARE(int(w.form->config().FontStyle()), style);
    // Unchanged text shows that the field didn't act on the key as well; an undo by Ctrl+Z, for
    // one, would have taken typed letters away.
    QCOMPARE(edit->text(), QStringLiteral("qu"));
}

void TestTabs::emptySelectedTabKeepsTheKeyboard_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("the Installed list") << "all:0";
    QTest::newRow("Zoom") << "tab:2";
    QTest::newRow("Info") << "tab:4";
}

void TestTabs::emptySelectedTabKeepsTheKeyboard()
{
    // With nothing to select, the page's text field must not catch the
    // keys meant for the window.
    QFETCH(QString, from);
    World w(QByteArray(), 18);
    w.run(from);
    w.run(QStringLiteral("ctrl+e"));
    QCOMPARE(w.pages()->currentIndex(), 1);
    // The focus must be on the empty list itself, not on the page's sample text field, which would
    // swallow the keys that follow.
    QWidget *focus = QApplication::focusWidget();
    QCOMPARE(focus, w.sel());
    // The size can reach 20 only if the key gets past the list to the window's font size command.
    QTest::keyClick(focus, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(int(w.form->config().FontSize()), 20);
    // Plain letters must not start a sample text either, and typed() has to stay empty.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
    QCOMPARE(w.form->sampleText().typed(), QString());
    QCOMPARE(w.pages()->currentIndex(), 1);
}

void TestTabs::hiddenTabDrawsNoCaption_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("command"); // the action that shows the page
    QTest::newRow("Selected by Ctrl+E (hidden by default)") << 1 << "ShowSelected";
    QTest::newRow("Zoom") << 2 << "ShowZoom";
}

void TestTabs::hiddenTabDrawsNoCaption()
{
    // A page shown while its tab is hidden: the strip looks the same
    // whatever that tab's caption, so none of it is drawn.
    QFETCH(int, page);
    QFETCH(QString, command);
    World w(FiveSelected);
    QTabWidget *pages = w.pages();
    pages->setTabVisible(page, false);
    // The command must show the page and leave its tab hidden. If it brought the tab back, the
    // change of caption below would alter the picture and fail the test.
    w.form->findChild<QAction *>(command)->trigger();
    QCOMPARE(pages->currentIndex(), page);
    QTabBar *strip = pages->tabBar();
    const QString caption = pages->tabText(page);
    const auto picture = [strip] { return strip->grab().toImage(); };
    const QImage shown = picture();
    // Eight wide letters change both the width and the pixels of a caption that is drawn, so even
    // a part of it would show as a difference.
    pages->setTabText(page, QStringLiteral("WWWWWWWW"));
    QCOMPARE(picture(), shown);

    // Shown again, the tab draws its caption (the picture tells them apart).
    pages->setTabVisible(page, true);
    // This half keeps the first one honest: if grab() missed captions altogether, the equality
    // above would prove nothing. This picture has the wide caption, the next one the tab's own.
    const QImage other = picture();
    pages->setTabText(page, caption);
    QVERIFY(picture() != other);
}

// The tip carries the short cut in brackets and the spoken name leaves it out; without a short cut
// the two are equal. A button on a hidden band can be tested too, because findChild doesn't look
// at visibility.
void TestTabs::toolTipsNameTheShortCut_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("name"); // what a screen reader says
    QTest::newRow("Bold") << "ToolButtonBold1" << "Bold (Ctrl+B)" << "Bold";
    QTest::newRow("Bold on another band") << "ToolButtonBold4" << "Bold (Ctrl+B)" << "Bold";
    QTest::newRow("Options: the first of its two") << "ToolButtonOptions2" << "Options (Alt+O)" << "Options";
    QTest::newRow("Next font") << "ToolButtonNextFont2" << "Next font (PgDown)" << "Next font";
    QTest::newRow("Help") << "ToolButtonHelp3" << "Help (F1)" << "Help";
    QTest::newRow("no short cut") << "ToolButtonCopyPath" << "Copy the file's path" << "Copy the file's path";
}

void TestTabs::toolTipsNameTheShortCut()
{
    QFETCH(QString, button);
    QFETCH(QString, tip);
    QFETCH(QString, name);
    World w(FiveSelected);
    auto *tool = w.form->findChild<QToolButton *>(button);
    QVERIFY(tool);
    QCOMPARE(tool->toolTip(), tip);
    QCOMPARE(tool->accessibleName(), name);
    // A change of the action (its pressed state) leaves the tip as it is.
    w.form->actions().Bold->trigger();
    // A tool button with a default action copies the tip from it again when the action changes,
    // which could lose the "(Ctrl+B)" part. Bold is triggered in each row, whichever button is
    // tested.
    QCOMPARE(tool->toolTip(), tip);
}

void TestTabs::tabFollowsTheEye_data()
{
    QTest::addColumn<bool>("filter"); // the character filter open
    QTest::addColumn<QString>("order"); // from the list, Tab by Tab, back to it
    QTest::newRow("Installed") << false
                               << "ListView1 qt_tabwidget_tabbar EditSampleTextAll CheckBoxDrawsSampleText ListView1";
    QTest::newRow("with the character filter")
        << true
        << "ListView1 qt_tabwidget_tabbar EditSampleTextAll CheckBoxDrawsSampleText EditCharacters ComboLanguage "
           "CheckMonospaced ButtonCharactersClose ListView1";
}

void TestTabs::tabFollowsTheEye()
{
    // From the top of the page down, and left to right in each strip.
    QFETCH(bool, filter);
    QFETCH(QString, order);
    World w(FiveSelected);
    w.run(QStringLiteral("all:2"));
    if (filter) {
        QTest::keyClick(w.all(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        // Typed into, the strip stays open as the focus leaves it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
        // Puts both rows at the same starting point, the list that the order column names first.
        w.all()->setFocus(Qt::OtherFocusReason);
    }
    QCOMPARE(QApplication::focusWidget(), w.all());
    QStringList seen{QApplication::focusWidget()->objectName()};
    // One press for each gap between names: five names take four presses, nine take eight. The
    // first name is noted before any press, and coming back to it shows that the chain closes.
    const qsizetype stops = order.count(QLatin1Char(' '));
    for (qsizetype i = 0; i < stops; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), order);
}

// Ctrl+Tab and Ctrl+Shift+Tab go round at the ends, while the wheel and the arrows stop there.
// With 1 and 3 hidden, four notches down from page 0 give 2, 4, 5 and again 5; with 1 hidden, the
// last three of six Ctrl+Tabs give 5, 0, 2. The pages column needs one entry for each key.
void TestTabs::tabKeysAndWheelPassHiddenTabs_data()
{
    QTest::addColumn<QString>("hidden"); // pages whose tabs are hidden
    QTest::addColumn<QString>("keys");   // "tab" Ctrl+Tab, "back" Ctrl+Shift+Tab, "down"/"up" the wheel over
                                         // the strip, "right"/"left" the arrows on it
    QTest::addColumn<QString>("pages");  // the page shown after each
    QTest::newRow("Ctrl+Tab, Selected hidden (the default)") << "1" << "tab tab tab tab tab tab" << "2 3 4 5 0 2";
    QTest::newRow("Ctrl+Shift+Tab") << "1" << "back back back" << "5 4 3";
    QTest::newRow("Ctrl+Shift+Tab round to Installed") << "1 2 3 4" << "back back" << "5 0";
    QTest::newRow("Ctrl+Tab with the tab strip's menu") << "1 3" << "tab tab tab" << "2 4 5";
    QTest::newRow("every tab but Installed hidden") << "1 2 3 4 5" << "tab back" << "0 0";
    QTest::newRow("the wheel") << "1 3" << "down down down down up up up" << "2 4 5 5 4 2 0";
    QTest::newRow("the strip's arrows") << "1 3" << "right right left left left" << "2 4 2 0 0";
}

void TestTabs::tabKeysAndWheelPassHiddenTabs()
{
    // Only the tab commands (Ctrl+E, Ctrl+Z...) show a page whose tab is
    // hidden; the keys that go from tab to tab, and the wheel, go by the
    // tabs the strip shows.
    QFETCH(QString, hidden);
    QFETCH(QString, keys);
    QFETCH(QString, pages);
    World w(FiveSelected);
    QTabWidget *tabs = w.pages();
    // The loop starts at 1 because Installed stays visible in each row. The other tabs are set
    // both ways, so the result depends on the row and not on which are hidden by default.
    for (int page = 1; page < tabs->count(); ++page)
        tabs->setTabVisible(page, !hidden.split(QLatin1Char(' ')).contains(QString::number(page)));
    w.run(QStringLiteral("all:2"));
    QStringList shown;
    for (const QString &key : keys.split(QLatin1Char(' '))) {
        if (key == QLatin1String("tab") || key == QLatin1String("back")) {
            // Qt reports Shift+Tab as Key_Backtab, so the way back sends that key and keeps Shift
            // among the modifiers.
            QTest::keyClick(QApplication::focusWidget(), key == QLatin1String("tab") ? Qt::Key_Tab : Qt::Key_Backtab,
                            key == QLatin1String("tab") ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        } else if (key == QLatin1String("right") || key == QLatin1String("left")) {
            QTest::keyClick(tabs->tabBar(), key == QLatin1String("right") ? Qt::Key_Right : Qt::Key_Left);
        } else {
            QTabBar *strip = tabs->tabBar();
            // Worked out anew for each notch, as the current tab moves along the strip.
            const QPoint at = strip->tabRect(strip->currentIndex()).center();
            // The angle is in eighths of a degree, so 120 is one notch of 15 degrees. A positive
            // value turns the wheel up, towards the earlier tabs.
            QWheelEvent wheel(at, strip->mapToGlobal(at), QPoint(), QPoint(0, key == QLatin1String("up") ? 120 : -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(strip, &wheel);
        }
        shown << QString::number(tabs->currentIndex());
    }
    QCOMPARE(shown.join(QLatin1Char(' ')), pages);
    // Never the Selected list's page: the current font stays the Installed list's.
    QVERIFY(w.form->cursor().CurrentFromAll());
    // Row 2 was chosen by "all:2" before the first key, and moving between pages must not change
    // it.
    QCOMPARE(w.form->cursor().AllIndex(), 2);
}

QTEST_MAIN(TestTabs)
#include "tst_tabs.moc"
