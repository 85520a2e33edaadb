// The character filter on the Installed tab, as a person uses it: the rows
// it leaves, the current font, Next/Previous, type-to-find, Add to Selected,
// the character map's command, a rebuilt catalogue and the settings file.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/FontCursor.h"
#include "ui/pages/CharacterFilterBar.h"

#include "FixtureFonts.h"
#include "FormFixture.h"
#include "SfntBuilder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

using namespace quillmere;
using namespace quillmere::test;

namespace {

std::string ascii()
{
    std::string text;
    for (char c = 0x20; c < 0x7F; ++c)
        text.push_back(c);
    return text;
}

// Latin-1 as UTF-8: fontconfig's default family is the one font that has it.
std::string latin1()
{
    std::string text = ascii();
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        text += QString::fromUcs4(&c, 1).toStdString();
    return text;
}

// Russian's alphabet, as fontconfig asks a face to have it for "ru".
std::string russian()
{
    std::string text = QString(QChar(0x0401)).toStdString() + QString(QChar(0x0451)).toStdString();
    for (char16_t c = 0x0410; c <= 0x044F; ++c)
        text += QString(QChar(c)).toStdString();
    return text;
}

// The fonts of these tests, in a folder of their own:
//   Alpha    ASCII, €          Bravo    Latin-1 (the default family, so "Default" has é too)
//   Charlie  ASCII, €, Ж       Delta    ASCII, Russian's alphabet (with Ж); monospaced
//   Echo     ASCII (Regular, monospaced), € (Bold, proportional): the family has both
//   Foxtrot  ASCII; monospaced
// Catalogue: Alpha 0, Bravo 1, Charlie 2, Default 3, Delta 4, Echo 5, Foxtrot 6.
struct Fonts
{
    Fonts()
    {
        root = dir.path().toStdString();
        add("alpha.ttf", "Alpha", "Regular", ascii() + "€");
        add("bravo.ttf", "Bravo", "Regular", latin1());
        add("charlie.ttf", "Charlie", "Regular", ascii() + "€Ж");
        add("delta.ttf", "Delta", "Regular", ascii() + russian(), true);
        add("echo.ttf", "Echo", "Regular", ascii(), true);
        add("echo-bold.ttf", "Echo", "Bold", ascii() + "€");
        add("foxtrot.ttf", "Foxtrot", "Regular", ascii(), true);
        ok = ok && writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache");
    }
    void add(const std::string &file, const char *family, const char *style, const std::string &characters,
             bool monospaced = false)
    {
        ok = ok && writeFile(root / "fonts" / file,
                             SfntBuilder::withFamily(family, style).setCharacters(characters).setMonospace(monospaced).build());
    }
    QString conf() const { return QString::fromStdString((root / "fonts.conf").string()); }

