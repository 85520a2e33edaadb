// The options dialog: what OK, Cancel, Esc and the close box leave in the
// settings record and in the dialog, the colour shapes, and what OK changes
// in the main window at once.
#include "OptionsDriver.h"

#include "ui/application/TrayController.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <QToolBar>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The sample cell of a list row, as painted.
QImage sampleCell(QTableView *view, int row)
{
    // visualRect() gives viewport coordinates, so the grab below must come from the viewport and
    // not from the view, whose headers and frame would shift it.
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    return view->viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
}

// The first and last columns of an image holding a pixel other than the
// corner's colour, or {-1, -1}.
std::pair<int, int> inkSpan(const QImage &image, int top = 0, int bottom = -1)
{
    // The corner is that of the whole image even when a band is searched, so it has to lie outside
    // the ink for the result to mean anything.
    const QRgb paper = image.pixel(0, 0);
    int first = -1, last = -1;
    // A negative bottom stands for the last row. With top and bottom equal, as in inkSpan(left, y,
    // y), a single pixel row is searched.
    for (int y = top; y <= (bottom < 0 ? image.height() - 1 : bottom); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != paper) {
                // The -1 start has to be replaced and not compared, since std::min would keep it.
                // std::max needs no such case, because each column is above -1.
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

} // namespace

// The tests that need the main window build a World and open the dialog through withOptions(). The
// colour, swap and picture tests make a bare TOptionsForm on a record of their own. No test leaves
// state to the next one.
class TestOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot once for each row of the function of the same name ending in _data, so
    // the two are kept together and their column names must match the QFETCH names.
    void closing_data();
    void closing();
    void showingTakesTheTabFlagsOfTheRecord();
    void noTrayIsSaidInPlainText();
    void colourShapes_data();
    void colourShapes();
    void swap_data();
    void swap();
    void exampleAndPictures();
    void okRedrawsTheListAtOnce();
    void okHidingTheTabShownMovesToAVisibleTab();
    void windowClosedWhileOpen_data();
    void windowClosedWhileOpen();
};

// Without a system tray the box stays one to choose (it applies in a session
// with one), and a visible line under it says what minimizing does now;
// whether there is a tray is asked at each showing.
void TestOptions::noTrayIsSaidInPlainText()
{
    World w(FiveSelected);
    bool area = false;
    // The lambda holds area by reference, so a later assignment changes what the next showing is
    // told without setting the probe again.
    w.form->tray().trayAvailable = [&area] { return area; };
    const auto shown = [&](bool expectNote) {
        withOptions(w, [&](TOptionsForm &form) {
            // isVisible() is true just when the ancestors are visible too. With another page in
            // front the note would count as hidden whatever the dialog had decided.
            child<QTabWidget>(form, "TabPage")->setCurrentWidget(child<QWidget>(form, "TabSheetMisc"));
            auto *note = child<QLabel>(form, "LabelNoTray");
            auto *box = child<QCheckBox>(form, "CheckBoxTray");
            QCOMPARE(note->isVisible(), expectNote);
            QVERIFY(box->isEnabled());
            if (expectNote) {
                // The expected words are asked of TrayController and not copied here, so a new
                // wording needs no change in this test.
                QCOMPARE(note->text(), TrayController::whyNotToTray(u"xcb", false));
                // The same reason is given to assistive tools through the box's description, and
                // it has to go again once a tray exists.
                QCOMPARE(box->accessibleDescription(), note->text());
                // Read with the box: it sits right under it.
                QVERIFY(note->geometry().top() >= box->geometry().bottom());
            } else {
                QVERIFY(box->accessibleDescription().isEmpty());
            }
            form.reject();
        });
    };
    // The order none, present, none checks both changes: the note has to disappear when a tray
    // comes up and to return when it goes.
    shown(true);
    area = true;
    shown(false);
    area = false;
    shown(true);
}

