// The current font, the list commands and the tab commands of the main
// window, driven as a user would, over the fixture fonts.
#include "ui/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "platform/DataFolder.h"
#include "ui/UserPrompts.h"

#include "TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolBar>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

using namespace quillmere;

namespace {

class SilentPrompts final : public UserPrompts
{
public:
    void fileError(QWidget *, const QString &, const QString &) override {}
    bool confirmReplace(QWidget *, const QString &) override { return false; }
    bool retrySave(QWidget *, const QString &, const QString &) override { return false; }
};

const QByteArray FiveSelected = "Quill Sans\r\nAlpha Serif\r\nbeta Mono\r\nZeta Display Light\r\nQuill Symbols\r\n";

struct World
{
    explicit World(const QByteArray &selected, int fontSize = 18)
    {
        ensureDataFolder(env.dataFolder());
        QFile file(env.dataFolder() + QStringLiteral("Selected.cfg"));
        if (file.open(QIODevice::WriteOnly))
            file.write(selected);
        file.close();
        form = std::make_unique<TFormDrumo>(
            FormEnvironment{env.dataFolder(), QStringLiteral("/opt/q/"), test::TestEnv::fixtureConfig(), &prompts, {}});
        form->FormCreate();
        form->config().setFontSize(std::uint16_t(fontSize));
        form->showAtStart();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
    }
    ~World()
    {
        form->requestClose();
        QTRY_VERIFY(form->isClosed());
    }
    template<typename T>
    T *child(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    QString panel(const char *name) const { return child<QLabel>(name)->text(); }
    QTableView *all() const { return child<QTableView>("ListView1"); }
    QTableView *sel() const { return child<QTableView>("ListViewSel1"); }
    QTabWidget *pages() const { return child<QTabWidget>("PageControl1"); }

    // One user step: "all:N" clicks row N of the Installed list ("all:last"
    // the last row), "sel:N" a row of the Selected list, "tab:N" shows page
    // N, "next"/"prev" the font steps, "esc", "ins" (Insert on the focused
    // list), "ctrl+e".
    void run(const QString &step)
    {
        const QStringList parts = step.split(QLatin1Char(':'));
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        if (parts[0] == QLatin1String("all") || parts[0] == QLatin1String("sel")) {
            QTableView *view = parts[0] == QLatin1String("all") ? all() : sel();
            const int row = parts[1] == QLatin1String("last") ? view->model()->rowCount() - 1 : parts[1].toInt();
            view->setFocus();
            view->setCurrentIndex(view->model()->index(row, 0));
        } else if (parts[0] == QLatin1String("tab")) {
            pages()->setCurrentIndex(parts[1].toInt());
        } else if (step == QLatin1String("next")) {
            form->actions().NextFont->trigger();
        } else if (step == QLatin1String("prev")) {
            form->actions().PreviousFont->trigger();
        } else if (step == QLatin1String("esc")) {
            QTest::keyClick(focus, Qt::Key_Escape);
        } else if (step == QLatin1String("ins")) {
            QTest::keyClick(focus, Qt::Key_Insert);
        } else if (step == QLatin1String("ctrl+e")) {
            QTest::keyClick(focus, Qt::Key_E, Qt::ControlModifier);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    test::TestEnv env;
    SilentPrompts prompts;
    std::unique_ptr<TFormDrumo> form;
};

QString nameAt(const FamilyCatalogue &catalogue, const QString &row)
{
    const int i = row == QLatin1String("last") ? catalogue.count() - 1 : row.toInt();
    return QString::fromStdString(catalogue.name(i));
}

} // namespace

class TestLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commands_data();
    void commands();
    void fontReSize_data();
    void fontReSize();
    void keypadAndFurtherShortCuts();
    void escInADialogStaysThere();
    void tabStripMenuTogglesFlags_data();
    void tabStripMenuTogglesFlags();
    void namesAreShownAsPlainText();
    void oneBandPerTab_data();
    void oneBandPerTab();
    void rightClickMenus_data();
    void rightClickMenus();
    void infoTab_data();
    void infoTab();
};

void TestLists::commands_data()
{
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("allRow"); // expected AllIndex ("last" for the catalogue's end)
    QTest::addColumn<int>("selIndex");
    QTest::addColumn<bool>("fromAll");
    QTest::addColumn<QString>("current"); // "all:N", "sel:NAME" or a literal name
    QTest::addColumn<QString>("selStatus"); // panel 0 | panel 2 of StatusBarSel
    QTest::addColumn<QString>("steps_enabled"); // PreviousFont/NextFont as "pn", "-n", "p-", "--"
    QTest::addColumn<QByteArray>("savedList");

    const QByteArray five = FiveSelected;
    // clang-format off
    QTest::newRow("click row 3")            << five << "all:3"               << 0 << "3"    << 0 << true  << "all:3"                   << "Selected 5|"                     << "--" << five;
    QTest::newRow("Selected row, Zoom, next")<< five << "tab:1 sel:1 tab:2 next" << 2 << "0" << 2 << false << "beta Mono"               << "Selected 5| Alpha Serif"         << "pn" << five;
    QTest::newRow("next at catalogue end")  << five << "all:last tab:2 next" << 2 << "last" << 0 << true  << "all:last"                << "Selected 5|"                     << "p-" << five;
    QTest::newRow("prev at first row")      << five << "all:0 tab:3 prev"    << 3 << "0"    << 0 << true  << "all:0"                   << "Selected 5|"                     << "-n" << five;
    QTest::newRow("one Selected entry")     << QByteArray("Quill Sans\r\n") << "tab:1 tab:2" << 2 << "0" << 0 << false << "Quill Sans" << "Selected 1| Quill Sans"          << "--" << QByteArray("Quill Sans\r\n");
    QTest::newRow("empty Selected list")    << QByteArray() << "all:2 tab:1 tab:2 next" << 2 << "2" << 0 << false << "all:2"           << "Selected 0| No selected fonts"   << "-n" << QByteArray();
    QTest::newRow("Esc on Zoom")            << five << "all:4 tab:2 esc"     << 0 << "4"    << 0 << true  << "all:4"                   << "Selected 5|"                     << "--" << five;
    QTest::newRow("Esc after Selected")     << five << "all:4 tab:1 sel:2 esc" << 0 << "4"  << 2 << true  << "all:4"                   << "Selected 5| beta Mono"           << "--" << five;
    QTest::newRow("add once, twice")        << five << "all:3 ins ins"       << 0 << "3"    << 0 << true  << "all:3"                   << "Selected 6|"                     << "--" << five + "Collection One\r\n";
    QTest::newRow("add what is there")      << five << "all:7 ins"           << 0 << "7"    << 0 << true  << "all:7"                   << "Selected 5|"                     << "--" << five;
    QTest::newRow("add after case change")  << QByteArray("quill sans\r\n") << "all:7 ins" << 0 << "7" << 0 << true << "all:7"        << "Selected 2|"                     << "--" << QByteArray("quill sans\r\nQuill Sans\r\n");
    QTest::newRow("deselect in the middle") << five << "tab:1 sel:2 ins"     << 1 << "0"    << 2 << false << "Zeta Display Light"      << "Selected 4| Zeta Display Light"  << "--" << QByteArray("Quill Sans\r\nAlpha Serif\r\nZeta Display Light\r\nQuill Symbols\r\n");
    QTest::newRow("deselect the last")      << five << "tab:1 sel:4 ins"     << 1 << "0"    << 3 << false << "Zeta Display Light"      << "Selected 4| Zeta Display Light"  << "--" << QByteArray("Quill Sans\r\nAlpha Serif\r\nbeta Mono\r\nZeta Display Light\r\n");
    QTest::newRow("deselect the only one")  << QByteArray("Quill Sans\r\n") << "tab:1 ins ins" << 1 << "0" << 0 << false << ""        << "Selected 0| No selected fonts"   << "--" << QByteArray();
    QTest::newRow("Ctrl+E on a hidden tab") << five << "ctrl+e"              << 1 << "0"    << 0 << false << "Quill Sans"              << "Selected 5| Quill Sans"          << "--" << five;
    QTest::newRow("Insert on Zoom does nothing") << five << "all:6 tab:2 ins" << 2 << "6"   << 0 << true  << "all:6"                   << "Selected 5|"                     << "pn" << five;
    // clang-format on
}

void TestLists::commands()
{
    QFETCH(QByteArray, selected);
    QFETCH(QString, steps);
    QFETCH(int, page);
    QFETCH(QString, allRow);
    QFETCH(int, selIndex);
    QFETCH(bool, fromAll);
    QFETCH(QString, current);
    QFETCH(QString, selStatus);
    QFETCH(QString, steps_enabled);
    QFETCH(QByteArray, savedList);

    {
        World w(selected);
        const FamilyCatalogue &catalogue = w.form->installedFamilies();
        QCOMPARE(catalogue.count(), 10);
        for (const QString &step : steps.split(QLatin1Char(' ')))
            w.run(step);

        QCOMPARE(w.pages()->currentIndex(), page);
        QCOMPARE(QString::fromStdString(catalogue.name(w.form->AllIndex)), nameAt(catalogue, allRow));
        QCOMPARE(w.form->SelIndex, selIndex);
        QCOMPARE(w.form->CurrentFromAll, fromAll);
        const QString expectedName =
            current.startsWith(QLatin1String("all:")) ? nameAt(catalogue, current.mid(4)) : current;
        QCOMPARE(QString::fromStdString(w.form->CurrentFontName), expectedName);
        QCOMPARE(w.panel("StatusBarSelPanel0") + QLatin1Char('|') + w.panel("StatusBarSelPanel2"), selStatus);
        if (page == 0)
            QCOMPARE(w.panel("StatusBarAllPanel2"), QLatin1Char(' ') + expectedName);
        if (page >= 2 && page <= 3) {
            const QString enabled = QString(w.form->actions().PreviousFont->isEnabled() ? QLatin1Char('p') : QLatin1Char('-'))
                                    + (w.form->actions().NextFont->isEnabled() ? QLatin1Char('n') : QLatin1Char('-'));
            QCOMPARE(enabled, steps_enabled);
        }
        if (page == 1 && w.form->selectedFonts().count() > 0)
            QCOMPARE(w.sel()->currentIndex().row(), w.form->SelIndex);
        QCOMPARE(w.sel()->model()->rowCount(), w.form->selectedFonts().count());
        // Closing writes the list.
        w.form->requestClose();
        QTRY_VERIFY(w.form->isClosed());
        QFile file(w.env.dataFolder() + QStringLiteral("Selected.cfg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), savedList);
    }
}

void TestLists::fontReSize_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("changes");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("decEnabled");
    QTest::newRow("18 up") << 18 << QList<int>{+2} << 20 << true;
    QTest::newRow("12 down to 10") << 12 << QList<int>{-2} << 10 << false;
    QTest::newRow("stays at 10") << 12 << QList<int>{-2, -2} << 10 << false;
    QTest::newRow("10 up again") << 12 << QList<int>{-2, -2, +2} << 12 << true;
    QTest::newRow("5 from the file, up") << 5 << QList<int>{+2} << 10 << false;
    QTest::newRow("wraps as 16 bits") << 65535 << QList<int>{+2} << 10 << false;
}

void TestLists::fontReSize()
{
    QFETCH(int, start);
    QFETCH(QList<int>, changes);
    QFETCH(int, size);
    QFETCH(bool, decEnabled);
    World w(FiveSelected, start);
    w.run(QStringLiteral("all:6"));
    for (int change : changes)
        w.form->FontReSize(change);
    QCOMPARE(int(w.form->config().FontSize()), size);
    QCOMPARE(w.child<QToolButton>("ToolButtonDecSize1")->isEnabled(), decEnabled);
    QVERIFY(w.form->actions().DecFontSize->isEnabled());
    QCOMPARE(w.panel("StatusBarAllPanel1"), QStringLiteral("Size %1").arg(size));
    QCOMPARE(w.panel("StatusBarSelPanel1"), QStringLiteral("Size %1").arg(size));
    QCOMPARE(w.all()->font().pointSize(), size + 3);
    QCOMPARE(w.sel()->font().pointSize(), size + 3);
    QCOMPARE(w.all()->currentIndex().row(), 6);
    QCOMPARE(w.form->AllIndex, 6);
}

void TestLists::keypadAndFurtherShortCuts()
{
    World w(FiveSelected);
    w.all()->setFocus();
    QTest::keyClick(w.all(), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(int(w.form->config().FontSize()), 20);
    QTest::keyClick(w.all(), Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
    QCOMPARE(int(w.form->config().FontSize()), 18);
    QTest::keyClick(w.all(), Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(int(w.form->config().FontSize()), 20);
    // Keypad keys do nothing where the size commands are off.
    w.run(QStringLiteral("tab:2"));
    QTest::keyClick(w.form.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(int(w.form->config().FontSize()), 20);
}

void TestLists::escInADialogStaysThere()
{
    World w(FiveSelected);
    w.run(QStringLiteral("tab:2"));
    QDialog dialog(w.form.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(w.pages()->currentIndex(), 2);
}

void TestLists::tabStripMenuTogglesFlags_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("after");
    QTest::newRow("visible is hidden") << 1 << 0;
    QTest::newRow("hidden is shown") << 0 << 1;
    QTest::newRow("other values hide") << 7 << 0;
}

void TestLists::tabStripMenuTogglesFlags()
{
    QFETCH(int, flag);
    QFETCH(int, after);
    World w(FiveSelected);
    w.form->config().setTabVisible(2, false);
    if (flag == 7) {
        // Only a file can hold other values; the setters store 0 or 1.
        auto *raw = const_cast<std::byte *>(w.form->config().bytes().data());
        raw[1085] = std::byte{7};
    } else {
        w.form->config().setTabVisible(2, flag != 0);
    }
    w.form->findChild<QAction *>(QStringLiteral("MI_Zoom"))->trigger();
    QCOMPARE(int(w.form->config().TabZoomVisible()), after);
    QCOMPARE(w.pages()->isTabVisible(2), after != 0);
}

void TestLists::namesAreShownAsPlainText()
{
    World w(FiveSelected);
    const int row = w.form->installedFamilies().indexOf("<img src=\"/nonexistent.png\">");
    QVERIFY(row >= 0);
    w.run(QStringLiteral("all:%1").arg(row));
    auto *panel = w.child<QLabel>("StatusBarAllPanel2");
    QCOMPARE(panel->textFormat(), Qt::PlainText);
    QCOMPARE(panel->text(), QStringLiteral(" <img src=\"/nonexistent.png\">"));
}

void TestLists::oneBandPerTab_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("band"); // the visible tool bar, 1..4
    QTest::newRow("Installed") << 0 << 1;
    QTest::newRow("Selected") << 1 << 1;
    QTest::newRow("Zoom") << 2 << 4;
    QTest::newRow("CharMap") << 3 << 2;
    QTest::newRow("Info") << 4 << 3;
}

void TestLists::oneBandPerTab()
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

void TestLists::rightClickMenus_data()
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

void TestLists::rightClickMenus()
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

void TestLists::infoTab_data()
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

void TestLists::infoTab()
{
    QFETCH(QByteArray, selected);
    QFETCH(QString, steps);
    QFETCH(QString, firstLine);
    QFETCH(QString, thirdLine);
    World w(selected);
    for (const QString &step : steps.split(QLatin1Char(' ')))
        w.run(step);
    auto *view = w.child<QTextEdit>("RichEditInfo");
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

QTEST_MAIN(TestLists)
#include "tst_lists.moc"
