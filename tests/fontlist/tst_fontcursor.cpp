// The current font's rules, as (Selected list, events) -> state.
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/FontCursor.h"
#include "fontlist/SelectedList.h"
#include "fontlist/ShownRows.h"

#include <QCollator>
#include <QSignalSpy>
#include <QTest>

using namespace quillmere;

namespace {

// Empty parts are skipped, so an argument with nothing in it gives an empty list; "open:" relies
// on this to close the opened files.
std::vector<std::string> namesOf(const QString &names)
{
    std::vector<std::string> list;
    for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.push_back(name.toStdString());
    return list;
}

// The build adds Default, so "cat:Echo" makes two rows: Default 0 and Echo 1.
std::shared_ptr<const FamilyCatalogue> catalogueOf(const QString &names)
{
    return FamilyCatalogue::build(namesOf(names), QCollator());
}

QString joined(const SelectedList &list)
{
    QStringList names;
    for (const std::string &name : list.entries())
        names << QString::fromStdString(name);
    return names.join(QLatin1Char(','));
}

// Installed: Default, Echo, Foxtrot, Golf, Hotel.
const QString Installed = QStringLiteral("Hotel,Echo,Golf,Foxtrot");

} // namespace

// Drives a cursor over three possible sources: the Installed list, the Selected list and the faces
// of opened files. Each data row writes its events as text; the test replays them on a fresh
// cursor and compares the whole state afterwards, so a change that disturbs one list while another
// is the source shows up too.
class TestFontCursor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rules_data();
    void rules();
    void neighbours_data();
    void neighbours();
    void filtered_data();
    void filtered();
};