void TestOptions::closing_data()
{
    QTest::addColumn<bool>("odd");       // start from oddRecord(), else the defaults
    QTest::addColumn<QString>("changes"); // steps, see step()
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("record"); // the fields OK changed, as withFields() takes them
    QTest::addColumn<QString>("next");   // the displays at the next showing
    const QString all = QStringLiteral("text:112233 back:445566 left tray max headers sel zoom");
    // These are the fields after the steps in all: sel turns Tab1 on, zoom turns Tab2 off, max
    // clears MaximizeAtStart, and tray and headers set theirs. Left alignment is stored as 0.
    const QString allSet = QStringLiteral("TextColor=112233 BackColor=445566 TextAlign=0 MinimizeToTray=1 "
                                          "MaximizeAtStart=0 ColumnHeaders=1 Tab1=1 Tab2=0");
    // In the tabs and misc groups a letter is a set flag and a dash a clear one, in fixed places.
    // S-CI means pages 1, 3 and 4 are shown and page 2 is not; T-H means tray and headers on,
    // maximizing off.
    const QString allShown = QStringLiteral("text=112233 back=445566 align=L tabs=S-CI misc=T-H");
    // After the close box the colours, alignment and misc boxes come back as they were left, but
    // the tab flags are read from the record anew: S-CI returns to -ZCI.
    const QString allUnapplied = QStringLiteral("text=112233 back=445566 align=L tabs=-ZCI misc=T-H");
    // clang-format off
    QTest::newRow("nothing changed, OK")              << false << ""         << "ok"       << ""        << DefaultsShown;
    QTest::newRow("everything changed, OK")           << false << all        << "ok"       << allSet    << allShown;
    QTest::newRow("everything changed, Enter is OK")  << false << all        << "enter"    << allSet    << allShown;
    // Cancel and Esc undo the displays as well as leaving the record alone, which sets them apart
    // from the close box two rows down.
    QTest::newRow("everything changed, Cancel")       << false << all        << "cancel"   << ""        << DefaultsShown;
    QTest::newRow("everything changed, Esc")          << false << all        << "esc"      << ""        << DefaultsShown;
    QTest::newRow("close box: displays unapplied")    << false << all        << "closebox" << ""        << allUnapplied;
    QTest::newRow("colour dialogs cancelled, OK")     << false << "text:cancel back:cancel" << "ok" << "" << DefaultsShown;
    // Choosing the alignment already set, or flipping a box and flipping it back, must leave
    // nothing for OK to write.
    QTest::newRow("centre picture and box twice, OK") << false << "center tray tray" << "ok" << ""      << DefaultsShown;
    QTest::newRow("swap, OK")                         << false << "swap"     << "ok"       << "TextColor=ffffff BackColor=950c00"
                                                      << "text=ffffff back=950c00 align=C tabs=-ZCI misc=-M-";
    // The odd rows start from values the dialog has no exact display for. OK may write just what
    // the person changed; anything else has to survive byte for byte.
    QTest::newRow("odd values untouched, OK")         << true  << ""         << "ok"       << ""        << OddShown;
    QTest::newRow("odd: a button, then Cancel")       << true  << "left"     << "cancel"   << ""        << OddShown;
    // Centre is stored as 2. The colours keep their top bytes, ff and 7f, because no colour was
    // touched.
    QTest::newRow("odd: centre picture, OK")          << true  << "center"   << "ok"       << "TextAlign=2"
                                                      << "text=ff112233 back=7f445566 align=C tabs=-ZCI misc=TM-";
    // The alignment still shows as a dash after OK: clearing the tray box must not turn an unknown
    // alignment into one of the known ones.
    QTest::newRow("odd: tray cleared, OK")            << true  << "tray"     << "ok"       << "MinimizeToTray=0"
                                                      << "text=ff112233 back=7f445566 align=- tabs=-ZCI misc=-M-";
    // clang-format on
}

