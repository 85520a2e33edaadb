// The character filter over the catalogue: which row a family's characters
// join, the rows that have every character asked for, and the Installed
// list's rows while the filter is on (the model and type-to-find).
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyCoverage.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/ShownRows.h"
#include "fontlist/TypeToFind.h"

#include <QCollator>
#include <QTest>

using namespace quillmere;

namespace {

// Empty parts are skipped, so an empty text gives a catalogue with Default alone. The collation is
// fixed to English to keep row numbers the same on every machine.
std::shared_ptr<const FamilyCatalogue> catalogueOf(const QString &names)
{
    std::vector<std::string> list;
    for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.push_back(name.toStdString());
    return FamilyCatalogue::build(list, QCollator(QLocale(QLocale::English)));
}

// "Name=41-43 20AC; Other=61": characters by family name (hexadecimal).
std::vector<FamilyCharacters> charactersOf(const QString &text)
{
    // "Euro=20-7E 20AC; Plain=20-7E" becomes two entries: Euro with a range and one character,
    // Plain with the range. Trimming removes the space after the semicolon.
    std::vector<FamilyCharacters> families;
    for (const QString &entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        FamilyCharacters family{entry.section(QLatin1Char('='), 0, 0).trimmed().toStdString(), {}};
        for (const QString &item : entry.section(QLatin1Char('='), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // An item without a dash is a range of one, so 20AC runs from 20AC to 20AC. Text that
            // is not hexadecimal reads as 0, because no success flag is asked for.
            const char32_t first = char32_t(item.section(QLatin1Char('-'), 0, 0).toUInt(nullptr, 16));
            const char32_t last = item.contains(QLatin1Char('-')) ? char32_t(item.section(QLatin1Char('-'), 1).toUInt(nullptr, 16)) : first;
            family.characters.addRange(first, last);
        }
        // A name written twice gives two entries. They are left apart, since joining them is what
        // FamilyCoverage::build() is tested for.
        families.push_back(std::move(family));
    }
    return families;
}

// Keeps the order of the rows given, so comparing the joined text also checks that the rows come
// in catalogue order.
QString namesOf(const FamilyCatalogue &catalogue, const std::vector<int> &rows)
{
    QStringList names;
    for (const int row : rows)
        names << catalogue.displayName(row);
    return names.join(QLatin1Char(','));
}

} // namespace

class TestFamilyCoverage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsWithAll_data();
    void rowsWithAll();
    void rowsMatching_data();
    void rowsMatching();
    void shownRows_data();
    void shownRows();
    void filteredModelAndSearch();
};

