// Finding an installed family by the beginning of its name.
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/TypeToFind.h"

#include <QCollator>
#include <QTest>

using namespace quillmere;

namespace {

// alpha, Beta, Bravo, Default, Delta, Echo, Élan, as the catalogue sorts them.
std::shared_ptr<const FamilyCatalogue> catalogue()
{
    // Six names go in unsorted and seven come out, because build supplies Default itself. The rows
    // that the start columns rely on are alpha 0, Beta 1, Bravo 2, Default 3, Delta 4, Echo 5 and
    // Élan 6. Adding a name here shifts them.
    return FamilyCatalogue::build({"Echo", "Delta", "Bravo", "Beta", "alpha", "\xc3\x89lan"}, QCollator());
}

} // namespace

// Tests the search from the inside out: comparing one name with the typed text, deciding which
// characters may be typed, finding a row in the catalogue, and finally the same search reached
// through the list model's match().
class TestTypeToFind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matches_data();
    void matches();
    void accepts_data();
    void accepts();
    void find_data();
    void find();
    void listFindRequests_data();
    void listFindRequests();
};

void TestTypeToFind::matches_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("match");
    QTest::newRow("same case") << QByteArray("Delta") << QByteArray("Del") << true;
    QTest::newRow("lower text, upper name") << QByteArray("Delta") << QByteArray("de") << true;
    QTest::newRow("upper text, lower name") << QByteArray("alpha") << QByteArray("AL") << true;
    QTest::newRow("whole name") << QByteArray("Echo") << QByteArray("ECHO") << true;
    QTest::newRow("longer than the name") << QByteArray("Echo") << QByteArray("Echoes") << false;
    QTest::newRow("inside, not at the start") << QByteArray("Delta") << QByteArray("elt") << false;
    // By the usual rule an empty text begins every name. Here it must match none, so that an empty
    // search selects nothing.
    QTest::newRow("empty text matches nothing") << QByteArray("Delta") << QByteArray() << false;
    QTest::newRow("blank is compared as it is") << QByteArray("Quill Sans") << QByteArray("quill s") << true;
    // The capital is C3 89 and the small letter C3 A9. Case is ignored for the ASCII letters
    // alone, so the second bytes differ.
    QTest::newRow("only a to z change case") << QByteArray("\xc3\x89lan") << QByteArray("\xc3\xa9lan") << false;
    QTest::newRow("other bytes compared as they are") << QByteArray("\xc3\x89lan") << QByteArray("\xc3\x89LA") << true;
    // The two brackets are 0x5B and 0x7B, just 0x20 apart like A and a. Folding case by that bit
    // without checking for a letter would make them match.
    QTest::newRow("punctuation is not a letter") << QByteArray("[Font]") << QByteArray("{") << false;
}

void TestTypeToFind::matches()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, text);
    QFETCH(bool, match);
    QCOMPARE(TypeToFind::matches(name.toStdString(), text.toStdString()), match);
}

void TestTypeToFind::accepts_data()
{
    QTest::addColumn<uint>("character");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("opens"); // typed into the Installed list, it opens the search box
    QTest::newRow("a") << uint('a') << true << true;
    QTest::newRow("Z") << uint('Z') << true << true;
    // Blank, Backspace and DEL are accepted as typed input but do not open the search box: opening
    // it takes a letter.
    QTest::newRow("blank") << uint(' ') << true << false;
    QTest::newRow("Backspace") << 8u << true << false;
    QTest::newRow("DEL") << 127u << true << false;
    QTest::newRow("digit") << uint('7') << false << false;
    QTest::newRow("full stop") << uint('.') << false << false;
    // This row and the next three sit directly outside the two letter ranges, so a range check
    // that is off by one fails here.
    QTest::newRow("at sign, before A") << uint('@') << false << false;
    QTest::newRow("bracket, after Z") << uint('[') << false << false;
    QTest::newRow("backquote, before a") << uint('`') << false << false;
    QTest::newRow("brace, after z") << uint('{') << false << false;
    QTest::newRow("accented letter") << 0xE9u << false << false;
    QTest::newRow("Cyrillic letter") << 0x416u << false << false;
    QTest::newRow("tab") << 9u << false << false;
}

void TestTypeToFind::accepts()
{
    QFETCH(uint, character);
    QFETCH(bool, accepted);
    QFETCH(bool, opens);
    QCOMPARE(TypeToFind::accepts(char32_t(character)), accepted);
    QCOMPARE(TypeToFind::opensSearch(char32_t(character)), opens);
}