void TestFontCursor::rules_data()
{
    QTest::addColumn<QString>("selected");  // the Selected list before, comma-separated
    QTest::addColumn<QString>("events");    // see rules()
    QTest::addColumn<int>("allIndex");
    QTest::addColumn<int>("selIndex");
    QTest::addColumn<bool>("fromAll");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasFont");
    QTest::addColumn<QString>("steps");     // PreviousFont, NextFont enabled: "pn", "p-", "-n", "--"
    QTest::addColumn<QString>("after");     // the Selected list after
    QTest::addColumn<QString>("change");    // what the last event reported, or "none"

    // Echo is also an installed family, which gives the rows about adding and deselecting a name
    // that is in both lists.
    const QString five = QStringLiteral("Alpha,Bravo,Charlie,Delta,Echo");
    // clang-format off
    QTest::newRow("start")                        << five << ""                      << 0 << 0 << true  << "Default" << true  << "-n" << five << "none";
    // The Installed rows are Default 0, Echo 1, Foxtrot 2, Golf 3 and Hotel 4. Row 2 has a
    // neighbour on each side, so both steps are enabled.
    QTest::newRow("choose an Installed row")      << five << "all:2"                 << 2 << 0 << true  << "Foxtrot" << true  << "pn" << five << "Choice";
    // Row 5 is one past the end. The choice is ignored, not moved to the last row, and nothing is
    // reported.
    QTest::newRow("a row past the end is no row") << five << "all:2 all:5"           << 2 << 0 << true  << "Foxtrot" << true  << "pn" << five << "none";
    QTest::newRow("Selected list as the source")  << five << "useSel sel:1"          << 0 << 1 << false << "Bravo"   << true  << "pn" << five << "Choice";
    // Steps act on the source alone: the Selected index goes from 0 to 2 while the Installed row
    // stays at 3.
    QTest::newRow("next walks the Selected list") << five << "all:3 useSel next next"<< 3 << 2 << false << "Charlie" << true  << "pn" << five << "Step";
    QTest::newRow("next at the end does nothing") << five << "all:4 next"            << 4 << 0 << true  << "Hotel"   << true  << "p-" << five << "none";
    // The first step goes from 1 to 0. The second has nowhere to go, so it reports nothing, and it
    // does not wrap round to the last row.
    QTest::newRow("previous at the first row")    << five << "all:1 prev prev"       << 0 << 0 << true  << "Default" << true  << "-n" << five << "none";
    QTest::newRow("one Selected entry")           << "Alpha" << "useSel"             << 0 << 0 << false << "Alpha"   << true  << "--" << "Alpha" << "Choice";
    // Switching to an empty Selected list leaves no font, but the name stays Foxtrot. The forward
    // step counts as enabled in this state, yet taking it reports nothing.
    QTest::newRow("empty Selected list")          << "" << "all:2 useSel next"       << 2 << 0 << false << "Foxtrot" << false << "-n" << "" << "none";
    // Each list remembers its own row, so going back to Installed brings Golf at 3 and leaves the
    // Selected index at 1.
    QTest::newRow("Esc after the Selected list")  << five << "all:3 useSel sel:1 useAll" << 3 << 1 << true << "Golf"  << true  << "pn" << five << "Choice";
    // The second add finds the name in the list already, so the list grows by one entry and the
    // last event reports nothing.
    QTest::newRow("add once")                     << five << "all:2 add add"         << 2 << 0 << true  << "Foxtrot" << true  << "pn" << five + QStringLiteral(",Foxtrot") << "none";
    QTest::newRow("add what is there")            << five << "all:1 add"             << 1 << 0 << true  << "Echo"    << true  << "pn" << five << "none";
    // "echo" and "Echo" are two entries in the Selected list, whereas a catalogue joins names that
    // differ in case.
    QTest::newRow("add is case-sensitive")        << "echo" << "all:1 add"           << 1 << 0 << true  << "Echo"    << true  << "pn" << "echo,Echo" << "Choice";
    QTest::newRow("no add from the Selected list")<< "Alpha" << "all:2 useSel useAll useSel add" << 2 << 0 << false << "Alpha" << true << "--" << "Alpha" << "none";
    // Removing Charlie at 2 moves Delta up into its place, so the index stays and the font
    // changes.
    QTest::newRow("deselect in the middle")       << five << "useSel sel:2 deselect" << 0 << 2 << false << "Delta"   << true  << "pn" << "Alpha,Bravo,Delta,Echo" << "Choice";
    // No entry follows the removed one, so the index drops from 4 to 3, the new last entry.
    QTest::newRow("deselect the last")            << five << "useSel sel:4 deselect" << 0 << 3 << false << "Delta"   << true  << "p-" << "Alpha,Bravo,Charlie,Delta" << "Choice";
    // Here the name becomes empty, unlike the row where the Selected list was empty from the start
    // and the name stayed.
    QTest::newRow("deselect the only one")        << "Alpha" << "useSel deselect"    << 0 << 0 << false << ""        << false << "-n" << "" << "Choice";
    // Echo is in the Selected list, but the source is Installed, so it is not removed.
    QTest::newRow("no deselect from Installed")   << five << "all:1 deselect"        << 1 << 0 << true  << "Echo"    << true  << "pn" << five << "none";
    // The new rows are Alpha 0, Default 1, Echo 2, Foxtrot 3, so keeping the family means moving
    // from row 2 to row 3.
    QTest::newRow("rebuild: row follows family")  << five << "all:2 cat:Alpha,Echo,Foxtrot,Golf,Hotel" << 3 << 0 << true << "Foxtrot" << true << "pn" << five << "Catalogue";
    // Foxtrot is gone, so the row number is kept instead: row 2 of Default, Echo, Golf, Hotel is
    // Golf.
    QTest::newRow("rebuild: family gone, row stays") << five << "all:2 cat:Echo,Golf,Hotel" << 2 << 0 << true << "Golf" << true << "pn" << five << "Catalogue";
    // Neither Hotel nor row 4 exists any more, so the last row is taken, which is 1.
    QTest::newRow("rebuild: row past the end")    << five << "all:4 cat:Echo"        << 1 << 0 << true  << "Echo"    << true  << "p-" << five << "Catalogue";
    // Hotel keeps row 4 but is no longer last, so the forward step becomes enabled with no move of
    // the cursor.
    QTest::newRow("rebuild: new last row after") << five << "all:4 cat:Echo,Foxtrot,Golf,Hotel,India" << 4 << 0 << true << "Hotel" << true << "pn" << five << "Catalogue";
    // The Installed row follows Foxtrot from 2 to 3 although the Selected list is the source; the
    // current font, Bravo, is untouched.
    QTest::newRow("rebuild, Selected source: font stays") << five << "all:2 useSel sel:1 cat:Alpha,Echo,Foxtrot,Golf,Hotel" << 3 << 1 << false << "Bravo" << true << "pn" << five << "Catalogue";
    // The Installed row falls back to 1, but the name remains Foxtrot, which is not in the new
    // catalogue. With an empty Selected list as the source, a rebuild does not touch the name.
    QTest::newRow("rebuild, empty Selected source") << "" << "all:2 useSel cat:Echo" << 1 << 0 << false << "Foxtrot" << false << "-n" << "" << "Catalogue";
    QTest::newRow("choose an opened face")        << five << "open:X1,X2 opn:1"      << 0 << 0 << false << "X2"      << true  << "p-" << five << "Choice";
    // Opening files does not switch to them; the source changes when a face is chosen with "opn".
    QTest::newRow("opened files, Installed stays")<< five << "all:2 open:X1"         << 2 << 0 << true  << "Foxtrot" << true  << "pn" << five << "none";
    QTest::newRow("steps walk the opened faces")  << five << "all:2 open:X1,X2,X3 opn:0 next" << 2 << 0 << false << "X2" << true << "pn" << five << "Step";
    // An opened face cannot be added even though the Selected list lacks it. With one face opened
    // there is no step either.
    QTest::newRow("no add from the opened faces") << five << "open:X1 opn:0 add"     << 0 << 0 << false << "X1"      << true  << "--" << five << "none";
    // The Selected index still points at Bravo, but the opened faces are the source, so Bravo is
    // kept.
    QTest::newRow("no deselect from opened faces")<< five << "useSel sel:1 open:X1 opn:0 deselect" << 0 << 1 << false << "X1" << true << "--" << five << "none";
    // Index 2 is past the end of the two remaining faces, so the last one, X2, becomes current.
    // The source stays the same, and this is reported as a Catalogue change.
    QTest::newRow("current opened file closed")   << five << "open:X1,X2,X3 opn:2 open:X1,X2" << 0 << 0 << false << "X2" << true << "p-" << five << "Catalogue";
    // With no opened face left, the source returns to Installed at its remembered row 3. As the
    // source changes, this is reported as a Choice.
    QTest::newRow("last opened file closed")      << five << "all:3 open:X1 opn:0 open:" << 3 << 0 << true << "Golf"   << true  << "pn" << five << "Choice";
    QTest::newRow("a list tab after opened faces")<< five << "open:X1 opn:0 useAll"  << 0 << 0 << true  << "Default" << true  << "-n" << five << "Choice";
    // clang-format on
}