// The first two columns differ on purpose: a family may be installed without characters reported,
// or reported without being installed.
void TestFamilyCoverage::rowsWithAll_data()
{
    QTest::addColumn<QString>("installed");  // the catalogue's families (and Default)
    QTest::addColumn<QString>("characters"); // what fontconfig reports, by family name
    QTest::addColumn<QString>("defaultFamily");
    QTest::addColumn<QString>("wanted");     // code points, hexadecimal
    QTest::addColumn<QString>("families");   // the rows found
    // clang-format off
    QTest::newRow("one family has it")          << "Euro,Plain" << "Euro=20-7E 20AC; Plain=20-7E" << ""      << "20AC"    << "Euro";
    // 41 comes from the first face and 20AC from the second. Neither has both, so the row is found
    // only if the faces are joined.
    QTest::newRow("faces of a family join")     << "Euro"       << "Euro=20-7E; Euro=20AC"         << ""      << "41 20AC" << "Euro";
    // EURO joins the row of Euro but brings 20B9, not 20AC, so nothing is found. The next row asks
    // for one character from each spelling.
    QTest::newRow("a name in other case joins") << "Euro"       << "Euro=20-7E; EURO=20B9"         << ""      << "20AC"    << "";
    QTest::newRow("... and adds its characters")<< "Euro"       << "Euro=20-7E; EURO=20B9"         << ""      << "41 20B9" << "Euro";
    // "Gone" has the character but no row in the catalogue, so it must not show up under another
    // family's row.
    QTest::newRow("a name not listed is dropped") << "Euro"     << "Euro=20-7E; Gone=20AC"         << ""      << "20AC"    << "";
    // Default has no characters of its own; it answers with those of the family named as default.
    QTest::newRow("Default is its family")      << "Euro,Plain" << "Euro=20-7E 20AC; Plain=20-7E" << "Euro"  << "20AC"    << "Default,Euro";
    // With a default family that is not installed, Default covers nothing and Euro alone is found.
    QTest::newRow("Default without its family") << "Euro"       << "Euro=20-7E 20AC"               << "Gone"  << "20AC"    << "Euro";
    QTest::newRow("a family with nothing")      << "Euro,Bare"  << "Euro=20-7E"                    << ""      << "41"      << "Euro";
    // A has 41 and C has 61, but a row needs each character wanted, which leaves B.
    QTest::newRow("every character wanted")     << "A,B,C"      << "A=41-5A; B=41-5A 61-7A; C=61-7A" << ""    << "41 61"   << "B";
    // An empty request leaves nothing to lack, so even Default passes, though no default family is
    // given here.
    QTest::newRow("nothing wanted: every row")  << "A,B"        << "A=41"                          << ""      << ""        << "A,B,Default";
    // These code points lie above FFFF and would take two units in UTF-16; the set handles each as
    // one value.
    QTest::newRow("beyond the BMP")             << "Emoji,A"    << "Emoji=1F600-1F64F; A=41"       << ""      << "1F642"   << "Emoji";
    // clang-format on
}

void TestFamilyCoverage::rowsWithAll()
{
    QFETCH(QString, installed);
    QFETCH(QString, characters);
    QFETCH(QString, defaultFamily);
    QFETCH(QString, wanted);
    QFETCH(QString, families);
    const auto catalogue = catalogueOf(installed);
    const auto coverage = FamilyCoverage::build(catalogue, charactersOf(characters), defaultFamily.toStdString());
    // The coverage has one entry per catalogue row, Default included, so row numbers can be passed
    // between the two.
    QCOMPARE(coverage->count(), catalogue->count());
    // The "w=" prefix turns the bare code points into an entry the parser accepts. With nothing
    // wanted, the entry is still there with an empty set, so front() is valid.
    const CodePointSet want = charactersOf(QStringLiteral("w=") + wanted).front().characters;
    const std::vector<int> rows = coverage->rowsWithAll(want);
    QCOMPARE(namesOf(*catalogue, rows), families);
    // Asks row by row and expects the same answer as the search, for the rows left out as well as
    // those found.
    for (int row = 0; row < catalogue->count(); ++row)
        QCOMPARE(coverage->covers(row, want), std::find(rows.begin(), rows.end(), row) != rows.end());
}

