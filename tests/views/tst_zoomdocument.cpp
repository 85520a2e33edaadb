/*
 * Checks the text document built for the zoom view: a ladder of nine sizes when a font is chosen,
 * or a single notice when the list is empty. Helpers make the source data and break a block into
 * its formatted runs, which the tests then compare with the expected text, font and colour. The
 * view's own font is checked beside the document, because some text is left without a format of
 * its own. The last test builds into one document repeatedly to show that nothing of the earlier
 * content stays.
 */
#include "views/SampleStyle.h"
#include "views/ZoomDocument.h"

#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace quillmere;

namespace {

const QString Sample = QStringLiteral("AaBb 12");

// The three families differ so that a run drawn with the wrong one fails the comparison. The
// designated initialisers must stay in the order in which ZoomSource declares its members.
ZoomSource source(std::uint8_t flags = 0, const QString &family = QStringLiteral("Alpha Serif"))
{
    return ZoomSource{.hasFont = true,
                      .family = family,
                      .labelFamily = QStringLiteral("Quill Sans"),
                      .uiFamily = QStringLiteral("beta Mono"),
                      .flags = flags,
                      .textColor = 0x00336699, // red 0x99, green 0x66, blue 0x33
                      .sampleText = Sample};
}

// Everything but hasFont stays filled in, so the notice tests also show that the sample family and
// the style flags are left unused.
ZoomSource emptyList(std::uint8_t flags = 0)
{
    ZoomSource s = source(flags);
    s.hasFont = false;
    return s;
}

struct Fragment
{
    QString text;
    QTextCharFormat format;
};

// Qt joins neighbouring text of equal format into one fragment, so the list has one entry per
// change of format, in text order. An empty block gives an empty list.
QList<Fragment> fragmentsOf(const QTextBlock &block)
{
    QList<Fragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.append({it.fragment().text(), it.fragment().charFormat()});
    return fragments;
}

// The flag bits are 1 bold, 2 italic, 4 underline and 8 strike-out, so 6 means italic and
// underlined. A failed comparison returns from this helper only; the calling test is marked as
// failed but carries on.
void verifyFont(const QTextCharFormat &format, const QString &family, int pointSize, std::uint8_t flags)
{
    QCOMPARE(format.fontFamilies().toStringList(), QStringList{family});
    QCOMPARE(format.fontPointSize(), qreal(pointSize));
    QCOMPARE(format.fontWeight(), flags & 1 ? int(QFont::Bold) : int(QFont::Normal));
    QCOMPARE(format.fontItalic(), bool(flags & 2));
    QCOMPARE(format.fontUnderline(), bool(flags & 4));
    QCOMPARE(format.fontStrikeOut(), bool(flags & 8));
    // A family's missing glyphs show as its own, never borrowed.
    QVERIFY(format.font().styleStrategy() & QFont::NoFontMerging);
}

} // namespace

class TestZoomDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ladder_data();
    void ladder();
    void lines_data();
    void lines();
    void notice_data();
    void notice();
    void rebuildReplacesEverything();
};

void TestZoomDocument::ladder_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("label");
    QTest::newRow("first, one digit: three blanks") << 0 << 8 << "8   ";
    QTest::newRow("second") << 1 << 12 << "12  ";
    QTest::newRow("third") << 2 << 18 << "18  ";
    QTest::newRow("fourth") << 3 << 24 << "24  ";
    QTest::newRow("fifth") << 4 << 36 << "36  ";
    QTest::newRow("sixth") << 5 << 48 << "48  ";
    QTest::newRow("seventh") << 6 << 60 << "60  ";
    QTest::newRow("eighth") << 7 << 72 << "72  ";
    QTest::newRow("last") << 8 << 84 << "84  ";
}

void TestZoomDocument::ladder()
{
    QFETCH(int, line);
    QFETCH(int, size);
    QFETCH(QString, label);
    // The line number counts from 0, and at() throws if the ladder has become shorter than the
    // rows expect.
    QCOMPARE(ZoomSizes.at(std::size_t(line)), size);
    QCOMPARE(zoomLabel(size), label);
}

void TestZoomDocument::lines_data()
{
    QTest::addColumn<int>("flags");
    QTest::newRow("no style") << 0;
    QTest::newRow("bold: the labels stay plain") << 1;
    QTest::newRow("italic and underline") << 6;
    QTest::newRow("strike-out") << 8;
    QTest::newRow("all four") << 15;
}