void TestOptions::closing()
{
    QFETCH(bool, odd);
    QFETCH(QString, changes);
    QFETCH(QString, how);
    QFETCH(QString, record);
    QFETCH(QString, next);
    World w(FiveSelected);
    if (odd)
        w.form->config() = oddRecord(); // as if read from the file
    // This is a copy, taken after the odd record is in place, so it is the true starting point for
    // both kinds of row.
    const TConfigRecord before = w.form->config();
    ColourAnswers colours;

    withOptions(w, [&](TOptionsForm &form) {
        QCOMPARE(child<QTabWidget>(form, "TabPage")->currentWidget()->objectName(), QStringLiteral("TabSheetTabs"));
        QCOMPARE(describe(form), odd ? OddShown : DefaultsShown);
        // Scripted answers replace the real colour dialog, which would otherwise wait for a person
        // and hang the test.
        form.setColourChooser(colours.chooser());
        // Skipping empty parts makes an empty changes string mean no steps; otherwise split()
        // would hand step() one empty word.
        for (const QString &s : changes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            step(form, colours, s);
        // The example has to follow the displays before anything is applied, so it is checked
        // ahead of closing.
        verifyExample(form);
        closeBy(form, how);
        QVERIFY(!form.isVisible());
        const bool accepted = how == QLatin1String("ok") || how == QLatin1String("enter");
        // The close box counts as Rejected although its displays stay, so the result alone does
        // not tell it from Cancel.
        QCOMPARE(form.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    });

    // The expectation is the starting record with just the listed fields replaced; an empty list
    // expects it unchanged.
    const TConfigRecord expected = withFields(before, record);
    const TConfigRecord &now = w.form->config();
    // The named fields are compared first because their failure message can be read; the bytes
    // then catch anything the names do not cover.
    QCOMPARE(fields(now), fields(expected));
    QCOMPARE(bytes(now), bytes(expected)); // and no other byte
    // The window shows what the record says, at once.
    for (int page = 1; page <= 4; ++page)
        QCOMPARE(w.pages()->isTabVisible(page), now.tabVisible(page) != 0);
    // isHidden() tells the header's own state. isVisible() would also be false for a list whose
    // tab is not in front.
    QCOMPARE(!w.all()->horizontalHeader()->isHidden(), now.ColumnHeaders() != 0);
    QCOMPARE(!w.sel()->horizontalHeader()->isHidden(), now.ColumnHeaders() != 0);

    // The second showing tells what the dialog itself remembered, as opposed to what the record
    // holds. Closing it again must leave the record as it is.
    withOptions(w, [&](TOptionsForm &form) {
        QCOMPARE(describe(form), next);
        verifyExample(form);
        form.close();
    });
    QCOMPARE(bytes(w.form->config()), bytes(expected));
}

void TestOptions::showingTakesTheTabFlagsOfTheRecord()
{
    World w(FiveSelected);
    // A first showing comes before the menu changes, so the second one has old flags to replace
    // and cannot pass merely by reading the record for the first time.
    withOptions(w, [](TOptionsForm &form) { form.close(); });
    // The tab strip's menu changes two flags between showings.
    child<QAction>(*w.form, "MI_SelectedList")->trigger();
    child<QAction>(*w.form, "MI_Info")->trigger();
    withOptions(w, [](TOptionsForm &form) {
        // The defaults show -ZCI. Turning the selected list on and the info page off gives SZC-,
        // with the other displays unmoved.
        QCOMPARE(describe(form), QStringLiteral("text=950c00 back=ffffff align=C tabs=SZC- misc=-M-"));
        // OK without a change is the risky case: a dialog still holding the earlier flags would
        // write them back over the menu's choice.
        closeBy(form, QStringLiteral("ok"));
    });
    QCOMPARE(w.form->config().TabSelectedVisible(), std::uint8_t(1));
    QCOMPARE(w.form->config().TabInfoVisible(), std::uint8_t(0));
    QVERIFY(w.pages()->isTabVisible(1));
    QVERIFY(!w.pages()->isTabVisible(4));
}

void TestOptions::colourShapes_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("answer");
    // The record keeps blue in the high byte and red in the low one, while the dialog's colour is
    // named red first: 950c00 is blue 95, green 0c, red 00, hence #000c95.
    QTest::addColumn<QString>("asked"); // the colour dialog and the colour it starts from
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("text, left button")         << "ShapeTextColor" << int(Qt::LeftButton)   << "3366cc" << "TextColorDialog:#000c95"
                                               << "text=3366cc back=ffffff";
    // Left, right and middle buttons are spread over the rows because a shape answers to each of
    // them.
    QTest::newRow("background, right button")  << "ShapeBkgColor"  << int(Qt::RightButton)  << "00ff00" << "BkgColorDialog:#ffffff"
                                               << "text=950c00 back=00ff00";
    QTest::newRow("text, dialog cancelled")    << "ShapeTextColor" << int(Qt::LeftButton)   << "cancel" << "TextColorDialog:#000c95"
                                               << "text=950c00 back=ffffff";
    QTest::newRow("background, middle, cancelled") << "ShapeBkgColor" << int(Qt::MiddleButton) << "cancel" << "BkgColorDialog:#ffffff"
                                               << "text=950c00 back=ffffff";
    // clang-format on
}

void TestOptions::colourShapes()
{
    QFETCH(QString, shape);
    QFETCH(int, button);
    QFETCH(QString, answer);
    QFETCH(QString, asked);
    QFETCH(QString, shown);
    TConfigRecord config;
    config.SetDefaultSettings(ProgramFolder.toStdString());
    TOptionsForm form(config, QString());
    // One answer is queued for the first click. The second click below is checked just for the
    // colour it asked with.
    ColourAnswers colours{{answer}, {}};
    form.setColourChooser(colours.chooser());
    form.show();
    clickOn(form, shape.toLatin1().constData(), Qt::MouseButton(button));
    QCOMPARE(colours.asked, QStringList{asked});
    // The first two words of the description are the colours; the alignment, tabs and misc groups
    // play no part here.
    QCOMPARE(describe(form).section(QLatin1Char(' '), 0, 1), shown);
    verifyExample(form);
    // The colour dialog starts the next time from the colour shown.
    clickOn(form, shape.toLatin1().constData());
    QCOMPARE(colours.asked.last().section(QLatin1Char(':'), 1), child<ColorShape>(form, shape.toLatin1().constData())->fill().name());
}

void TestOptions::swap_data()
{
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("shown");
    QTest::newRow("once") << 1 << "text=ffffff back=950c00";
    QTest::newRow("twice: as before") << 2 << "text=950c00 back=ffffff";
}

void TestOptions::swap()
{
    QFETCH(int, times);
    QFETCH(QString, shown);
    TConfigRecord config;
    config.SetDefaultSettings(ProgramFolder.toStdString());
    TOptionsForm form(config, QString());
    ColourAnswers colours;
    form.setColourChooser(colours.chooser());
    form.show();
    // Two swaps must give back the starting pair, which would fail if the first swap lost one
    // colour by overwriting it.
    for (int i = 0; i < times; ++i)
        clickOn(form, "ButtonSwap");
    QCOMPARE(describe(form).section(QLatin1Char(' '), 0, 1), shown);
    verifyExample(form);
    // Both colour dialogs start from the swapped colours.
    clickOn(form, "ShapeTextColor");
    clickOn(form, "ShapeBkgColor");
    // The whole list is compared, so it also shows that swapping opens no colour dialog of its
    // own: just the two clicks asked, text first.
    QCOMPARE(colours.asked,
             (QStringList{QStringLiteral("TextColorDialog:") + child<ColorShape>(form, "ShapeTextColor")->fill().name(),
                          QStringLiteral("BkgColorDialog:") + child<ColorShape>(form, "ShapeBkgColor")->fill().name()}));
}

void TestOptions::exampleAndPictures()
{
    TConfigRecord config;
    config.SetDefaultSettings(ProgramFolder.toStdString());
    // Red sits in the low byte and blue in the high one. Pure colours are used so that pixels can
    // be compared exactly below.
    config.setTextColor(0x0000ff);  // red
    config.setBackColor(0xff0000);  // blue
    TOptionsForm form(config, QStringLiteral("Quill Sans"));
    form.show();
    // The page is brought to the front before the grab, since a page not yet shown may not have
    // its final layout.
    child<QTabWidget>(form, "TabPage")->setCurrentIndex(2);
    const QImage example = child<QWidget>(form, "ShapeExample")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A blue rounded field (the corner lies outside it) with red text on it.
    QCOMPARE(QColor(example.pixel(4, example.height() / 2)), QColor(Qt::blue));
    QVERIFY(QColor(example.pixel(0, 0)) != QColor(Qt::blue));
    int red = 0;
    for (int y = 0; y < example.height(); ++y)
        for (int x = 0; x < example.width(); ++x)
            red += QColor(example.pixel(x, y)) == QColor(Qt::red);
    // Blended glyph edges are not pure red and do not count, and the exact number depends on the
    // font, so a modest minimum is asked for.
    QVERIFY2(red > 20, qPrintable(QString::number(red)));

    // The left picture sets every line from the same margin; the centred
    // one leaves equal margins on both sides of each line.
    child<QTabWidget>(form, "TabPage")->setCurrentIndex(1);
    const QImage left = child<QWidget>(form, "Image4")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage centred = child<QWidget>(form, "Image5")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QSet<int> leftStarts;
    int lines = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto [first, last] = inkSpan(left, y, y);
        const auto [cFirst, cLast] = inkSpan(centred, y, y);
        // Both pictures must have ink in the same pixel rows: they show the same lines and differ
        // in placement alone.
        QCOMPARE(first < 0, cFirst < 0);
        if (first < 0)
            continue;
        // This counts pixel rows with ink, not lines of text; it guards against two blank pictures
        // passing.
        ++lines;
        leftStarts.insert(first);
        // In a picture 40 wide with ink from 10 to 29 the margins are 10 and 40 - 1 - 29 = 10. One
        // pixel of difference is allowed for widths that cannot be halved evenly.
        QVERIFY(std::abs(cFirst - (centred.width() - 1 - cLast)) <= 1);
    }
    QVERIFY(lines > 0);
    // A set keeps one copy of each start, so size 1 means that each row with ink begins at the
    // same column.
    QCOMPARE(leftStarts.size(), 1);
    QVERIFY(*leftStarts.begin() < 20);
}