void TestTypeToFind::find_data()
{
    using R = TypeToFind::Request;
    // Carried as a plain int, so the enum needs no meta-type of its own. The test casts it back.
    QTest::addColumn<int>("request");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("start");
    // QtTest turns a plain string literal streamed into a row into a QString, which suits this
    // column. The text column holds QByteArray and therefore needs its values spelled out.
    QTest::addColumn<QString>("found"); // the family found, or empty
    // clang-format off
    QTest::newRow("first of two")              << int(R::PartialText)  << QByteArray("b")   << 0 << "Beta";
    QTest::newRow("narrowed")                  << int(R::PartialText)  << QByteArray("br")  << 0 << "Bravo";
    QTest::newRow("de finds Default first")    << int(R::PartialText)  << QByteArray("de")  << 0 << "Default";
    // Default comes earlier, in row 3, but its third letter is f, so the search goes on to Delta
    // in row 4.
    QTest::newRow("del passes Default")        << int(R::PartialText)  << QByteArray("del") << 0 << "Delta";
    QTest::newRow("exact asks the same")       << int(R::ExactText)    << QByteArray("ec")  << 0 << "Echo";
    QTest::newRow("nothing begins so")         << int(R::PartialText)  << QByteArray("x")   << 0 << "";
    QTest::newRow("empty text")                << int(R::PartialText)  << QByteArray()      << 0 << "";
    QTest::newRow("by data: never")            << int(R::ByData)       << QByteArray("b")   << 0 << "";
    QTest::newRow("nearest a point: never")    << int(R::NearestPoint) << QByteArray("b")   << 0 << "";
    // The start row itself is searched: Beta in row 1 is passed over and Bravo in row 2 is found.
    QTest::newRow("from the start row on")     << int(R::PartialText)  << QByteArray("b")   << 2 << "Bravo";
    // Only alpha in row 0 begins with a, and it lies before the start.
    QTest::newRow("no wrap to earlier rows")   << int(R::PartialText)  << QByteArray("a")   << 1 << "";
    QTest::newRow("start at the last row")     << int(R::PartialText)  << QByteArray("\xc3\x89") << 6 << QString::fromUtf8("\xc3\x89lan");
    // Only Élan is left from row 6 on, and its first byte is C3, not e. Echo in row 5 is already
    // behind.
    QTest::newRow("the last row only")         << int(R::PartialText)  << QByteArray("e")   << 6 << "";
    QTest::newRow("start past the end")        << int(R::PartialText)  << QByteArray("e")   << 99 << "";
    // A start below 0 is treated as row 0, while one past the end finds nothing.
    QTest::newRow("negative start from row 0") << int(R::PartialText)  << QByteArray("al")  << -4 << "alpha";
    // clang-format on
}

void TestTypeToFind::find()
{
    QFETCH(int, request);
    QFETCH(QByteArray, text);
    QFETCH(int, start);
    QFETCH(QString, found);
    const TypeToFind finder(catalogue());
    QCOMPARE(finder.catalogue()->count(), 7);
    const int row = finder.find(TypeToFind::Request(request), text.toStdString(), start);
    // A negative row means that nothing was found. It becomes an empty string, as the column has
    // it, and is never used to ask for a name.
    QCOMPARE(row >= 0 ? QString::fromStdString(finder.catalogue()->name(row)) : QString(), found);
}

void TestTypeToFind::listFindRequests_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("found");
    // clang-format off
    QTest::newRow("keyboard search")        << int(Qt::MatchStartsWith | Qt::MatchWrap) << "de" << 0 << "Default";
    // Fixed-string matching in Qt normally wants the whole text. This model treats it as a search
    // by beginning, so DEL finds Delta.
    QTest::newRow("exact asks the same")    << int(Qt::MatchFixedString)                << "DEL" << 0 << "Delta";
    // The wrap flag is passed but has no effect: wrapping round would reach alpha in row 0.
    QTest::newRow("no wrap past the end")   << int(Qt::MatchStartsWith | Qt::MatchWrap) << "al" << 1 << "";
    // "elt" does occur inside Delta, so an empty result shows that the model does not fall back on
    // Qt's own matching.
    QTest::newRow("other kinds find nothing") << int(Qt::MatchContains)                 << "elt" << 0 << "";
    // Qt's usual case-insensitive comparison would find Élan here. The model must keep to the byte
    // rule of TypeToFind.
    QTest::newRow("only a to z change case") << int(Qt::MatchStartsWith)                << QString::fromUtf8("\xc3\xa9") << 0 << "";
    // clang-format on
}

void TestTypeToFind::listFindRequests()
{
    QFETCH(int, flags);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(QString, found);
    InstalledFamiliesModel model(QStringLiteral("sample"));
    // The catalogue must be set before the search, because index(start, 0) is valid only for a row
    // that exists.
    model.setCatalogue(catalogue());
    const QModelIndexList hits = model.match(model.index(start, 0), Qt::DisplayRole, text, 1, Qt::MatchFlags(flags));
    QCOMPARE(hits.isEmpty() ? QString() : hits.first().data().toString(), found);
}

// Runs with a QCoreApplication only: the model is used without a view, so no display is needed.
QTEST_GUILESS_MAIN(TestTypeToFind)
#include "tst_typetofind.moc"