void TestFontCursor::rules()
{
    QFETCH(QString, selected);
    QFETCH(QString, events);
    QFETCH(int, allIndex);
    QFETCH(int, selIndex);
    QFETCH(bool, fromAll);
    QFETCH(QString, name);
    QFETCH(bool, hasFont);
    QFETCH(QString, steps);
    QFETCH(QString, after);
    QFETCH(QString, change);

    // The list is parsed from text with one name per line. QFETCH gave a local copy, so replace()
    // changes that and not the data row.
    SelectedList list = SelectedList::parse(selected.replace(QLatin1Char(','), QStringLiteral("\r\n")).toStdString());
    // The empty list is made by clearing, so the test does not depend on what parsing an empty
    // text gives.
    if (selected.isEmpty())
        list.clear();
    // The model points to the list and the cursor to the model, so they are declared in this order
    // and destroyed in the reverse one.
    SelectedFamiliesModel model(&list, QString());
    FontCursor cursor(catalogueOf(Installed), &model);
    QSignalSpy changes(&cursor, &FontCursor::changed);

    // "all:N" and "sel:N" a person's choice of a row; "useAll" and "useSel"
    // a list tab shown (or Esc); "next", "prev", "add", "deselect"; "cat:A,B"
    // the installed families become A, B and Default; "open:A,B" the faces
    // of the opened files become A, B, and "opn:N" a person chooses one.
    for (const QString &event : events.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Forgets what earlier events reported, so the expected change belongs to the last event
        // alone. With no events at all the result is "none".
        changes.clear();
        // The part after the first colon, or an empty text for events such as "next" that have
        // none.
        const QString argument = event.section(QLatin1Char(':'), 1);
        if (event.startsWith(QLatin1String("all:")))
            cursor.selectInstalled(argument.toInt());
        else if (event.startsWith(QLatin1String("sel:")))
            cursor.selectSelected(argument.toInt());
        else if (event == QLatin1String("useAll"))
            cursor.useInstalled();
        else if (event == QLatin1String("useSel"))
            cursor.useSelected();
        else if (event == QLatin1String("next"))
            cursor.stepForward();
        else if (event == QLatin1String("prev"))
            cursor.stepBack();
        else if (event == QLatin1String("add"))
            cursor.addToSelected();
        else if (event == QLatin1String("deselect"))
            cursor.deselect();
        else if (event.startsWith(QLatin1String("cat:")))
            cursor.setCatalogue(catalogueOf(argument));
        else if (event.startsWith(QLatin1String("open:")))
            cursor.setOpened(namesOf(argument));
        else if (event.startsWith(QLatin1String("opn:")))
            cursor.selectOpened(argument.toInt());
        else
            QFAIL(qPrintable(QStringLiteral("unknown event ") + event));
    }

    QCOMPARE(cursor.AllIndex(), allIndex);
    QCOMPARE(cursor.SelIndex(), selIndex);
    QCOMPARE(cursor.CurrentFromAll(), fromAll);
    QCOMPARE(QString::fromStdString(cursor.CurrentFontName()), name);
    QCOMPARE(cursor.hasFont(), hasFont);
    QCOMPARE(QString(cursor.canStepBack() ? QLatin1Char('p') : QLatin1Char('-'))
                 + (cursor.canStepForward() ? QLatin1Char('n') : QLatin1Char('-')),
             steps);
    QCOMPARE(joined(list), after);
    // Adding and deselecting go through the model, so its row count must keep up with the list
    // behind it.
    QCOMPARE(model.rowCount(), list.count());
    // This asks just whether the list has entries. It is true with Installed as the source too,
    // where deselect() does nothing.
    QCOMPARE(cursor.canDeselect(), list.count() > 0);
    // The same rule for each data row: the source is not the opened faces, and the name is not in
    // the Selected list. After a successful add it turns false.
    QCOMPARE(cursor.canAdd(), !cursor.CurrentFromOpened() && !list.IsInSelected(cursor.CurrentFontName()));
    // An event may emit more than once; the last signal counts. The enum's key is compared as
    // text, so a failure shows a word and not a number.
    const QString reported = changes.isEmpty()
                                 ? QStringLiteral("none")
                                 : QString::fromLatin1(QMetaEnum::fromType<FontCursor::Change>().valueToKey(
                                       int(changes.last().at(0).value<FontCursor::Change>())));
    QCOMPARE(reported, change);
}

