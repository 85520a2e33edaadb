// The sample each row draws while the person has typed no text: the
// program's own where the face has it, else one the face can draw, in the
// Installed and Selected lists and the Zoom view; the person's own text as
// typed. And a family that Qt knows only as another name of a face is drawn
// in that face.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyListModel.h"

#include "FixtureFonts.h"
#include "FormFixture.h"
#include "Ink.h"
#include "SfntBuilder.h"
#include "TestFiles.h"
#include "TestText.h"
#include "TextRecorder.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QFontInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTextEdit>

#include <algorithm>
#include <cstdlib>
#include <utility>

using namespace quillmere;
using namespace quillmere::test;

namespace {

constexpr auto run = codeRun;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

const QString DefaultSample = QStringLiteral("AaBbCcDdEeFfGgHhIi 1234567890 .,+-:*?!");

// The faces of these tests, each a family of its own:
//   Latin Face     printable ASCII
//   Letters Face   the Latin letters and a space, no digits
//   Thai Face      the Thai block and a space (fontconfig: "th")
//   Arabic Face    the Arabic block and a space (fontconfig: "ar", "fa", ...)
//   Dingbat Face   the Dingbats block only (no language)
//   Private Face   256 private-use codes only
//   Quill Arrows   the Arrows block and the larger Dingbats block
//   Tall Face      Javanese letters far above and below the line, taller
//                  than a row (no language)
//   Raised Face    Javanese letters above the line, within a row's height
//   Quill Test     ASCII, tall glyphs; "Quill Test Thin" (ID 1) is a second
//                  name of a face whose typographic family is Quill Test,
//                  style Thin, short glyphs: Qt knows it only as an alias.
struct Fonts
{
    Fonts()
    {
        root = dir.path().toStdString();
        QString ascii = run(0x20, 0x7E);
        add("latin.ttf", SfntBuilder::withFamily("Latin Face", "Regular").setCharacters(utf8(ascii)));
        add("letters.ttf", SfntBuilder::withFamily("Letters Face", "Regular")
                               .setCharacters(utf8(QStringLiteral(" ") + run('A', 'Z') + run('a', 'z'))));
        add("thai.ttf", SfntBuilder::withFamily("Thai Face", "Regular")
                            .setCharacters(utf8(QStringLiteral(" ") + run(0x0E01, 0x0E3A) + run(0x0E3F, 0x0E5B))));
        add("arabic.ttf", SfntBuilder::withFamily("Arabic Face", "Regular")
                              .setCharacters(utf8(QStringLiteral(" ") + run(0x0600, 0x06FF))));
        add("dingbat.ttf", SfntBuilder::withFamily("Dingbat Face", "Regular").setCharacters(utf8(run(0x2701, 0x27BF))));
        add("private.ttf", SfntBuilder::withFamily("Private Face", "Regular").setCharacters(utf8(run(0xE000, 0xE0FF))));
        add("arrows.ttf", SfntBuilder::withFamily("Quill Arrows", "Regular")
                              .setCharacters(utf8(run(0x2190, 0x21FF) + run(0x2701, 0x27BF))));
        const std::string javanese = utf8(QStringLiteral(" ") + run(0xA984, 0xA9B2));
        add("tall.ttf", SfntBuilder::withFamily("Tall Face", "Regular")
                            .setCharacters(javanese)
                            .setGlyphHeight(1500)
                            .setGlyphDepth(700));
        add("raised.ttf",
            SfntBuilder::withFamily("Raised Face", "Regular").setCharacters(javanese).setGlyphHeight(1100));
        add("test.ttf", SfntBuilder::withFamily("Quill Test", "Regular").setCharacters(utf8(ascii)).setGlyphHeight(700));
        add("test-thin.ttf", SfntBuilder::withFamily("Quill Test Thin", "Thin")
                                 .addName(16, "Quill Test")
                                 .addName(17, "Thin")
                                 .setWeight(100)
                                 .setCharacters(utf8(ascii))
                                 .setGlyphHeight(300));
        ok = ok && writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache");
    }
    void add(const std::string &file, const SfntBuilder &font)
    {
        ok = ok && writeFile(root / "fonts" / file, font.build());
    }
    QString conf() const { return QString::fromStdString((root / "fonts.conf").string()); }

