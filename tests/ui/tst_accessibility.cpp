// What a screen reader finds in the window and its dialogs: every control a
// person can reach has a name, the views and panels say what they show, and
// the character map says which character is selected.
#include "ui/mainwindow/TFormDrumo.h"
#include "ui/windows/TOptionsForm.h"
#include "ui/windows/TSplashForm.h"

#include "FormFixture.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace quillmere::test {

namespace {

// What a person reaches with the keyboard or the screen reader's review.
bool reachable(QAccessibleInterface *node)
{
    // The roles listed count whether or not they take the focus, since a screen reader's review
    // also stops at text, pictures and groups. Any other role counts only when its state is
    // focusable.
    switch (node->role()) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::EditableText:
    case QAccessible::StaticText:
    case QAccessible::Graphic:
    case QAccessible::Grouping:
        return true;
    default:
        return node->state().focusable;
    }
}

// Labels a node for the failure message: its object name, or the class name when that is empty,
// then the role in hexadecimal as the QAccessible::Role values are usually written. An unnamed
// QPushButton gives "QPushButton(role 0x2b)"; a node without a QObject gives the role alone.
QString describe(QAccessibleInterface *node)
{
    const QObject *object = node->object();
    const QString name = object ? object->objectName() : QString();
    return QStringLiteral("%1(role 0x%2)")
        .arg(name.isEmpty() && object ? QString::fromLatin1(object->metaObject()->className()) : name)
        .arg(int(node->role()), 0, 16);
}

// One Walk is passed by reference through the whole recursion, so both members cover the entire
// tree of one window.
struct Walk
{
    QStringList nameless; // paths of reachable controls without a name
    QSet<QString> visited; // object names met
};

// Walks the visible accessible tree. The rows of the lists are the model's
// text: not entered.
void walk(QAccessibleInterface *node, const QString &path, Walk &result)
{
    // An invisible node ends the walk for its whole subtree. Pages behind the current tab are
    // therefore not judged, which is why the tests select each tab in turn and walk again.
    if (!node || !node->isValid() || node->state().invisible)
        return;
    const QString here = path + QLatin1Char('/') + describe(node);
    // Recorded before the name is judged, so a control that lacks a name still counts as met.
    // Objects without an object name all share the empty string.
    if (node->object())
        result.visited.insert(node->object()->objectName());
    // A name made only of blanks counts as missing, because a screen reader would have nothing to
    // say.
    if (reachable(node) && node->text(QAccessible::Name).trimmed().isEmpty())
        result.nameless << here;
    // The check comes after the list itself was judged: the list needs a name, its rows do not.
    const QAccessible::Role role = node->role();
    if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), here, result);
}

// Starts from a fresh Walk and an empty path, so nothing carries over from one page to the next
// and each reported path begins with "/" and the window.
Walk walkWindow(QWidget *window)
{
    Walk result;
    walk(QAccessible::queryAccessibleInterface(window), QString(), result);
    return result;
}

// A widget without an interface yields a marker text instead of a null pointer, so the caller's
// comparison fails and shows the reason.
QString accessible(QWidget *widget, QAccessible::Text text)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
    return node ? node->text(text) : QStringLiteral("<no interface>");
}

} // namespace

// Qt Test runs the private slots in order, calling a test once for each row of the slot with the
// same name plus "_data". Each test builds its own World, so no selection or page is left over for
// the next.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlOfTheWindowIsNamed();
    void everyControlOfTheDialogsIsNamed();
    void names_data();
    void names();
    void characterMapSaysTheSelection_data();
    void characterMapSaysTheSelection();
    void statusPanelsSayWhatTheyShow_data();
    void statusPanelsSayWhatTheyShow();
};

void TestAccessibility::everyControlOfTheWindowIsNamed()
{
    World w(FiveSelected);
    QTabWidget *pages = w.pages();
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        if (page == 0)
            w.form->actions().SearchDialog->trigger(); // the search box floats over the list
        // The walk skips what is invisible, so walking before the page is shown would find no
        // nameless control and prove nothing.
        QTRY_VERIFY(pages->currentWidget()->isVisible());
        const Walk walked = walkWindow(w.form.get());
        QVERIFY2(walked.nameless.isEmpty(),
                 qPrintable(QStringLiteral("page %1:\n").arg(page) + walked.nameless.join(u'\n')));
        // The walk reaches the controls it is meant to judge.
        const char *reached[] = {"ListView1", "ListViewSel1", "RichEditScal", "PaintBox1", "RichEditInfo", "RepertoireView"};
        // The array is indexed by tab number, so it needs one entry per tab in tab order: on page
        // 3 the walk must have met "PaintBox1". Without this check an empty walk would pass.
        QVERIFY2(walked.visited.contains(QString::fromLatin1(reached[page])), reached[page]);
        if (page == 0) {
            for (const char *name : {"Edit1", "StatusBarAllPanel2", "ToolButtonOptions1"})
                QVERIFY2(walked.visited.contains(QString::fromLatin1(name)), name);
        }
    }
}

