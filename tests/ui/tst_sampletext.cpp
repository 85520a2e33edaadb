// The person's own sample text: the fields on both list pages, what the
// lists and the Zoom view draw from it, and its side file.
#include "ui/application/SampleTextStore.h"
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyListModel.h"
#include "fontlist/FontCursor.h"

#include "FormFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

namespace quillmere::test {

namespace {

// Runs the main form with sample text that is typed, cleared, or read from disk, and checks what
// the two fields, both lists, the Zoom view and Quillmere.ini hold afterwards. type() puts text
// into a field, drawn() and pixels() tell what a list's model answers and what its viewport
// paints, and settingsBytes() shows whether the settings moved. Tests on a World work in one open
// window. Tests on a FormFixture close the form and create it again over the same data folder, so
// a side file is looked at only after the close.
const QString Default = SampleTextStore::defaultSample();
// Right-to-left text with vowel points, so it holds combining marks as well as letters.
const QString Hebrew = QStringLiteral("שָׁלוֹם עוֹלָם");

QLineEdit *field(const TFormDrumo &form, int page)
{
    return child<QLineEdit>(form, page == 0 ? "EditSampleTextAll" : "EditSampleTextSel");
}

// Text as an input method commits it: any script, several characters at once.
void type(QLineEdit *edit, const QString &text)
{
    // The event is sent, not posted: the field has taken the text when this returns, so callers
    // can check at once. The commit replaces a selection, or else goes in at the cursor.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
}

// Asks the model and not the screen, so it also works for the list whose page is not in front.
QString drawn(const QTableView *view, int row)
{
    return view->model()->index(row, FamilyListModel::TextColumn).data().toString();
}

QImage pixels(QTableView *view)
{
    // Pending layout and paint events run first, so the picture shows the settled state. Grabbing
    // the viewport leaves out the header and the scroll bars.
    QCoreApplication::processEvents();
    return view->viewport()->grab().toImage();
}

QByteArray settingsBytes(const TFormDrumo &form)
{
    const auto bytes = form.config().bytes();
    // A deep copy, so bytes taken before an edit stay as they were for the later comparison.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

// Each test builds its own World or FormFixture, so no text or setting passes from one test to the
// next.
class TestSampleText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typingDrawsTheTextEverywhere_data();
    void typingDrawsTheTextEverywhere();
    void blankTextDrawsTheDefault();
    void clearButtonEmptiesBothFields();
    void shortCutFocusesTheField_data();
    void shortCutFocusesTheField();
    void keypadTypesInTheField();
    void textIsKeptBetweenRuns_data();
    void textIsKeptBetweenRuns();
    void damagedSideFileGivesTheDefaultAndIsKept_data();
    void damagedSideFileGivesTheDefaultAndIsKept();
    void unwritableFolderIsReported();
};

void TestSampleText::typingDrawsTheTextEverywhere_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("Installed page's field") << 0;
    QTest::newRow("Selected page's field") << 1;
}

void TestSampleText::typingDrawsTheTextEverywhere()
{
    QFETCH(int, page);
    World w(FiveSelected);
    // The two lists get different rows, 3 and 2, so that a mix-up of their positions shows in the
    // checks below. The last command brings the page under test to the front.
    w.run(QStringLiteral("all:3"));
    w.run(QStringLiteral("tab:1"));
    w.run(QStringLiteral("sel:2"));
    w.run(QStringLiteral("tab:%1").arg(page));
    QTableView *list = page == 0 ? w.all() : w.sel();
    QLineEdit *edit = field(*w.form, page);
    // The focus moves before the first picture is taken, so that a change in how the list shows
    // its focus cannot pass for the new text.
    edit->setFocus();
    const QImage before = pixels(list);
    const QByteArray settings = settingsBytes(*w.form);
    const int scroll = list->verticalScrollBar()->value();

    // Nothing but a repaint: no reset, no move of the rows or the selection.
    QList<std::shared_ptr<QSignalSpy>> spies;
    // QSignalSpy cannot be copied, hence the shared pointers. Each view gets four spies, eight in
    // all, because the list not typed beside must stay still too.
    for (QTableView *view : {w.all(), w.sel()}) {
        spies << std::make_shared<QSignalSpy>(view->model(), &QAbstractItemModel::modelReset)
              << std::make_shared<QSignalSpy>(view->model(), &QAbstractItemModel::layoutChanged)
              << std::make_shared<QSignalSpy>(view->selectionModel(), &QItemSelectionModel::selectionChanged)
              << std::make_shared<QSignalSpy>(view->selectionModel(), &QItemSelectionModel::currentChanged);
    }
    QSignalSpy cursorSpy(&w.form->cursor(), &FontCursor::changed);

    // Two commits in a row: the second must join the first, not replace it. It adds a letter with
    // a combining accent and a character outside the BMP, which takes two QChars.
    type(edit, Hebrew);
    type(edit, QStringLiteral(" e\u0301 \U0001D518"));
    const QString text = Hebrew + QStringLiteral(" e\u0301 \U0001D518");

    for (int other : {0, 1})
        QCOMPARE(field(*w.form, other)->text(), text);
    for (const QTableView *view : {w.all(), w.sel()})
        for (int row : {0, 4})
            QCOMPARE(drawn(view, row), text);
    // The model could answer the new text without the view being told; only the picture shows that
    // the viewport draws something else now.
    QVERIFY(pixels(list) != before);
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    QCOMPARE(cursorSpy.count(), 0);
    QCOMPARE(w.form->cursor().AllIndex(), 3);
    QCOMPARE(w.form->cursor().SelIndex(), 2);
    QCOMPARE(list->currentIndex().row(), page == 0 ? 3 : 2);
    QCOMPARE(list->verticalScrollBar()->value(), scroll);
    // The typed text must not reach the settings, which have a file of their own.
    QCOMPARE(settingsBytes(*w.form), settings);

    // The Zoom view draws it at every size.
    w.form->actions().ShowZoom->trigger();
    const QString zoom = child<QTextEdit>(*w.form, "RichEditScal")->toPlainText();
    QCOMPARE(zoom.count(text), 9);
    // The count alone would also pass if some lines still held the default text.
    QVERIFY(!zoom.contains(Default));

    // Emptied, the field gives the rows back their usual text, drawn as before.
    w.run(QStringLiteral("tab:%1").arg(page));
    edit->clear();
    QCOMPARE(drawn(list, 0), Default);
    // An exact match of the pictures also needs the same scroll position and current row as at the
    // start, so this covers the way back as a whole.
    QCOMPARE(pixels(list), before);
}

void TestSampleText::blankTextDrawsTheDefault()
{
    World w(FiveSelected);
    QLineEdit *edit = field(*w.form, 0);
    // A real text goes in first, so that the default seen later is a return to it and not just the
    // starting state.
    type(edit, QStringLiteral("Quartz"));
    QCOMPARE(drawn(w.all(), 0), QStringLiteral("Quartz"));
    edit->selectAll();
    // A plain space, a no-break space, an ideographic space and a plain space: blank has to mean
    // any of these, not only ASCII spaces.
    type(edit, QStringLiteral(" \u00A0\u3000 "));
    QCOMPARE(drawn(w.all(), 0), Default);
    QCOMPARE(drawn(w.sel(), 0), Default);
    QCOMPARE(field(*w.form, 1)->text(), QStringLiteral(" \u00A0\u3000 ")); // the fields keep what was typed
    // A pasted line break or tab becomes a blank: the sample stays one line.
    edit->selectAll();
    type(edit, QStringLiteral("a\nb\tc"));
    // Each control character becomes exactly one blank: five characters go in and five come out.
    QCOMPARE(edit->text(), QStringLiteral("a b c"));
    QCOMPARE(drawn(w.sel(), 1), QStringLiteral("a b c"));
}

void TestSampleText::clearButtonEmptiesBothFields()
{
    World w(FiveSelected);
    QLineEdit *edit = field(*w.form, 1);
    auto *clear = edit->findChild<QAction *>(QStringLiteral("ClearSampleText"));
    QVERIFY(clear);
    // This is the action's own visible flag, not whether it is on screen, so the Selected page
    // need not be in front.
    QVERIFY(!clear->isVisible()); // nothing to clear
    type(edit, QStringLiteral("Quartz"));
    QVERIFY(clear->isVisible());
    clear->trigger();
    QCOMPARE(edit->text(), QString());
    QCOMPARE(field(*w.form, 0)->text(), QString());
    QVERIFY(!clear->isVisible());
    QCOMPARE(drawn(w.all(), 0), Default);
    QCOMPARE(drawn(w.sel(), 0), Default);
}

void TestSampleText::shortCutFocusesTheField_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("Installed") << 0;
    QTest::newRow("Selected") << 1;
}

