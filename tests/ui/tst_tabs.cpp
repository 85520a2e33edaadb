// Tool bars, right-click menus and the Info tab of each page.
#include "ui/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "ui/SampleTextStore.h"

#include "FormFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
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

using namespace quillmere;
using namespace quillmere::test;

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
};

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
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("ToolBar%1").arg(i);
        QCOMPARE(w.form->findChild<QToolBar *>(name)->isVisible(), i == band);
    }
    // The Help button is on every band.
    const QString help = QStringLiteral("ToolButtonHelp%1").arg(band);
    QVERIFY(w.form->findChild<QToolButton *>(help)->isVisible());
}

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
    auto *receiver = qobject_cast<QAbstractScrollArea *>(widget) ? qobject_cast<QAbstractScrollArea *>(widget)->viewport()
                                                                 : widget;
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
    QApplication::sendEvent(receiver, &event);
    QWidget *popup = QApplication::activePopupWidget();
    QCOMPARE(popup ? popup->objectName() : QString(), menu);
    if (popup)
        popup->close();
}

void TestTabs::infoTab_data()
{
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("thirdLine");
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
    const QTextBlock third = doc->firstBlock().next().next();
    QCOMPARE(third.isValid() ? third.text() : QString(), thirdLine);
    // The heading is bold navy; the text holds no image or other object.
    QTextCursor probe(doc->firstBlock());
    probe.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(probe.charFormat().foreground().color(), QColor(0, 0, 128));
    QVERIFY(!doc->toHtml().contains(QLatin1String("<img")));
    QVERIFY(view->hasFocus());
}

void TestTabs::enabledCommands_data()
{
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("disabled"); // every command of the window that is off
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
    const QList<QAction *> actions = w.form->QWidget::actions();
    QVERIFY(actions.size() >= 25);
    for (QAction *action : actions) {
        if (action->objectName().startsWith(QLatin1String("Promo")))
            continue; // the promotional buttons take turns by themselves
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
        World w(FiveSelected);
        w.run(QStringLiteral("all:7"));
        w.run(QStringLiteral("tab:4"));
        auto *view = child<QTextEdit>(*w.form, "RichEditInfo");
        const QImage page = view->viewport()->grab().toImage();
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
        if (button->icon().isNull() || !button->objectName().startsWith(QLatin1String("ToolButton")))
            continue;
        const QPixmap sharp = button->icon().pixmap(QSize(32, 32), 2.0);
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        QCOMPARE(sharp.size(), QSize(64, 64));
    }
}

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

void TestTabs::shortCutsActFromTextFields_data()
{
    QTest::addColumn<QString>("field"); // the text field's object name
    QTest::addColumn<int>("key");       // with Ctrl
    QTest::addColumn<int>("page");      // shown afterwards
    QTest::addColumn<int>("style");     // FontStyle afterwards
    const std::pair<const char *, int> keys[] = {{"Ctrl+U", Qt::Key_U}, {"Ctrl+E", Qt::Key_E}, {"Ctrl+Z", Qt::Key_Z}};
    for (const char *field : {"Edit1", "EditSampleTextAll", "EditSampleTextSel", "EditCharacters"}) {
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
    auto *edit = w.form->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    if (field == QLatin1String("Edit1")) {
        w.run(QStringLiteral("all:0"));
        QTest::keyClick(w.all(), Qt::Key_Q);
        QTest::keyClick(edit, Qt::Key_U);
    } else if (field == QLatin1String("EditCharacters")) {
        QTest::keyClick(w.all(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClicks(edit, QStringLiteral("qu"));
    } else {
        w.run(QStringLiteral("tab:%1").arg(field.endsWith(QLatin1String("Sel")) ? 1 : 0));
        QTest::keyClick(w.form.get(), Qt::Key_T, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("qu"));
    }
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), QStringLiteral("qu"));
    QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(w.pages()->currentIndex(), page);
    QCOMPARE(int(w.form->config().FontStyle()), style);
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
    QWidget *focus = QApplication::focusWidget();
    QCOMPARE(focus, w.sel());
    QTest::keyClick(focus, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(int(w.form->config().FontSize()), 20);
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
    w.form->findChild<QAction *>(command)->trigger();
    QCOMPARE(pages->currentIndex(), page);
    QTabBar *strip = pages->tabBar();
    const QString caption = pages->tabText(page);
    const auto picture = [strip] { return strip->grab().toImage(); };
    const QImage shown = picture();
    pages->setTabText(page, QStringLiteral("WWWWWWWW"));
    QCOMPARE(picture(), shown);

    // Shown again, the tab draws its caption (the picture tells them apart).
    pages->setTabVisible(page, true);
    const QImage other = picture();
    pages->setTabText(page, caption);
    QVERIFY(picture() != other);
}

QTEST_MAIN(TestTabs)
#include "tst_tabs.moc"