// An empty name means that there is no step in that direction. This holds at both ends of a list
// and for both directions of an empty one.
void TestFontCursor::neighbours_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("fromSelected");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("previous"); // the family a step back makes current, or none
    QTest::addColumn<QString>("next");
    QTest::newRow("first Installed row") << "Alpha,Bravo" << false << 0 << "" << "Echo";
    QTest::newRow("last Installed row") << "Alpha,Bravo" << false << 4 << "Golf" << "";
    // Row 1 of the Selected list is Bravo, so its neighbours are Alpha and Charlie. In the
    // Installed list, row 1 would give Default and Foxtrot.
    QTest::newRow("Selected list, not the Installed one") << "Alpha,Bravo,Charlie" << true << 1 << "Alpha" << "Charlie";
    QTest::newRow("empty Selected list") << "" << true << 0 << "" << "";
}

void TestFontCursor::neighbours()
{
    QFETCH(QString, selected);
    QFETCH(bool, fromSelected);
    QFETCH(int, row);
    QFETCH(QString, previous);
    QFETCH(QString, next);
    SelectedList list = SelectedList::parse(selected.replace(QLatin1Char(','), QStringLiteral("\r\n")).toStdString());
    if (selected.isEmpty())
        list.clear();
    SelectedFamiliesModel model(&list, QString());
    FontCursor cursor(catalogueOf(Installed), &model);
    if (fromSelected) {
        // The Selected list is made the source before a row of it is chosen. For the empty list,
        // row 0 does not exist and the choice has no effect on the names expected.
        cursor.useSelected();
        cursor.selectSelected(row);
    } else {
        cursor.selectInstalled(row);
    }
    // Both neighbours are read before the step is taken, because the step changes what they are.
    QCOMPARE(QString::fromStdString(cursor.neighbourName(-1)), previous);
    QCOMPARE(QString::fromStdString(cursor.neighbourName(+1)), next);
    // What it names is where the step goes.
    if (!next.isEmpty()) {
        // The step must succeed and land on the family named beforehand, so the preview and the
        // move cannot drift apart.
        QVERIFY(cursor.stepForward());
        QCOMPARE(QString::fromStdString(cursor.CurrentFontName()), next);
    }
}