void TestOptions::okRedrawsTheListAtOnce()
{
    World w(FiveSelected);
    // The span before the change is kept for its width, which is compared with the new one at the
    // end.
    const auto [centredFirst, centredLast] = inkSpan(sampleCell(w.all(), 2));
    QVERIFY(centredFirst > 20); // the sample is narrower than its column: centred
    ColourAnswers colours;
    withOptions(w, [&](TOptionsForm &form) {
        form.setColourChooser(colours.chooser());
        for (const char *s : {"back:00ff00", "left"})
            step(form, colours, QString::fromLatin1(s));
        closeBy(form, QStringLiteral("ok"));
    });
    const QImage cell = sampleCell(w.all(), 2);
    QCOMPARE(QColor(cell.pixel(0, 0)), QColor(Qt::green));
    const auto [first, last] = inkSpan(cell);
    // A blank cell would give -1, so the lower bound is needed as well as the upper.
    QVERIFY2(first >= 0 && first < 10, qPrintable(QString::number(first)));
    // An equal width shows that the sample was moved and not cut off or drawn at another size.
    QCOMPARE(last - first, centredLast - centredFirst);
}

void TestOptions::okHidingTheTabShownMovesToAVisibleTab()
{
    World w(FiveSelected);
    // Page 2 must be in front before its flag is cleared, or hiding it would not force the window
    // to choose another page.
    w.run(QStringLiteral("tab:2"));
    ColourAnswers colours;
    withOptions(w, [&](TOptionsForm &form) {
        step(form, colours, QStringLiteral("zoom"));
        closeBy(form, QStringLiteral("ok"));
    });
    QVERIFY(!w.pages()->isTabVisible(2));
    const int shown = w.pages()->currentIndex();
    QVERIFY(shown != 2);
    QVERIFY(w.pages()->isTabVisible(shown));
    // The shown tab's tool bar: band 1 for CharMap.
    QCOMPARE(shown, 3);
    QVERIFY(child<QToolBar>(*w.form, "ToolBar2")->isVisible());
}