void TestSampleText::shortCutFocusesTheField()
{
    QFETCH(int, page);
    World w(FiveSelected);
    // The text goes in through the store, without a field; the selection check below shows that
    // the field took it over.
    w.form->sampleText().setTyped(QStringLiteral("old text"));
    w.run(QStringLiteral("tab:%1").arg(page));
    QTableView *list = page == 0 ? w.all() : w.sel();
    list->setFocus();
    w.run(QStringLiteral("key:Down"));
    QCOMPARE(QApplication::focusWidget(), list);
    // The row to come back to: neither the typing nor Return may move it.
    const int row = list->currentIndex().row();

    QTest::keyClick(list, Qt::Key_T, Qt::ControlModifier);
    QLineEdit *edit = field(*w.form, page);
    QCOMPARE(QApplication::focusWidget(), edit);
    // With the whole text selected, the next keys give "Sphinx" and not "old textSphinx".
    QCOMPARE(edit->selectedText(), QStringLiteral("old text")); // typing replaces it
    QTest::keyClicks(edit, QStringLiteral("Sphinx"));
    QCOMPARE(drawn(list, 0), QStringLiteral("Sphinx"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentIndex().row(), row);
    QCOMPARE(w.pages()->currentIndex(), page);

    // Esc, as everywhere, goes back to the Installed list.
    QTest::keyClick(list, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(w.pages()->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), w.all());
    // Esc leaves the field but does not undo the typing.
    QCOMPARE(edit->text(), QStringLiteral("Sphinx"));

    // Elsewhere the short cut does nothing.
    w.form->actions().ShowZoom->trigger();
    // Whatever has the focus in the Zoom view is remembered, since the check is that nothing
    // moves.
    QWidget *zoomFocus = QApplication::focusWidget();
    QTest::keyClick(zoomFocus, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), zoomFocus);
    QCOMPARE(w.pages()->currentIndex(), 2);
}