void TestFamilyCoverage::rowsMatching_data()
{
    QTest::addColumn<QString>("faces");    // "family:languages:m" per face (m: monospaced), ";" between
    QTest::addColumn<QString>("wanted");   // code points, hexadecimal
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("monospaced");
    QTest::addColumn<QString>("families");
    // Han and Mixed have two faces each. Both faces of Han are monospaced, but just one of Mixed
    // is.
    const QString faces = QStringLiteral("Mono:en ru:m; Sans:en hu:; Han:zh-cn ja:m; Han:zh-tw:m; Mixed:en:m; Mixed:en:");
    // clang-format off
    QTest::newRow("a language")                 << faces << ""   << "hu"    << false << "Sans";
    // zh-tw comes from the second face of Han; the first has zh-cn.
    QTest::newRow("any face of the family")     << faces << ""   << "zh-tw" << false << "Han";
    // A language without a region matches a face with some region of it. The reverse does not
    // hold: the next row asks for zh-hk, and zh-cn or zh-tw will not do.
    QTest::newRow("the language of any region") << faces << ""   << "zh"    << false << "Han";
    QTest::newRow("a region it lacks")          << faces << ""   << "zh-hk" << false << "";
    // Mono is the default family in this test, so Default is found wherever Mono is.
    QTest::newRow("Default: its family's")      << faces << ""   << "ru"    << false << "Default,Mono";
    // Languages are joined over the faces, but one proportional face is enough to make a family
    // not monospaced, so Mixed is missing here.
    QTest::newRow("monospaced: every face")     << faces << ""   << ""      << true  << "Default,Han,Mono";
    QTest::newRow("monospaced and a language")  << faces << ""   << "en"    << true  << "Default,Mono";
    // The conditions add up: Sans and Mixed have the language too, but lack the character.
    QTest::newRow("and the characters")         << faces << "41" << "en"    << false << "Default,Mono";
    QTest::newRow("no language known")          << faces << ""   << "xx"    << false << "";
    QTest::newRow("nothing asked: every row")   << faces << ""   << ""      << false << "Default,Han,Mixed,Mono,Sans";
    // clang-format on
}