void TestOptions::windowClosedWhileOpen_data()
{
    QTest::addColumn<bool>("colourDialogOpen");
    QTest::newRow("options dialog") << false;
    QTest::newRow("colour dialog open over it") << true;
}

void TestOptions::windowClosedWhileOpen()
{
    QFETCH(bool, colourDialogOpen);
    World w(FiveSelected);
    const TConfigRecord before = w.form->config();
    ColourAnswers colours;
    withOptions(w, [&](TOptionsForm &form) {
        if (!colourDialogOpen) {
            form.setColourChooser(colours.chooser());
            step(form, colours, QStringLiteral("text:00ff00"));
            step(form, colours, QStringLiteral("headers"));
            // The callback returns without closing the dialog, so the window's own closing has to
            // end it and drop the two changes made above.
            w.form->requestClose(); // a signal or the end of the session
            return;
        }
        // The real colour dialog: the window closes while it waits.
        bool closedUnder = false;
        // The call is queued before the click because the click does not return while the colour
        // dialog waits. The queued lambda then runs inside that dialog's event loop.
        QMetaObject::invokeMethod(
            &form,
            [&] {
                auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QCOMPARE(dialog->objectName(), QStringLiteral("TextColorDialog"));
                dialog->setCurrentColor(Qt::green);
                // A failed QVERIFY in the lambda leaves just the lambda, and the lambda might not
                // run at all. The flag lets the outer code notice both.
                closedUnder = true;
                w.form->requestClose();
            },
            Qt::QueuedConnection);
        QTest::mousePress(child<QWidget>(form, "ShapeTextColor"), Qt::LeftButton);
        QTest::mouseRelease(child<QWidget>(form, "ShapeTextColor"), Qt::LeftButton);
        QVERIFY(closedUnder);
        // Green was current in the colour dialog but not accepted, so the options dialog must
        // still show its old colours.
        QCOMPARE(describe(form), DefaultsShown);
    });
    // Closing may need further turns of the event loop, so the state is polled and not read once.
    QTRY_VERIFY(w.form->isClosed());
    // Nothing was applied, and the file holds the record as it was.
    QCOMPARE(fields(w.form->config()), fields(before));
    QCOMPARE(readAll(w.fixture.settings()), bytes(w.form->config()));
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after it
// for the slots to be found.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