    QTemporaryDir dir;
    std::filesystem::path root;
    bool ok = true;
};

CharacterFilterBar *bar(const World &w)
{
    return child<CharacterFilterBar>(*w.form, "PanelCharacters");
}

QLineEdit *edit(const World &w)
{
    return child<QLineEdit>(*w.form, "EditCharacters");
}

// The Installed list's rows as shown, "*" when it shows every family.
QString shownRows(const World &w)
{
    auto *model = static_cast<InstalledFamiliesModel *>(w.all()->model());
    if (!model->shownRows())
        return QStringLiteral("*");
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names.join(QLatin1Char(','));
}

// The filter's own steps; any other goes to World::run.
//   "filter:TEXT"  Ctrl+Shift+F, then TEXT pasted into the filter
//   "type:TEXT"    TEXT typed into the focused control, key by key (ASCII)
//   "kp+"          the keypad's +
//   "enter"        Enter
//   "close"        the strip's close button
//   "map:CODE"     the CharMap tab with CODE selected, then its filter button
//   "font:NAME=X"  a font NAME with ASCII and the characters X copied into the fonts
//   "rebuild"      the installed fonts are taken in again (as on activation)
//   "find:TEXT"    TEXT typed into the Installed list (type-to-find)
//   "sample:TEXT"  TEXT pasted as the sample text of the Installed tab
//   "only"         a click on "Only families that can draw this text"
//   "lang:TEXT"    Ctrl+Shift+F, then TEXT pasted as the language
//   "mono"         Ctrl+Shift+F, then a click on "Monospaced only"
void run(World &w, Fonts &fonts, const QString &step)
{
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.form.get();
    const QString argument = step.section(QLatin1Char(':'), 1);
    if (step.startsWith(QLatin1String("filter:"))) {
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(edit(w)->hasFocus());
        edit(w)->selectAll();
        edit(w)->insert(argument);
    } else if (step.startsWith(QLatin1String("type:"))) {
        QTest::keyClicks(focus, argument);
    } else if (step == QLatin1String("kp+")) {
        QTest::keyClick(focus, Qt::Key_Plus, Qt::KeypadModifier);
    } else if (step == QLatin1String("enter")) {
        QTest::keyClick(focus, Qt::Key_Return);
    } else if (step == QLatin1String("close")) {
        QTest::mouseClick(child<QToolButton>(*w.form, "ButtonCharactersClose"), Qt::LeftButton);
    } else if (step.startsWith(QLatin1String("map:"))) {
        w.form->config().setCurrentChar(std::int16_t(argument.toInt()));
        w.pages()->setCurrentIndex(3);
        QTest::mouseClick(child<QToolButton>(*w.form, "ToolButtonFilterChar"), Qt::LeftButton);
    } else if (step.startsWith(QLatin1String("font:"))) {
        // Fontconfig sees a folder change by its time, to the second.
        const std::time_t before = std::time(nullptr);
        while (std::time(nullptr) == before)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        fonts.add(name.toLower().toStdString() + ".ttf", qPrintable(name), "Regular",
                  ascii() + argument.section(QLatin1Char('='), 1).toStdString());
        QVERIFY(fonts.ok);
    } else if (step == QLatin1String("rebuild")) {
        w.form->refreshInstalledFamilies();
    } else if (step.startsWith(QLatin1String("sample:"))) {
        child<QLineEdit>(*w.form, "EditSampleTextAll")->setText(argument);
    } else if (step == QLatin1String("only")) {
        auto *box = child<QCheckBox>(*w.form, "CheckBoxDrawsSampleText");
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Only families that can draw this text"));
        QTest::mouseClick(box, Qt::LeftButton);
    } else if (step.startsWith(QLatin1String("lang:"))) {
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QLineEdit *language = child<QComboBox>(*w.form, "ComboLanguage")->lineEdit();
        language->selectAll();
        language->insert(argument);
    } else if (step == QLatin1String("mono")) {
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        auto *box = child<QCheckBox>(*w.form, "CheckMonospaced");
        QCOMPARE(box->text(), QStringLiteral("&Monospaced only"));
        QTest::mouseClick(box, Qt::LeftButton);
    } else if (step.startsWith(QLatin1String("find:"))) {
        QTest::keyClicks(w.all(), argument);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        w.run(step);
    }
    // The fonts' characters are read on a worker the first time.
    QTRY_VERIFY(!bar(w)->isGathering());
}

} // namespace

class TestCharacterFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scripts_data();
    void scripts();
    void unusedChangesNothing();
    void emptyListTakesTheKeyboardBack_data();
    void emptyListTakesTheKeyboardBack();
    void longMessageLeavesTheFieldItsRoom_data();
    void longMessageLeavesTheFieldItsRoom();
    void closingLeavesTheGathering();
};