void TestFamilyCoverage::rowsMatching()
{
    QFETCH(QString, faces);
    QFETCH(QString, wanted);
    QFETCH(QString, language);
    QFETCH(bool, monospaced);
    QFETCH(QString, families);
    std::vector<FamilyCharacters> reported;
    for (const QString &face : faces.split(QLatin1Char(';'))) {
        // Both colons must be present even if nothing follows: "Sans:en hu:" splits into three
        // parts, the last one empty, and parts[2] is read below.
        const QStringList parts = face.trimmed().split(QLatin1Char(':'));
        FamilyCharacters family{parts[0].toStdString(), {}};
        // Only Mono has a character: "A".
        if (parts[0] == QLatin1String("Mono"))
            family.characters.add(U'A');
        for (const QString &code : parts[1].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            family.languages.push_back(code.toStdString());
        family.monospaced = parts[2] == QLatin1String("m");
        reported.push_back(std::move(family));
    }
    // The installed names are written out here, so a family added to the faces must be added to
    // this list too or it is dropped.
    const auto catalogue = catalogueOf(QStringLiteral("Mono,Sans,Han,Mixed"));
    const auto coverage = FamilyCoverage::build(catalogue, reported, "Mono");
    FamilyFilter filter{charactersOf(QStringLiteral("W=") + wanted).front().characters, language.toStdString(),
                        monospaced};
    QCOMPARE(namesOf(*catalogue, coverage->rowsMatching(filter)), families);
}

void TestFamilyCoverage::shownRows_data()
{
    QTest::addColumn<QString>("rows");   // as given
    QTest::addColumn<int>("count");      // of the catalogue
    QTest::addColumn<QString>("kept");   // the rows shown
    QTest::newRow("in order") << "1,3,4" << 5 << "1,3,4";
    // With a count of 5 the valid rows are 0 to 4, so -1, 5 and 9 go and 2 stays.
    QTest::newRow("out of the catalogue left out") << "-1,2,5,9" << 5 << "2";
    // A row is kept if it is above the last one kept: 3 stays, 1 is below it, 4 stays, and the
    // second 4 is no higher.
    QTest::newRow("out of order left out") << "3,1,4,4" << 5 << "3,4";
    QTest::newRow("none") << "" << 5 << "";
}

void TestFamilyCoverage::shownRows()
{
    QFETCH(QString, rows);
    QFETCH(int, count);
    QFETCH(QString, kept);
    std::vector<int> given;
    for (const QString &row : rows.split(QLatin1Char(','), Qt::SkipEmptyParts))
        given.push_back(row.toInt());
    const ShownRows shown(given, count);
    QStringList found;
    for (int i = 0; i < shown.count(); ++i) {
        // Translates each position to a catalogue row and back, which must give the same position.
        found << QString::number(shown.catalogueRow(i));
        QCOMPARE(shown.shownRow(shown.catalogueRow(i)), i);
    }
    QCOMPARE(found.join(QLatin1Char(',')), kept);
    QCOMPARE(shown.catalogueRow(shown.count()), -1);
    QCOMPARE(shown.catalogueRow(-1), -1);
    // Starts one row before the catalogue and ends one past it, so both edges are asked for as
    // well.
    for (int row = -1; row <= count; ++row)
        QCOMPARE(shown.contains(row), found.contains(QString::number(row)));
}

void TestFamilyCoverage::filteredModelAndSearch()
{
    // Alpha 0, Beta 1, Bravo 2, Default 3, Delta 4; shown: Beta, Default, Delta.
    const auto catalogue = catalogueOf(QStringLiteral("Delta,Bravo,Beta,Alpha"));
    // The count must equal the catalogue's, 5 here, or the model refuses the rows.
    const auto shown = std::make_shared<const ShownRows>(std::vector<int>{1, 3, 4}, catalogue->count());
    InstalledFamiliesModel model(QStringLiteral("sample"));
    model.setCatalogue(catalogue);
    // Set after the catalogue, because setting a catalogue drops the rows shown.
    model.setShownRows(shown);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Default"));
    QCOMPARE(model.index(2, 0).data(FamilyListModel::FamilyNameRole).toByteArray(), QByteArray("Delta"));
    // Two numberings meet here: row 1 of the model is row 3 of the catalogue, and row 4 of the
    // catalogue is row 2 of the model. Bravo is hidden, so it has no model row and gives -1.
    QCOMPARE(model.catalogueRow(1), 3);
    QCOMPARE(model.modelRow(4), 2);
    QCOMPARE(model.modelRow(2), -1);
    // The list's own find requests answer rows of the list: "d" finds Default at row 1.
    const QModelIndexList found = model.match(model.index(0, 0), Qt::DisplayRole, QStringLiteral("d"));
    // Delta begins with "d" too, but one answer comes back, the earlier row.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.front().row(), 1);
    QCOMPARE(model.match(model.index(0, 0), Qt::DisplayRole, QStringLiteral("br")).size(), 0);
    // Type-to-find looks at the shown rows alone.
    const TypeToFind finder(catalogue);
    // The finder answers in catalogue rows. Without the shown rows it finds the hidden Bravo at 2;
    // with them "br" finds nothing, and "de" gives 3, not the model's 1.
    QCOMPARE(finder.find(TypeToFind::Request::PartialText, "b", 0), 1);
    QCOMPARE(finder.find(TypeToFind::Request::PartialText, "br", 0), 2);
    QCOMPARE(finder.find(TypeToFind::Request::PartialText, "br", 0, shown.get()), -1);
    QCOMPARE(finder.find(TypeToFind::Request::PartialText, "a", 0, shown.get()), -1);
    QCOMPARE(finder.find(TypeToFind::Request::PartialText, "de", 0, shown.get()), 3);
    // Rows of another catalogue are refused; a new catalogue shows every row.
    model.setShownRows(std::make_shared<const ShownRows>(std::vector<int>{0}, 9));
    // The refused rows leave the earlier filter in place, so the count is still 3 and not 5 or 1.
    QCOMPARE(model.rowCount(), 3);
    model.setCatalogue(catalogueOf(QStringLiteral("Delta,Bravo")));
    // The new catalogue is Bravo, Default and Delta, so 3 is also its full size. The check that
    // follows is what shows that the filter is gone.
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(!model.shownRows());
    // A null pointer means no filter, and model rows then equal catalogue rows.
    model.setShownRows(nullptr);
    QCOMPARE(model.catalogueRow(2), 2);
}

QTEST_GUILESS_MAIN(TestFamilyCoverage)
#include "tst_familycoverage.moc"