void TestZoomDocument::lines()
{
    QFETCH(int, flags);
    const ZoomDocument zoom(source(std::uint8_t(flags)));
    QTextDocument document;
    zoom.build(document);

    // Each size line is followed by one empty line.
    QCOMPARE(document.blockCount(), 18);
    const QColor colour(0x99, 0x66, 0x33);
    for (std::size_t i = 0; i < ZoomSizes.size(); ++i) {
        const int size = ZoomSizes[i];
        // Size lines sit at even block numbers with their empty lines between them: the size at
        // index 8 is block 16, and its empty line is block 17.
        const QTextBlock line = document.findBlockByNumber(int(2 * i));
        QCOMPARE(line.text(), zoomLabel(size) + Sample);
        const QList<Fragment> parts = fragmentsOf(line);
        // Label, blank and sample must remain three separate formats; if two became equal, their
        // runs would merge and the count would drop.
        QCOMPARE(parts.size(), 3);
        // left(3) takes in the padding: for size 8 the run is the digit and two blanks, and the
        // third blank is the next run.
        QCOMPARE(parts[0].text, zoomLabel(size).left(3));
        verifyFont(parts[0].format, QStringLiteral("Quill Sans"), 8, 0);
        QCOMPARE(parts[0].format.foreground().color(), colour);
        // The fourth label character keeps the view's own format.
        QCOMPARE(parts[1].text, QStringLiteral(" "));
        QVERIFY2(parts[1].format.properties().isEmpty(), qPrintable(QString::number(parts[1].format.properties().size())));
        QCOMPARE(parts[2].text, Sample);
        verifyFont(parts[2].format, QStringLiteral("Alpha Serif"), size, std::uint8_t(flags));
        QCOMPARE(parts[2].format.foreground().color(), colour);
        // What is opened ahead for a family is what its lines use.
        QCOMPARE(parts[2].format, zoom.sampleFormat(size));

        const QTextBlock empty = line.next();
        QVERIFY(empty.text().isEmpty());
        QVERIFY(empty.charFormat().properties().isEmpty());
    }
    // The view's own font: the family's face and style at 8 points.
    const QFont view = zoom.viewFont();
    QCOMPARE(view.families(), QStringList{QStringLiteral("Alpha Serif")});
    QCOMPARE(view.pointSize(), 8);
    // The style reaches the view's font although the labels stay plain: with flags 1 the view is
    // bold while the label run has normal weight.
    QCOMPARE(view.bold(), bool(flags & 1));
    QCOMPARE(view.underline(), bool(flags & 4));
    QVERIFY(view.styleStrategy() & QFont::NoFontMerging);
}

void TestZoomDocument::notice_data()
{
    QTest::addColumn<int>("flags");
    QTest::newRow("no style") << 0;
    QTest::newRow("italic and underline do not reach the notice") << 6;
}

void TestZoomDocument::notice()
{
    QFETCH(int, flags);
    const ZoomDocument zoom(emptyList(std::uint8_t(flags)));
    QTextDocument document;
    zoom.build(document);

    QCOMPARE(document.blockCount(), 2);
    const QList<Fragment> parts = fragmentsOf(document.firstBlock());
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0].text, QStringLiteral("Selected list is empty."));
    // Flags 1 is expected whatever the source holds, as the notice is bold by itself and takes
    // only its colour from the source.
    verifyFont(parts[0].format, QStringLiteral("beta Mono"), 10, 1);
    QCOMPARE(parts[0].format.foreground().color(), QColor(0x99, 0x66, 0x33));
    QVERIFY(document.lastBlock().text().isEmpty());

    const QFont view = zoom.viewFont();
    QCOMPARE(view.families(), QStringList{QStringLiteral("beta Mono")});
    QCOMPARE(view.pointSize(), 8);
    QVERIFY(!view.bold() && !view.italic() && !view.underline());
}

void TestZoomDocument::rebuildReplacesEverything()
{
    QTextDocument document;
    ZoomDocument(source()).build(document);
    // The same document is filled again on purpose: 18 blocks must shrink to 2, which appending
    // would not give.
    ZoomDocument(emptyList()).build(document);
    QCOMPARE(document.blockCount(), 2);
    QCOMPARE(document.firstBlock().text(), QStringLiteral("Selected list is empty."));

    // Markup in the sample is text, and the new family replaces the old.
    ZoomSource markup = source(0, QStringLiteral("Quill Symbols"));
    // Read as HTML, this would lose its tags and turn the entity into a plain ampersand.
    markup.sampleText = QStringLiteral("<b>x</b> &amp;");
    ZoomDocument(markup).build(document);
    QCOMPARE(document.blockCount(), 18);
    const QTextBlock last = document.findBlockByNumber(16);
    QCOMPARE(last.text(), QStringLiteral("84  <b>x</b> &amp;"));
    // Index 2 is the sample run, after the label and its blank.
    verifyFont(fragmentsOf(last).at(2).format, QStringLiteral("Quill Symbols"), 84, 0);
}

QTEST_MAIN(TestZoomDocument)
#include "tst_zoomdocument.moc"