    QTemporaryDir dir;
    std::filesystem::path root;
    bool ok = true;
};

const QByteArray Selected = "Thai Face\r\nLatin Face\r\n";

QModelIndex sampleOf(QTableView *list, const QString &family)
{
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, family, 1, Qt::MatchFixedString);
    return found.size() == 1 ? found.first().siblingAtColumn(FamilyListModel::TextColumn) : QModelIndex();
}

// What a screen reader reads from a cell.
QString accessibleText(QTableView *view, const QModelIndex &index)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface *cell = table && table->tableInterface()
                                     ? table->tableInterface()->cellAt(index.row(), index.column())
                                     : nullptr;
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
}

// The cell's pixels as the view draws them.
QImage cellImage(QTableView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    return view->viewport()->grab(view->visualRect(index)).toImage();
}

// The first and last pixel rows with ink (dark pixels), or {-1, -1}.
std::pair<int, int> inkRows(const QImage &image)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// The pixel rows of ink of text drawn in family at pixels, with room to
// spare above and below the line.
int fullInk(const QString &family, const QString &text, int pixels)
{
    const QImage image = familyImage(family, text, pixels, 1000, 6, 3);
    const auto [first, last] = inkRows(image);
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

class TestFaceSamples : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsDrawWhatTheirFaceCan_data();
    void rowsDrawWhatTheirFaceCan();
    void ownTextIsDrawnAsTyped();
    void aliasNamesDrawTheirOwnFace();
    void samplesStayInsideTheirRow_data();
    void samplesStayInsideTheirRow();
};

void TestFaceSamples::rowsDrawWhatTheirFaceCan_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("sample");
    // clang-format off
    QTest::newRow("Latin: the program's own")  << "Latin Face"   << DefaultSample;
    QTest::newRow("no digits: letters alone")  << "Letters Face" << "AaBbCcDdEeFfGgHhIiJj";
    QTest::newRow("Thai: letters and digits")  << "Thai Face"    << run(0x0E01, 0x0E14) + u' ' + run(0x0E50, 0x0E59);
    QTest::newRow("Arabic: letters and digits") << "Arabic Face" << QChar(0x0621) + run(0x0627, 0x0639) + u' ' + run(0x0660, 0x0669);
    QTest::newRow("symbols: their own block")  << "Dingbat Face" << run(0x2701, 0x2714);
    QTest::newRow("private use only")          << "Private Face" << run(0xE000, 0xE013);
    QTest::newRow("the block the name says")   << "Quill Arrows" << run(0x2190, 0x21A3);
    // clang-format on
}

void TestFaceSamples::rowsDrawWhatTheirFaceCan()
{
    QFETCH(QString, family);
    QFETCH(QString, sample);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w(Selected, 18, fonts.conf());
    QTableView *list = w.all();
    const QModelIndex cell = sampleOf(list, family);
    QVERIFY(cell.isValid());
    const QString text = cell.data(Qt::DisplayRole).toString();
    QCOMPARE(text, sample);
    // What is drawn and what a screen reader reads are the same text.
    // Drawn in visual order: a right-to-left run comes reversed.
    const auto sorted = [](QString text) {
        std::sort(text.begin(), text.end());
        return text;
    };
    QCOMPARE(sorted(paintedText(list, cell)), sorted(sample));
    QCOMPARE(accessibleText(list, cell), sample);
}

void TestFaceSamples::ownTextIsDrawnAsTyped()
{
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w(Selected, 18, fonts.conf());
    const QString thai = run(0x0E01, 0x0E14) + u' ' + run(0x0E50, 0x0E59);
    const auto zoomText = [&w] {
        w.run(QStringLiteral("tab:2"));
        return child<QTextEdit>(*w.form, "RichEditScal")->toPlainText();
    };
    // The Selected list and the Zoom view draw the face's own sample too.
    QCOMPARE(sampleOf(w.sel(), QStringLiteral("Thai Face")).data().toString(), thai);
    QCOMPARE(sampleOf(w.sel(), QStringLiteral("Latin Face")).data().toString(), DefaultSample);
    w.run(QStringLiteral("tab:1"));
    w.run(QStringLiteral("sel:0"));
    QCOMPARE(zoomText().count(thai), 9);

    // The person's text, boxes and all, in every row and every view.
    const QString typed = QStringLiteral("Ok ก");
    child<QLineEdit>(*w.form, "EditSampleTextAll")->setText(typed);
    for (QTableView *list : {w.all(), w.sel()}) {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex cell = list->model()->index(row, FamilyListModel::TextColumn);
            QCOMPARE(cell.data().toString(), typed);
        }
    }
    QCOMPARE(paintedText(w.all(), sampleOf(w.all(), QStringLiteral("Dingbat Face"))), typed);
    QCOMPARE(zoomText().count(typed), 9);

    // Blank again: each face's own sample is back.
    child<QLineEdit>(*w.form, "EditSampleTextAll")->setText(QString());
    QCOMPARE(sampleOf(w.all(), QStringLiteral("Thai Face")).data().toString(), thai);
    QCOMPARE(zoomText().count(thai), 9);
}