void TestCharacterFilter::scripts_data()
{
    QTest::addColumn<QString>("steps");   // separated by " | "
    QTest::addColumn<QString>("shown");   // the Installed list's rows, "*" for all
    QTest::addColumn<QString>("current"); // the current font, which is also the family at AllIndex when the Installed list is the source
    QTest::addColumn<QString>("status");  // StatusBarAll panel 0
    QTest::addColumn<QString>("message"); // next to the filter
    QTest::addColumn<QString>("steps2");  // PreviousFont, NextFont by the cursor's rule: "pn", "p-", "-n", "--"
    QTest::addColumn<QString>("selected");// the Selected list afterwards

    const QString all = QStringLiteral("Quantity 7");
    // clang-format off
    QTest::newRow("€: three families, the first current")   << "filter:€"                       << "Alpha,Charlie,Echo" << "Alpha"   << "3 of 7 families" << ""  << "-n" << "Quill Sans";
    QTest::newRow("by its code, typed")                     << "filter: | type:U+20AC"          << "Alpha,Charlie,Echo" << "Alpha"   << "3 of 7 families" << ""  << "-n" << "Quill Sans";
    QTest::newRow("the keypad's + is typed")                << "filter:U | kp+ | type:20AC"     << "Alpha,Charlie,Echo" << "Alpha"   << "3 of 7 families" << ""  << "-n" << "Quill Sans";
    QTest::newRow("a shown current font stays")             << "all:2 | filter:Ж"               << "Charlie,Delta"      << "Charlie" << "2 of 7 families" << ""  << "-n" << "Quill Sans";
    QTest::newRow("two characters: both needed")            << "filter:€Ж"                      << "Charlie"            << "Charlie" << "1 of 7 families" << ""  << "--" << "Quill Sans";
    QTest::newRow("Default has its family's é")             << "filter:é"                       << "Bravo,Default"      << "Bravo"   << "2 of 7 families" << ""  << "-n" << "Quill Sans";
    QTest::newRow("choosing a row of the filtered list")    << "filter:€ | enter | all:1"       << "Alpha,Charlie,Echo" << "Charlie" << "3 of 7 families" << ""  << "pn" << "Quill Sans";
    QTest::newRow("Next walks the filtered list")           << "filter:€ | enter | tab:2 | next | next" << "Alpha,Charlie,Echo" << "Echo" << "3 of 7 families" << "" << "p-" << "Quill Sans";
    QTest::newRow("Previous too")                           << "filter:€ | enter | key:End | tab:2 | prev" << "Alpha,Charlie,Echo" << "Charlie" << "3 of 7 families" << "" << "pn" << "Quill Sans";
    QTest::newRow("End is the last filtered row")           << "filter:€ | enter | key:End"     << "Alpha,Charlie,Echo" << "Echo"    << "3 of 7 families" << ""  << "p-" << "Quill Sans";
    QTest::newRow("type-to-find among the filtered rows")   << "filter:€ | enter | find:e"      << "Alpha,Charlie,Echo" << "Echo"    << "3 of 7 families" << ""  << "p-" << "Quill Sans";
    QTest::newRow("type-to-find skips hidden families")     << "filter:€ | enter | find:d"      << "Alpha,Charlie,Echo" << "Alpha"   << "3 of 7 families" << ""  << "-n" << "Quill Sans";
    QTest::newRow("Add to Selected the filtered row")       << "filter:€ | enter | all:2 | ins" << "Alpha,Charlie,Echo" << "Echo"    << "3 of 7 families" << ""  << "p-" << "Quill Sans,Echo";
    QTest::newRow("nobody: empty list, the font stays")     << "all:4 | filter:€é"              << ""                   << "Delta"   << "0 of 7 families" << "No family has all of them" << "--" << "Quill Sans";
    QTest::newRow("nobody: Insert adds nothing")            << "all:4 | filter:€é | enter | ins" << ""                  << "Delta"   << "0 of 7 families" << "No family has all of them" << "--" << "Quill Sans";
    QTest::newRow("clearing: the whole list, font kept")    << "filter:€ | enter | all:2 | close" << "*"                << "Echo"    << all               << ""  << "pn" << "Quill Sans";
    QTest::newRow("emptying the text: the whole list")      << "filter:€ | enter | all:1 | filter:" << "*"              << "Charlie" << all               << ""  << "pn" << "Quill Sans";
    QTest::newRow("a surrogate: said, the list stays")      << "filter:Ж | filter:U+D800"       << "Charlie,Delta"      << "Charlie" << "2 of 7 families" << "U+D800 is half of a surrogate pair, not a character" << "-n" << "Quill Sans";
    QTest::newRow("past U+10FFFF: said")                    << "filter:U+110000"                << "*"                  << "Alpha"   << all               << "U+110000 is beyond U+10FFFF, the last code point" << "-n" << "Quill Sans";
    QTest::newRow("U+ without digits: the letters")         << "filter:Ж | filter:U+"           << "Alpha,Bravo,Charlie,Default,Delta,Echo,Foxtrot" << "Charlie" << "7 of 7 families" << "" << "pn" << "Quill Sans";
    QTest::newRow("from the map's selected é")              << "map:233"                        << "Bravo,Default"      << "Bravo"   << "2 of 7 families" << ""  << "-n" << "Quill Sans";
    QTest::newRow("from the map's € (code 128)")            << "all:4 | map:128"                << "Alpha,Charlie,Echo" << "Alpha"   << "3 of 7 families" << ""  << "-n" << "Quill Sans";
    QTest::newRow("from the map's blank: by its code")      << "all:3 | map:32"                 << "Alpha,Bravo,Charlie,Default,Delta,Echo,Foxtrot" << "Default" << "7 of 7 families" << "" << "pn" << "Quill Sans";
    QTest::newRow("Selected tab, then back: filter stays")  << "filter:Ж | enter | all:1 | ctrl+e | esc" << "Charlie,Delta" << "Delta" << "2 of 7 families" << "" << "p-" << "Quill Sans";
    QTest::newRow("a rebuild keeps the filter, and runs it again") << "filter:€ | enter | all:1 | font:Golf=€ | rebuild" << "Alpha,Charlie,Echo,Golf" << "Charlie" << "4 of 8 families" << "" << "pn" << "Quill Sans";
    QTest::newRow("a rebuild without a family it showed")   << "filter:Ж | enter | all:1 | font:Zulu=€ | rebuild | close" << "*" << "Delta" << "Quantity 8" << "" << "pn" << "Quill Sans";
    QTest::newRow("the sample's characters: who draws them") << "sample:Ж | only"                << "Charlie,Delta"      << "Charlie" << "2 of 7 families" << ""  << "-n" << "Quill Sans";
    QTest::newRow("the switch first, then the text")        << "only | sample:a € a"            << "Alpha,Charlie,Echo" << "Alpha"   << "3 of 7 families" << ""  << "-n" << "Quill Sans";
    QTest::newRow("the sample and the filter combine")      << "filter:€ | enter | sample:Ж | only" << "Charlie"        << "Charlie" << "1 of 7 families" << ""  << "--" << "Quill Sans";
    QTest::newRow("switched off: every row again")          << "sample:Ж | only | all:1 | only" << "*"                  << "Delta"   << all               << ""  << "pn" << "Quill Sans";
    QTest::newRow("switched off: the filter's rows again")  << "filter:€ | enter | sample:Ж | only | only" << "Alpha,Charlie,Echo" << "Charlie" << "3 of 7 families" << "" << "pn" << "Quill Sans";
    QTest::newRow("no typed text: no narrowing")            << "only"                           << "*"                  << "Alpha"   << all               << ""  << "-n" << "Quill Sans";
    QTest::newRow("blanks only: no narrowing")              << "sample:   | only"               << "*"                  << "Alpha"   << all               << ""  << "-n" << "Quill Sans";
    QTest::newRow("the text emptied: every row again")      << "sample:Ж | only | sample:"      << "*"                  << "Charlie" << all               << ""  << "pn" << "Quill Sans";
    QTest::newRow("a language by its code")                 << "lang:ru"                        << "Delta"              << "Delta"   << "1 of 7 families" << ""  << "--" << "Quill Sans";
    QTest::newRow("a language by its name")                 << "lang:russian"                   << "Delta"              << "Delta"   << "1 of 7 families" << ""  << "--" << "Quill Sans";
    QTest::newRow("as the list shows it")                   << "lang:Russian (ru)"              << "Delta"              << "Delta"   << "1 of 7 families" << ""  << "--" << "Quill Sans";
    QTest::newRow("a language and characters: both hold")   << "lang:ru | filter:€"             << ""                   << "Delta"   << "0 of 7 families" << "No family has all of them" << "--" << "Quill Sans";
    QTest::newRow("a language and a character it has")      << "filter:Ж | lang:ru"             << "Delta"              << "Delta"   << "1 of 7 families" << ""  << "--" << "Quill Sans";
    QTest::newRow("an unknown language: said, list stays")  << "lang:ru | lang:Klingon"         << "Delta"              << "Delta"   << "1 of 7 families" << "No language \u201CKlingon\u201D: choose one from the list or type its code" << "--" << "Quill Sans";
    QTest::newRow("the language emptied: every row")        << "lang:ru | lang:"                << "*"                  << "Delta"   << all               << ""  << "pn" << "Quill Sans";
    QTest::newRow("monospaced only: every face must be")    << "mono"                           << "Delta,Foxtrot"      << "Delta"   << "2 of 7 families" << ""  << "-n" << "Quill Sans";
    QTest::newRow("monospaced and a character")             << "mono | filter:Ж"                << "Delta"              << "Delta"   << "1 of 7 families" << ""  << "--" << "Quill Sans";
    QTest::newRow("monospaced, language and sample")        << "mono | lang:ru | sample:a | only" << "Delta"            << "Delta"   << "1 of 7 families" << ""  << "--" << "Quill Sans";
    QTest::newRow("closing clears language and switch")     << "lang:ru | mono | close"         << "*"                  << "Delta"   << all               << ""  << "pn" << "Quill Sans";
    QTest::newRow("closing the strip leaves the switch")    << "filter:€ | enter | sample:Ж | only | close" << "Charlie,Delta" << "Charlie" << "2 of 7 families" << "" << "-n" << "Quill Sans";
    // clang-format on
}