// Rows here are catalogue rows, with or without a filter, so the expected index is one of 0 to 4
// in the starting catalogue and not a position in the filtered list.
void TestFontCursor::filtered_data()
{
    QTest::addColumn<QString>("events");    // as in rules(), and "show:1,3" (catalogue rows), "show:" (none), "show:all"
    QTest::addColumn<int>("allIndex");      // a catalogue row throughout
    QTest::addColumn<bool>("fromAll");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("steps");     // PreviousFont, NextFont enabled: "pn", "p-", "-n", "--"
    QTest::addColumn<QString>("neighbours");// the families a step back and forward would make current
    QTest::addColumn<bool>("canAdd");
    QTest::addColumn<QString>("after");     // the Selected list after
    QTest::addColumn<QString>("change");

    // Installed: Default 0, Echo 1, Foxtrot 2, Golf 3, Hotel 4. Selected: Alpha, Bravo, Charlie.
    // clang-format off
    QTest::newRow("a shown current row stays")       << "all:3 show:1,3"            << 3 << true  << "Golf"    << "p-" << "Echo/"       << true  << "" << "Filter";
    // Foxtrot at 2 is hidden, so the cursor goes to the first shown row, 1, and the step forward
    // from there skips to Golf at 3.
    QTest::newRow("a hidden one gives way to the first shown") << "all:2 show:1,3" << 1 << true << "Echo"   << "-n" << "/Golf"       << true  << "" << "Filter";
    QTest::newRow("next skips hidden rows")          << "all:1 show:1,3,4 next"     << 3 << true  << "Golf"    << "pn" << "Echo/Hotel"  << true  << "" << "Step";
    // Golf is the last row shown, so there is no step forward although Hotel follows it in the
    // catalogue.
    QTest::newRow("next at the last shown row")      << "show:1,3 all:3 next"       << 3 << true  << "Golf"    << "p-" << "Echo/"       << true  << "" << "none";
    QTest::newRow("previous skips hidden rows")      << "show:1,4 all:4 prev"       << 1 << true  << "Echo"    << "-n" << "/Hotel"      << true  << "" << "Step";
    // Showing 1 and 3 has already moved the cursor from Default to Echo. Choosing the hidden row 2
    // then changes nothing and reports nothing.
    QTest::newRow("a hidden row cannot be chosen")   << "show:1,3 all:2"            << 1 << true  << "Echo"    << "-n" << "/Golf"       << true  << "" << "none";
    // Golf stays at 3, and its neighbours are the catalogue's again: Foxtrot and Hotel in place of
    // Echo and none.
    QTest::newRow("clearing keeps the current font") << "all:2 show:1,3 all:3 show:all" << 3 << true << "Golf" << "pn" << "Foxtrot/Hotel" << true << "" << "Filter";
    // An empty filter gives no row to move to, so the name and the index stay, but stepping and
    // adding are off.
    QTest::newRow("nothing shown: the font stays")   << "all:2 show:"               << 2 << true  << "Foxtrot" << "--" << "/"           << false << "" << "Filter";
    QTest::newRow("nothing shown: no add, no step")  << "all:2 show: add next"      << 2 << true  << "Foxtrot" << "--" << "/"           << false << "" << "none";
    // Golf is now in the Selected list, so it cannot be added again; the filter and the current
    // row stay as they were.
    QTest::newRow("add from the filtered list")      << "show:1,3 all:3 add"        << 3 << true  << "Golf"    << "p-" << "Echo/"       << false << "Golf" << "Choice";
    // The filter follows the families, not the row numbers. The new rows are Alpha 0, Default 1,
    // Echo 2, Golf 3, Hotel 4, so Echo and Golf are shown at 2 and 3. Had rows 1 and 3 been kept,
    // the step back would lead to Default.
    QTest::newRow("rebuild keeps the families shown")<< "all:3 show:1,3 cat:Alpha,Echo,Golf,Hotel" << 3 << true << "Golf" << "p-" << "Echo/" << true << "" << "Catalogue";
    // Of the two families shown, Echo alone remains, at row 1. It becomes current, and with one
    // row shown there is no step either way.
    QTest::newRow("rebuild: the current family went")<< "all:3 show:1,3 cat:Echo,Hotel" << 1 << true << "Echo"  << "--" << "/"           << true  << "" << "Catalogue";
    // The hidden Installed row moves from 0 to 3 in the background, while Charlie stays current.
    // The next row switches to Installed and finds Golf there.
    QTest::newRow("Selected source: its font stays") << "useSel sel:2 show:3,4"     << 3 << false << "Charlie" << "p-" << "Bravo/"      << false << "" << "Filter";
    QTest::newRow("then the Installed list")         << "useSel show:3,4 useAll"    << 3 << true  << "Golf"    << "-n" << "/Hotel"      << true  << "" << "Choice";
    // The rows were counted for 9 families and the catalogue has 5, so the filter is refused and
    // both neighbours stay unfiltered.
    QTest::newRow("rows of another catalogue refused") << "all:2 show:1,3@9"        << 2 << true  << "Foxtrot" << "pn" << "Echo/Golf"   << true  << "" << "none";
    // clang-format on
}