void TestAccessibility::everyControlOfTheDialogsIsNamed()
{
    World w(FiveSelected);
    // Declared after w because locals are destroyed in reverse order: the dialog goes first, while
    // the window and the config it was given still exist.
    TOptionsForm options(w.form->config(), QString(), w.form.get());
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    auto *tabs = child<QTabWidget>(options, "TabPage");
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        const Walk walked = walkWindow(&options);
        QVERIFY2(walked.nameless.isEmpty(),
                 qPrintable(tabs->tabText(page) + QStringLiteral(":\n") + walked.nameless.join(u'\n')));
    }
    options.reject();

    // Looked up before the action is triggered, so the test relies on the About form existing by
    // then.
    auto *about = child<TSplashForm>(*w.form, "TSplashForm");
    w.form->actions().About->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    const Walk walked = walkWindow(about);
    QVERIFY2(walked.nameless.isEmpty(), qPrintable(walked.nameless.join(u'\n')));
    QVERIFY(walked.visited.contains(QStringLiteral("Image1")));
    QCOMPARE(accessible(child<QWidget>(*about, "Image1"), QAccessible::Name), QStringLiteral("About Quillmere"));
}

void TestAccessibility::names_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<bool>("inOptions");
    QTest::addColumn<QString>("name");

    QTest::newRow("installed list") << QStringLiteral("ListView1") << false << QStringLiteral("Installed fonts");
    QTest::newRow("selected list") << QStringLiteral("ListViewSel1") << false << QStringLiteral("Selected fonts");
    QTest::newRow("tool button by its hint")
        << QStringLiteral("ToolButtonNextFont2") << false << QStringLiteral("Next font");
    QTest::newRow("numeration button") << QStringLiteral("ToolButtonNumber") << false << QStringLiteral("Numeration");
    QTest::newRow("zoom view") << QStringLiteral("RichEditScal") << false << QStringLiteral("Zoom");
    QTest::newRow("character map") << QStringLiteral("PaintBox1") << false << QStringLiteral("Character map");
    QTest::newRow("info view") << QStringLiteral("RichEditInfo") << false << QStringLiteral("Font information");
    QTest::newRow("search edit") << QStringLiteral("Edit1") << false << QStringLiteral("Search installed fonts");
    // The page and the view on it have different names, "Character map page" and "Character map",
    // so a listener can tell them apart.
    QTest::newRow("tab page") << QStringLiteral("TabSheetCharMap") << false << QStringLiteral("Character map page");
    QTest::newRow("swap button") << QStringLiteral("ButtonSwap") << true << QStringLiteral("Swap colors");
    QTest::newRow("colour shape") << QStringLiteral("ShapeBkgColor") << true << QStringLiteral("Background color");
    QTest::newRow("alignment picture") << QStringLiteral("Image5") << true << QStringLiteral("Center alignment");
}

void TestAccessibility::names()
{
    QFETCH(QString, objectName);
    QFETCH(bool, inOptions);
    QFETCH(QString, name);

    World w(FiveSelected);
    // Built for each row but not shown: reading one widget's name here does not depend on
    // visibility, unlike the walk.
    TOptionsForm options(w.form->config(), QString(), w.form.get());
    // The cast gives both branches of the conditional the common type QWidget, as the two forms
    // are different classes.
    QWidget *widget = (inOptions ? static_cast<QWidget &>(options) : *w.form).findChild<QWidget *>(objectName);
    QVERIFY2(widget, qPrintable(objectName));
    QCOMPARE(accessible(widget, QAccessible::Name), name);
}

void TestAccessibility::characterMapSaysTheSelection_data()
{
    QTest::addColumn<int>("currentChar");
    QTest::addColumn<QStringList>("arrows");
    QTest::addColumn<QString>("description");

    QTest::newRow("none") << -1 << QStringList() << QStringLiteral("No character selected; an arrow key selects one");
    QTest::newRow("letter") << 65 << QStringList() << QStringLiteral("Selected: A, Alt+0065");
    QTest::newRow("first arrow selects the space")
        << -1 << QStringList{QStringLiteral("right")} << QStringLiteral("Selected: space, Alt+0032");
    // The expected step down is one row of 16 characters: 65 + 16 = 81, which is Q.
    QTest::newRow("moved a row down") << 65 << QStringList{QStringLiteral("down")} << QStringLiteral("Selected: Q, Alt+0081");
    QTest::newRow("moved left") << 65 << QStringList{QStringLiteral("left")} << QStringLiteral("Selected: @, Alt+0064");
    // The code spoken is the map's own, 128, not the Unicode value U+20AC that the same character
    // has.
    QTest::newRow("Windows-1252 character") << 128 << QStringList() << QStringLiteral("Selected: €, Alt+0128");
}