void TestCharacterFilter::scripts()
{
    QFETCH(QString, steps);
    QFETCH(QString, shown);
    QFETCH(QString, current);
    QFETCH(QString, status);
    QFETCH(QString, message);
    QFETCH(QString, steps2);
    QFETCH(QString, selected);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("Quill Sans\r\n", 18, fonts.conf());
    w.run(QStringLiteral("all:0")); // the list has the focus
    for (const QString &step : steps.split(QStringLiteral(" | ")))
        run(w, fonts, step);

    const FontCursor &cursor = w.form->cursor();
    QCOMPARE(shownRows(w), shown);
    QCOMPARE(QString::fromStdString(cursor.CurrentFontName()), current);
    if (cursor.CurrentFromAll())
        QCOMPARE(QString::fromStdString(w.form->installedFamilies().name(cursor.AllIndex())), current);
    QCOMPARE(w.panel("StatusBarAllPanel0"), status);
    QCOMPARE(child<QLabel>(*w.form, "LabelCharactersMessage")->text(), message);
    QCOMPARE(QString(cursor.canStepBack() ? QLatin1Char('p') : QLatin1Char('-'))
                 + (cursor.canStepForward() ? QLatin1Char('n') : QLatin1Char('-')),
             steps2);
    QStringList entries;
    for (const std::string &entry : w.form->selectedFonts().entries())
        entries << QString::fromStdString(entry);
    QCOMPARE(entries.join(QLatin1Char(',')), selected);
    // The Installed list's selected row is the current font wherever it is shown.
    if (w.pages()->currentIndex() == 0 && cursor.CurrentFromAll() && shown != QLatin1String("")) {
        auto *model = static_cast<InstalledFamiliesModel *>(w.all()->model());
        QCOMPARE(w.all()->currentIndex().row(), model->modelRow(cursor.AllIndex()));
        QVERIFY(w.all()->selectionModel()->isRowSelected(w.all()->currentIndex().row()));
    }
}