void TestFontCursor::filtered()
{
    QFETCH(QString, events);
    QFETCH(int, allIndex);
    QFETCH(bool, fromAll);
    QFETCH(QString, name);
    QFETCH(QString, steps);
    QFETCH(QString, neighbours);
    QFETCH(bool, canAdd);
    QFETCH(QString, after);
    QFETCH(QString, change);

    // Written out here and not taken from the data rows, because the column for the list
    // afterwards holds just what was added to these three.
    SelectedList list = SelectedList::parse("Alpha\r\nBravo\r\nCharlie\r\n");
    SelectedFamiliesModel model(&list, QString());
    FontCursor cursor(catalogueOf(Installed), &model);
    QSignalSpy changes(&cursor, &FontCursor::changed);
    for (const QString &event : events.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        changes.clear();
        const QString argument = event.section(QLatin1Char(':'), 1);
        if (event.startsWith(QLatin1String("show:"))) {
            // "rows@count": rows counted for a catalogue of another size.
            const int count = argument.contains(QLatin1Char('@')) ? argument.section(QLatin1Char('@'), 1).toInt() : 5;
            // Without "@", the count is 5: the four installed names and Default. After a "cat:"
            // event of another size, a "show:" event would have to give its count.
            std::vector<int> rows;
            for (const QString &row : argument.section(QLatin1Char('@'), 0, 0).split(QLatin1Char(','), Qt::SkipEmptyParts))
                rows.push_back(row.toInt());
            // "show:all" passes a null pointer, which means no filter, while "show:" passes an
            // object without rows, which means that nothing is shown. The cursor treats the two
            // differently.
            cursor.setShownInstalled(argument == QLatin1String("all") ? nullptr
                                                                       : std::make_shared<const ShownRows>(rows, count));
        } else if (event.startsWith(QLatin1String("all:"))) {
            cursor.selectInstalled(argument.toInt());
        } else if (event.startsWith(QLatin1String("sel:"))) {
            cursor.selectSelected(argument.toInt());
        } else if (event == QLatin1String("useAll")) {
            cursor.useInstalled();
        } else if (event == QLatin1String("useSel")) {
            cursor.useSelected();
        } else if (event == QLatin1String("next")) {
            cursor.stepForward();
        } else if (event == QLatin1String("prev")) {
            cursor.stepBack();
        } else if (event == QLatin1String("add")) {
            cursor.addToSelected();
        } else if (event.startsWith(QLatin1String("cat:"))) {
            cursor.setCatalogue(catalogueOf(argument));
        } else {
            // Reports a misspelt event and leaves the test; skipping it would let the row be
            // judged on fewer events than it lists.
            QFAIL(qPrintable(QStringLiteral("unknown event ") + event));
        }
    }

    QCOMPARE(cursor.AllIndex(), allIndex);
    QCOMPARE(cursor.CurrentFromAll(), fromAll);
    QCOMPARE(QString::fromStdString(cursor.CurrentFontName()), name);
    QCOMPARE(QString(cursor.canStepBack() ? QLatin1Char('p') : QLatin1Char('-'))
                 + (cursor.canStepForward() ? QLatin1Char('n') : QLatin1Char('-')),
             steps);
    // Both names are joined with a slash, so "/Golf" means no step back and Golf ahead, and "/"
    // alone means no step either way.
    QCOMPARE(QString::fromStdString(cursor.neighbourName(-1)) + QLatin1Char('/')
                 + QString::fromStdString(cursor.neighbourName(+1)),
             neighbours);
    // Compared with a column here and not computed as in rules(), because a filter that shows
    // nothing also turns adding off.
    QCOMPARE(cursor.canAdd(), canAdd);
    QCOMPARE(joined(list), QStringLiteral("Alpha,Bravo,Charlie") + (after.isEmpty() ? QString() : QLatin1Char(',') + after));
    const QString reported = changes.isEmpty()
                                 ? QStringLiteral("none")
                                 : QString::fromLatin1(QMetaEnum::fromType<FontCursor::Change>().valueToKey(
                                       int(changes.last().at(0).value<FontCursor::Change>())));
    QCOMPARE(reported, change);
}

// The cursor and its models need no window, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestFontCursor)
#include "tst_fontcursor.moc"