void TestFaceSamples::aliasNamesDrawTheirOwnFace()
{
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w("Quill Test Thin\r\n", 18, fonts.conf());
    QTableView *list = w.all();
    const QModelIndex thin = sampleOf(list, QStringLiteral("Quill Test Thin"));
    const QModelIndex regular = sampleOf(list, QStringLiteral("Quill Test"));
    QVERIFY(thin.isValid() && regular.isValid());
    QCOMPARE(thin.data().toString(), regular.data().toString());
    // The same text in two faces: the short glyphs of Thin, not Regular's.
    const QImage thinImage = cellImage(list, thin);
    QVERIFY(!thinImage.isNull());
    QVERIFY(thinImage != cellImage(list, regular));

    // The Zoom view and the character map draw the same face.
    w.run(QStringLiteral("tab:1"));
    w.run(QStringLiteral("sel:0"));
    w.run(QStringLiteral("tab:2"));
    const QTextBlock line = child<QTextEdit>(*w.form, "RichEditScal")->document()->firstBlock();
    QTextBlock::iterator fragment = line.begin();
    for (QTextBlock::iterator next = fragment; !next.atEnd(); ++next)
        fragment = next;
    QCOMPARE(QFontInfo(fragment.fragment().charFormat().font()).styleName(), QStringLiteral("Thin"));
}

void TestFaceSamples::samplesStayInsideTheirRow_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("taller than the row: shrunk to fit") << "Tall Face" << true;
    QTest::newRow("above the line but not too tall: moved, kept whole") << "Raised Face" << false;
    QTest::newRow("an ordinary face: as it was") << "Latin Face" << false;
}

void TestFaceSamples::samplesStayInsideTheirRow()
{
    QFETCH(QString, family);
    QFETCH(bool, shrunk);
    Fonts fonts;
    QVERIFY(fonts.ok);
    World w(Selected, 18, fonts.conf());
    QTableView *list = w.all();
    const QModelIndex cell = sampleOf(list, family);
    QVERIFY(cell.isValid());
    QVERIFY(!list->selectionModel()->isRowSelected(cell.row()));
    // The rows keep the height the list's font gives them.
    QCOMPARE(list->rowHeight(cell.row()), list->verticalHeader()->defaultSectionSize());

    // The cell as the delegate paints it (the grid lines lie outside it).
    const QImage image = cellImage(list, cell);
    const auto [first, last] = inkRows(image);
    QVERIFY(first >= 0);
    // No ink touches the edges of the row: none was cut off there, and none
    // goes on into the rows above or below.
    QVERIFY2(first > 0 && last < image.height() - 1,
             qPrintable(QStringLiteral("ink in rows %1 to %2 of %3").arg(first).arg(last).arg(image.height())));
    const int drawn = last - first + 1;
    const int full = fullInk(family, cell.data().toString(), qRound(18 * list->logicalDpiY() / 72.0));
    if (shrunk) {
        QVERIFY2(full > image.height(), qPrintable(QString::number(full)));
        QVERIFY2(drawn < full && drawn >= image.height() * 3 / 4, qPrintable(QString::number(drawn)));
    } else {
        QVERIFY2(std::abs(drawn - full) <= 1, qPrintable(QStringLiteral("%1 of %2").arg(drawn).arg(full)));
    }
}

QTEST_MAIN(TestFaceSamples)
#include "tst_facesamples.moc"