void TestCharacterFilter::unusedChangesNothing()
{
    // The settings file is the same byte for byte whether the filter was
    // used or not, and nothing was gathered while it was not.
    Fonts fonts;
    QVERIFY(fonts.ok);
    QByteArray plain, filtered;
    for (const bool use : {false, true}) {
        World w("Quill Sans\r\n", 18, fonts.conf());
        QVERIFY(!bar(w)->isVisible());
        QVERIFY(!bar(w)->isGathering());
        for (const char *step : {"all:2", "tab:2", "next", "tab:0"})
            run(w, fonts, QString::fromLatin1(step));
        if (use) {
            for (const char *step : {"filter:Ж", "enter", "all:1", "tab:2", "prev", "tab:0", "close", "sample:Ж", "only"})
                run(w, fonts, QString::fromUtf8(step));
        }
        QCOMPARE(QString::fromStdString(w.form->cursor().CurrentFontName()), use ? QStringLiteral("Charlie") : QStringLiteral("Default"));
        FormFixture::close(*w.form);
        (use ? filtered : plain) = readAll(w.fixture.settings());
    }
    QCOMPARE(filtered.size(), qsizetype(1092));
    QCOMPARE(filtered, plain);
}

void TestCharacterFilter::emptyListTakesTheKeyboardBack_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("language"); // from the language field
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter in the language") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc in the language") << int(Qt::Key_Escape) << true;
}