void TestAccessibility::characterMapSaysTheSelection()
{
    QFETCH(int, currentChar);
    QFETCH(QStringList, arrows);
    QFETCH(QString, description);

    World w(FiveSelected);
    // Set before the map is opened, so the arrows start from this character; -1 stands for no
    // selection.
    w.form->config().setCurrentChar(std::int16_t(currentChar));
    w.form->actions().ShowCharMap->trigger();
    QCOMPARE(w.pages()->currentIndex(), 3);
    const ActionList1 &a = w.form->actions();
    // Any word other than "right" and "left" triggers the down action, so a row with a new
    // direction needs its own branch here.
    for (const QString &arrow : arrows)
        (arrow == QLatin1String("right") ? a.RightChar : arrow == QLatin1String("left") ? a.LeftChar : a.DownChar)
            ->trigger();
    // Read once after the last arrow; the selections passed on the way are not compared.
    QCOMPARE(accessible(child<QWidget>(*w.form, "PaintBox1"), QAccessible::Description), description);
}

void TestAccessibility::statusPanelsSayWhatTheyShow_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("steps");     // separated by " | "; "action:Name" triggers an action
    QTest::addColumn<QString>("describes"); // what the panel shows
    QTest::addColumn<bool>("changes");      // the steps after the first change its text

    // clang-format off
    QTest::newRow("current font")         << "StatusBarAllPanel2"     << "all:1 | all:2"              << "Current font"             << true;
    // With a single step the first text is also the last, so "changes" has to be false.
    QTest::newRow("number of fonts")      << "StatusBarAllPanel0"     << "all:1"                      << "Number of fonts"          << false;
    QTest::newRow("sample size")          << "StatusBarAllPanel1"     << "all:1 | action:IncFontSize" << "Sample size"              << true;
    QTest::newRow("selected count")       << "StatusBarSelPanel0"     << "tab:1 | ins"                << "Number of selected fonts" << true;
    QTest::newRow("zoom's font")          << "StatusBarZoomPanel1"    << "tab:2 | next"               << "Current font"             << true;
    QTest::newRow("zoom's source list")   << "StatusBarZoomPanel0"    << "sel:0 | tab:2"              << "Source list"              << false;
    QTest::newRow("character map's font") << "StatusBarCharMapPanel2" << "tab:3 | action:NextFont"    << "Current font"             << true;
    // clang-format on
}

void TestAccessibility::statusPanelsSayWhatTheyShow()
{
    // A screen reader reads what the panel shows, as it changes, and what
    // the panel is for.
    QFETCH(QString, panel);
    QFETCH(QString, steps);
    QFETCH(QString, describes);
    QFETCH(bool, changes);

    World w(FiveSelected);
    auto *label = w.form->findChild<QLabel *>(panel);
    QVERIFY2(label, qPrintable(panel));
    const QStringList list = steps.split(QStringLiteral(" | "));
    QString first;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The part after the first colon must be the object name of a QAction under the form:
        // "action:NextFont" triggers NextFont. Other steps go to World::run.
        if (list[i].startsWith(QLatin1String("action:")))
            w.form->findChild<QAction *>(list[i].section(u':', 1))->trigger();
        else
            w.run(list[i]);
        // The text after the first step is the baseline. It must not be blank, or a panel showing
        // nothing would match an empty accessible name.
        if (i == 0) {
            first = label->text();
            QVERIFY(!first.trimmed().isEmpty());
            QCOMPARE(accessible(label, QAccessible::Name), first);
        }
    }
    // Works in both directions: a text that changes fails a row with false, just as an unchanged
    // one fails a row with true. Only the first and last texts are compared.
    QCOMPARE(label->text() != first, changes);
    // Asked again after the last step, so a name that stayed at the first text would be caught.
    // The description is the fixed part, saying what the panel is for.
    QCOMPARE(accessible(label, QAccessible::Name), label->text());
    QCOMPARE(accessible(label, QAccessible::Description), describes);
}

} // namespace quillmere::test

// Creates the application object that widgets need, then runs the slots. The class is declared in
// a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(quillmere::test::TestAccessibility)
#include "tst_accessibility.moc"