void TestSampleText::keypadTypesInTheField()
{
    World w(FiveSelected);
    QTest::keyClick(w.all(), Qt::Key_T, Qt::ControlModifier);
    QLineEdit *edit = field(*w.form, 0);
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(edit, Qt::Key_Minus, Qt::KeypadModifier);
    // Plus and minus could cancel out in the font size, so it is this text that proves both keys
    // reached the field; the size check alone would not.
    QCOMPARE(edit->text(), QStringLiteral("+-"));
    QCOMPARE(w.form->config().FontSize(), 18);
    // On the list the keypad still resizes.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(w.all(), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(w.form->config().FontSize(), 20);
}

void TestSampleText::textIsKeptBetweenRuns_data()
{
    QTest::addColumn<QString>("text");
    // Quotes, backslash, semicolon, hash, equals sign and brackets could each be taken for syntax
    // in an ini file, so they must be escaped on writing and come back unchanged.
    QTest::newRow("latin, quotes") << QStringLiteral("Say \"quartz\" \\ ; # = [Sample]");
    QTest::newRow("right to left") << QStringLiteral("مرحبا بالعالم 123");
    // The marks on the "a" are not in canonical order (U+0323 would come before U+0308), so a
    // store that normalised the text would fail the comparison.
    QTest::newRow("combining") << QStringLiteral("a\u0308\u0323 e\u0301 \u1E9B\u0323");
    // Surrogate pairs, and two characters held together by a zero-width joiner.
    QTest::newRow("astral") << QStringLiteral("\U0001D518\U0001D52B \U0001F469\u200D\U0001F4BB");
}

void TestSampleText::textIsKeptBetweenRuns()
{
    QFETCH(QString, text);
    // A run that never uses the field writes no side file.
    FormFixture plain;
    auto form = plain.create();
    FormFixture::close(*form);
    QVERIFY(!QFileInfo::exists(form->sampleTextPath()));
    // The settings of a run without sample text are the yardstick for all later runs.
    const QByteArray plainSettings = readAll(plain.settings());

    FormFixture f;
    form = f.create();
    type(field(*form, 1), text);
    FormFixture::close(*form);
    QCOMPARE(readAll(f.settings()), plainSettings); // the settings file is untouched by it
    // The old form goes before the next one starts on the same folder, so the text can only come
    // back from disk.
    form.reset();

    form = f.create();
    QCOMPARE(field(*form, 0)->text(), text);
    QCOMPARE(field(*form, 1)->text(), text);
    QCOMPARE(drawn(child<QTableView>(*form, "ListView1"), 0), text);
    // Emptied, the next start draws the usual text.
    field(*form, 0)->clear();
    FormFixture::close(*form);
    form.reset();
    form = f.create();
    QCOMPARE(drawn(child<QTableView>(*form, "ListView1"), 0), Default);
    QCOMPARE(readAll(f.settings()), plainSettings);
    // The prompts belong to the fixture and gather over all its runs, so this covers every start
    // and close above.
    QVERIFY(f.prompts.errors.isEmpty());
    QVERIFY(f.prompts.asked.isEmpty());
    FormFixture::close(*form);
}