void TestCharacterFilter::emptyListTakesTheKeyboardBack()
{
    // No family has the characters: the list has no row to show, and still
    // takes the keyboard back, so later keys do not reach the field.
    QFETCH(int, key);
    QFETCH(bool, language);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("Quill Sans\r\n", 18, fonts.conf());
    w.run(QStringLiteral("all:4"));
    run(w, fonts, QStringLiteral("filter:€é"));
    QCOMPARE(shownRows(w), QString());
    auto *languageBox = child<QComboBox>(*w.form, "ComboLanguage");
    if (language) {
        // The keys come to the box, which hands them to its line edit.
        QTest::keyClick(edit(w), Qt::Key_L, Qt::AltModifier); // "&Language:"
        QCOMPARE(QApplication::focusWidget(), languageBox);
        QTest::keyClicks(languageBox, QStringLiteral("qq"));
        // The keypad's - is typed there, as in every text field ("zh-tw").
        QTest::keyClick(languageBox, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(languageBox->currentText(), QStringLiteral("qq-"));
        QCOMPARE(int(w.form->config().FontSize()), 18);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), w.all());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
    QCOMPARE(edit(w)->text(), QStringLiteral("€é"));
    QCOMPARE(languageBox->currentText(), language ? QStringLiteral("qq-") : QString());
    QCOMPARE(w.panel("StatusBarAllPanel0"), QStringLiteral("0 of 7 families"));
    QCOMPARE(w.form->cursor().CurrentFontName(), std::string("Delta"));
}

void TestCharacterFilter::longMessageLeavesTheFieldItsRoom_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // how it begins
    QTest::newRow("32,000 digits") << QStringLiteral("U+") + QString(32000, QLatin1Char('F'))
                                   << QStringLiteral("U+FFFFFFFFFFFF\u2026 is beyond");
    QTest::newRow("a lone surrogate") << QStringLiteral("ab") + QChar(0xD800)
                                      << QStringLiteral("the text holds a lone U+D800");
}

void TestCharacterFilter::longMessageLeavesTheFieldItsRoom()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("Quill Sans\r\n", 18, fonts.conf());
    w.form->resize(w.form->minimumSize());
    w.run(QStringLiteral("all:0"));
    run(w, fonts, QStringLiteral("filter:"));
    edit(w)->insert(text);
    auto *label = child<QLabel>(*w.form, "LabelCharactersMessage");
    QVERIFY2(label->text().startsWith(message), qPrintable(label->text().left(80)));
    QVERIFY(label->text().size() < 100);
    // The message gives way (it is cut short on screen), never the field.
    QApplication::processEvents();
    QVERIFY2(edit(w)->width() >= 150, qPrintable(QString::number(edit(w)->width())));
    QVERIFY(bar(w)->width() <= w.form->width());
    QCOMPARE(shownRows(w), QStringLiteral("*"));
}

void TestCharacterFilter::closingLeavesTheGathering()
{
    // The fonts' characters are still being gathered when the window
    // closes: nobody needs them any more, and nothing waits for them.
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        bool ended = false;
    };
    auto gate = std::make_shared<Gate>();
    Fonts fonts;
    QVERIFY(fonts.ok);
    auto w = std::make_unique<World>("Quill Sans\r\n", 18, fonts.conf());
    bar(*w)->setCoverageSource([gate] {
        return CoverageJob{[gate] {
                               // Ends when the test opens it (the bound only ends a hang).
                               std::unique_lock lock(gate->mutex);
                               gate->changed.wait_for(lock, std::chrono::seconds(30), [&] { return gate->open; });
                               gate->ended = true;
                               gate->changed.notify_all();
                               return std::vector<FamilyCharacters>();
                           },
                           std::string()};
    });
    w->run(QStringLiteral("all:0"));
    QTest::keyClick(w->all(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    edit(*w)->insert(QStringLiteral("€"));
    QVERIFY(bar(*w)->isGathering());

    w.reset(); // closes the window, saves, and frees it
    std::unique_lock lock(gate->mutex);
    QVERIFY(!gate->ended);
    gate->open = true;
    gate->changed.notify_all();
    gate->changed.wait(lock, [&] { return gate->ended; });
}

QTEST_MAIN(TestCharacterFilter)
#include "tst_characterfilter.moc"