void TestSampleText::damagedSideFileGivesTheDefaultAndIsKept_data()
{
    QTest::addColumn<QByteArray>("file"); // "<folder>": a folder by that name
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("replace");
    // "[Sample]" and its line end take 9 bytes and Text="Caf another 9, so the bad byte is the
    // 19th, counted from 1.
    QTest::newRow("not UTF-8, kept") << QByteArray("[Sample]\nText=\"Caf\xe9\"\n")
                                     << QStringLiteral("The file is not UTF-8 text (byte 19).") << false;
    QTest::newRow("not UTF-8, replaced") << QByteArray("[Sample]\nText=\"Caf\xe9\"\n")
                                         << QStringLiteral("The file is not UTF-8 text (byte 19).") << true;
    QTest::newRow("broken quotes") << QByteArray("[Sample]\nText=\"abc\n")
                                   << QStringLiteral("Line 2: the text's quotes or escapes are broken.") << false;
    // 65537 bytes, one more than the limit allows.
    QTest::newRow("too large") << QByteArray(64 * 1024 + 1, ';') << QStringLiteral("The file is larger than 64 KB.")
                               << false;
    // No wording is given, as only the file name in the message is checked for a folder.
    QTest::newRow("unreadable") << QByteArray("<folder>") << QString() << false;
}

void TestSampleText::damagedSideFileGivesTheDefaultAndIsKept()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(bool, replace);
    FormFixture f;
    f.prompts.replace = replace;
    const QString path = f.env.dataFolder() + QStringLiteral("Quillmere.ini");
    const bool folder = file == "<folder>";
    QVERIFY(folder ? QDir().mkdir(path) : writeAll(path, file));

    auto form = f.create();
    QCOMPARE(f.prompts.errors.size(), 1);
    if (folder)
        QVERIFY(f.prompts.errors.at(0).startsWith(QStringLiteral("Quillmere.ini: ")));
    else
        QCOMPARE(f.prompts.errors.at(0), QStringLiteral("Quillmere.ini: ") + error);
    QCOMPARE(field(*form, 0)->text(), QString());
    QCOMPARE(drawn(child<QTableView>(*form, "ListView1"), 0), Default);
    // Closing without a new text leaves the file and asks nothing.
    FormFixture::close(*form);
    QVERIFY(f.prompts.asked.isEmpty());
    // A folder has no bytes to compare, so both sides are empty here; the last check of the test
    // looks for the folder itself.
    QCOMPARE(folder ? QByteArray() : readAll(path), folder ? QByteArray() : file);
    form.reset();

    // A new text replaces it only when the person says so.
    form = f.create();
    type(field(*form, 0), QStringLiteral("new"));
    FormFixture::close(*form);
    // Two closes but one question: only the close after a new text asks.
    QCOMPARE(f.prompts.asked, QStringList{QStringLiteral("Quillmere.ini")});
    if (folder)
        QVERIFY(QFileInfo(path).isDir());
    else if (replace)
        QVERIFY(readAll(path).contains("Text=\"new\""));
    else
        QCOMPARE(readAll(path), file);
}

void TestSampleText::unwritableFolderIsReported()
{
    FormFixture f;
    QDir(f.env.dataFolder()).removeRecursively();
    // A plain file now stands where the folder was, so nothing can be created below that path,
    // even by root, whom missing permissions would not stop. cleanPath drops a trailing slash,
    // with which the name could not be opened as a file.
    QVERIFY(writeAll(QDir::cleanPath(f.env.dataFolder()), "in the way"));
    auto form = f.create();
    type(field(*form, 0), QStringLiteral("text"));
    FormFixture::close(*form);
    // The same question as for the other files: try again, or close without it.
    QCOMPARE(f.prompts.retried, (QStringList{QStringLiteral("QLMR.cfg"), QStringLiteral("Selected.cfg"),
                                             QStringLiteral("Quillmere.ini")}));
    // Failed saves must not remove or overwrite what stands in the way.
    QCOMPARE(readAll(QDir::cleanPath(f.env.dataFolder())), QByteArray("in the way"));
}

} // namespace quillmere::test

QTEST_MAIN(quillmere::test::TestSampleText)
#include "tst_sampletext.moc"
