#include "CharMapPixels.h"

#include <QFontInfo>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace quillmere;
using namespace quillmere::test;

// The painted character map, read on its pixels.
class TestCharMapPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gridLines_data();
    void gridLines();
    void selectedCellFill_data();
    void selectedCellFill();
    void fillStaysInItsCell_data();
    void fillStaysInItsCell();
    void silverBackgroundFillsNothing();
    void emptyListNotice_data();
    void emptyListNotice();
    void cellShowsTheFontsOwnGlyph_data();
    void cellShowsTheFontsOwnGlyph();
    void symbolFontLabelsShowTheTypedCharacter();
    void enlargedCharacterCentred_data();
    void enlargedCharacterCentred();
    void numberLabels_data();
    void numberLabels();
    void noLabelsWithoutANumberingMode();
    void tinyMapsPaint_data();
    void tinyMapsPaint();
    void zeroSizeGivesAnEmptyImage_data();
    void zeroSizeGivesAnEmptyImage();
};

void TestCharMapPainter::gridLines_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("776x355")         << QSize(776, 355)   << qreal(1);
    QTest::newRow("776x355 at 2")    << QSize(776, 355)   << qreal(2);
    QTest::newRow("1920x1000")       << QSize(1920, 1000) << qreal(1);
    QTest::newRow("tall 300x700")    << QSize(300, 700)   << qreal(1);
    QTest::newRow("244x244 at 2")    << QSize(244, 244)   << qreal(2);
}

// The only all-silver columns and rows are the grid lines: 1 logical pixel
// wide at their truncated positions, no frame at the map's edges.
void TestCharMapPainter::gridLines()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    CharMapPainter painter;
    const QImage image = painter.paint(sceneOf(AlphaSerif, size, -1, ratio));
    QCOMPARE(image.size(), size * ratio);
    QCOMPARE(image.devicePixelRatio(), ratio);

    const CharGrid grid(size.width(), size.height());
    QList<int> expectedColumns, expectedRows, columns, rows;
    for (int i = 1; i < CharGrid::Columns; ++i)
        for (int k = 0; k < int(ratio); ++k)
            expectedColumns << int(grid.verticalLine(i) * ratio) + k;
    for (int i = 1; i < CharGrid::Rows; ++i)
        for (int k = 0; k < int(ratio); ++k)
            expectedRows << int(grid.horizontalLine(i) * ratio) + k;
    for (int x = 0; x < image.width(); ++x) {
        bool all = true;
        for (int y = 0; y < image.height() && all; ++y)
            all = is(image, x, y, Silver);
        if (all)
            columns << x;
    }
    for (int y = 0; y < image.height(); ++y) {
        bool all = true;
        for (int x = 0; x < image.width() && all; ++x)
            all = is(image, x, y, Silver);
        if (all)
            rows << y;
    }
    QCOMPARE(columns, expectedColumns);
    QCOMPARE(rows, expectedRows);
}

void TestCharMapPainter::selectedCellFill_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("code");
    QTest::newRow("top-left 32")            << QSize(776, 355)   << qreal(1) << 32;
    QTest::newRow("top-right 47")           << QSize(776, 355)   << qreal(1) << 47;
    QTest::newRow("bottom-left 240")        << QSize(776, 355)   << qreal(1) << 240;
    QTest::newRow("bottom-right 255")       << QSize(776, 355)   << qreal(1) << 255;
    QTest::newRow("inside 65")              << QSize(776, 355)   << qreal(1) << 65;
    QTest::newRow("1920x1000, 255")         << QSize(1920, 1000) << qreal(1) << 255;
    QTest::newRow("ratio 2, top-left 32")   << QSize(776, 355)   << qreal(2) << 32;
    QTest::newRow("ratio 2, inside 65")     << QSize(776, 355)   << qreal(2) << 65;
    QTest::newRow("ratio 2, bottom-right")  << QSize(400, 300)   << qreal(2) << 255;
}

// The selected cell is filled with the text colour up to its grid lines (up
// to the image's edge on the outside); the lines stay silver and the cells
// beyond them keep the paper colour.
void TestCharMapPainter::selectedCellFill()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(int, code);
    CharMapPainter painter;
    const QImage image = painter.paint(sceneOf(AlphaSerif, size, code, ratio));
    const CharGrid grid(size.width(), size.height());
    const QRect inside = toDevice(interiorOf(grid, code), ratio);
    const int d = int(ratio);

    for (int x = inside.left(); x <= inside.right(); ++x) {
        QVERIFY2(is(image, x, inside.top(), Text), qPrintable(QStringLiteral("top edge at x %1").arg(x)));
        QVERIFY2(is(image, x, inside.bottom(), Text), qPrintable(QStringLiteral("bottom edge at x %1").arg(x)));
        if (inside.top() > 0) {
            QVERIFY(is(image, x, inside.top() - 1, Silver) && is(image, x, inside.top() - d, Silver));
            QVERIFY(is(image, x, inside.top() - d - 1, Back));
        }
        if (inside.bottom() < image.height() - 1) {
            QVERIFY(is(image, x, inside.bottom() + 1, Silver) && is(image, x, inside.bottom() + d, Silver));
            QVERIFY(is(image, x, inside.bottom() + d + 1, Back));
        }
    }
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        QVERIFY2(is(image, inside.left(), y, Text), qPrintable(QStringLiteral("left edge at y %1").arg(y)));
        QVERIFY2(is(image, inside.right(), y, Text), qPrintable(QStringLiteral("right edge at y %1").arg(y)));
        if (inside.left() > 0) {
            QVERIFY(is(image, inside.left() - 1, y, Silver) && is(image, inside.left() - d, y, Silver));
            QVERIFY(is(image, inside.left() - d - 1, y, Back));
        }
        if (inside.right() < image.width() - 1) {
            QVERIFY(is(image, inside.right() + 1, y, Silver) && is(image, inside.right() + d, y, Silver));
            QVERIFY(is(image, inside.right() + d + 1, y, Back));
        }
    }
}

void TestCharMapPainter::fillStaysInItsCell_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("code");
    QTest::newRow("776x355, first cell")        << QSize(776, 355) << qreal(1) << 32;
    QTest::newRow("122x122: boxes over lines")  << QSize(122, 122) << qreal(1) << 32;
    QTest::newRow("122x122, middle cell")       << QSize(122, 122) << qreal(1) << 0xA0;
    QTest::newRow("60x50, middle cell")         << QSize(60, 50)   << qreal(1) << 0xA0;
    QTest::newRow("60x50 at ratio 2")           << QSize(60, 50)   << qreal(2) << 0xA0;
}

// Where the minimum cell size draws text boxes over the grid lines, a fill
// bounded by silver alone would run out through them: the selection changes
// nothing outside its cell and its own text box. (Both codes are blank in
// Élan Script, so no enlarged ink.)
void TestCharMapPainter::fillStaysInItsCell()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(int, code);
    CharMapPainter painter;
    CharMapScene scene = sceneOf(ElanScript, size, code, ratio);
    const QImage selected = painter.paint(scene);
    const QFontMetrics metrics = metricsOf(faceOf(ElanScript, painter.sizes(scene).cell));
    scene.selected = -1;
    const QImage plain = painter.paint(scene);

    const CharGrid grid(size.width(), size.height());
    const QString text{QChar(code)};
    const QSize textSize(metrics.horizontalAdvance(text), metrics.height());
    const QRect cell = toDevice(grid.cellBox(code), ratio);
    const QRect textBox = toDevice(QRect(grid.textPosition(code, textSize.width(), textSize.height()), textSize), ratio);
    for (int y = 0; y < selected.height(); ++y)
        for (int x = 0; x < selected.width(); ++x)
            if (selected.pixel(x, y) != plain.pixel(x, y) && !cell.contains(x, y) && !textBox.contains(x, y))
                QFAIL(qPrintable(QStringLiteral("changed at (%1, %2)").arg(x).arg(y)));
}

// On silver paper the fill's seed is already the border colour: the
// selected cell shows only its character's box in the text colour.
void TestCharMapPainter::silverBackgroundFillsNothing()
{
    const QSize size(776, 355);
    const int code = 0x41;
    CharMapScene scene = sceneOf(AlphaSerif, size, code);
    scene.back = Silver;
    CharMapPainter painter;
    const CharMapSizes sizes = painter.sizes(scene);
    const QImage image = painter.paint(scene);

    const QFontMetrics metrics = metricsOf(faceOf(AlphaSerif, sizes.cell));
    const QString text = QStringLiteral("A");
    const CharGrid grid(size.width(), size.height());
    const QRect textBox(grid.textPosition(code, metrics.horizontalAdvance(text), metrics.height()),
                        QSize(metrics.horizontalAdvance(text), metrics.height()));
    QCOMPARE(inkBox(image, grid.cellBox(code), Text), textBox);
}

void TestCharMapPainter::emptyListNotice_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("numberMode");
    QTest::addColumn<QColor>("back");
    QTest::newRow("no selection")          << -1   << 0 << Back;
    QTest::newRow("selection, numbering")  << 0x41 << 2 << Back;
    QTest::newRow("silver paper")          << -1   << 0 << Silver;
}

// With an empty Selected list the map is the paper colour but for the
// notice in its top-left corner, in the notice face, 10 points, bold.
void TestCharMapPainter::emptyListNotice()
{
    QFETCH(int, selected);
    QFETCH(int, numberMode);
    QFETCH(QColor, back);
    CharMapScene scene = sceneOf(AlphaSerif, QSize(776, 355), selected);
    scene.empty = true;
    scene.numberMode = numberMode;
    scene.back = back;
    const QImage image = CharMapPainter().paint(scene);

    const QFontMetrics metrics = metricsOf(faceOf(QuillSans, 10, true));
    const QRect notice(0, 0, metrics.horizontalAdvance(QStringLiteral("Selected list is empty.")), metrics.height());
    const QRect ink = inkBox(image, image.rect(), Text);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(notice.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!notice.contains(x, y))
                QVERIFY(is(image, x, y, back));
}

void TestCharMapPainter::cellShowsTheFontsOwnGlyph_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("inkInEm"); // a fixture glyph's ink: its advance less 100 units
    QTest::newRow("missing: family's own .notdef")  << AlphaSerif   << 0xA9 << 0.4;
    QTest::newRow("missing everywhere: euro")        << AlphaSerif   << 0x80 << 0.4;
    QTest::newRow("a family that has it")            << ElanScript   << 0xA9 << 0.5;
    QTest::newRow("undefined 0x81: .notdef")         << ElanScript   << 0x81 << 0.4;
    QTest::newRow("soft hyphen, as the font has it") << ElanScript   << 0xAD << 0.45;
    QTest::newRow("soft hyphen missing")             << AlphaSerif   << 0xAD << 0.4;
    QTest::newRow("symbol font: U+F041")             << QuillSymbols << 0x41 << 0.3;
    QTest::newRow("symbol font lacks U+F080")        << QuillSymbols << 0x80 << 0.4;
}

// Each cell shows the family's own glyph for its code: a code the family
// lacks shows its .notdef box (400 units of ink), never the glyph of a
// family that has it (Élan Script's copyright sign: 500 units); a symbol
// font shows its glyph at U+F000 + code; a soft hyphen is not hidden.
void TestCharMapPainter::cellShowsTheFontsOwnGlyph()
{
    QFETCH(QString, family);
    QFETCH(int, code);
    QFETCH(double, inkInEm);
    const QSize size(1920, 1000);
    CharMapPainter painter;
    const CharMapScene scene = sceneOf(family, size);
    const QImage image = painter.paint(scene);
    const QRect ink = inkBox(image, interiorOf(CharGrid(size.width(), size.height()), code), Text);
    const double em = QFontInfo(faceOf(family, painter.sizes(scene).cell)).pixelSize();
    QVERIFY2(std::abs(ink.width() / em - inkInEm) < 0.04, qPrintable(QString::number(ink.width() / em)));
}

// A symbol font's character labels show what the code types, in the label
// face, as they do for any other family.
void TestCharMapPainter::symbolFontLabelsShowTheTypedCharacter()
{
    const QSize size(1920, 1000);
    const CharGrid grid(size.width(), size.height());
    CharMapScene symbols = sceneOf(QuillSymbols, size);
    symbols.numberMode = 1;
    CharMapScene latin = sceneOf(AlphaSerif, size);
    latin.numberMode = 1;
    CharMapPainter painter;
    const QImage symbolImage = painter.paint(symbols);
    const QImage latinImage = painter.paint(latin);
    const QFontMetrics label = metricsOf(faceOf(BetaMono, painter.sizes(symbols).label));
    for (const int code : {0x41, 0x7A}) {
        const QRect box(grid.labelPosition(code), QSize(label.horizontalAdvance(QChar(code)), label.height()));
        QCOMPARE(symbolImage.copy(box), latinImage.copy(box));
    }
}

void TestCharMapPainter::enlargedCharacterCentred_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("style");
    QTest::newRow("Quill Sans, 776x355")         << QuillSans  << QSize(776, 355)   << qreal(1) << 0x41 << 0;
    QTest::newRow("Alpha Serif, 1920x1000")      << AlphaSerif << QSize(1920, 1000) << qreal(1) << 0x22 << 0;
    QTest::newRow("beta Mono, tall 300x500")     << BetaMono   << QSize(300, 500)   << qreal(1) << 0x22 << 0;
    QTest::newRow("Quill Sans bold, ratio 2")    << QuillSans  << QSize(776, 355)   << qreal(2) << 0x41 << 1;
    QTest::newRow("Élan Script, last code")      << ElanScript << QSize(776, 355)   << qreal(1) << 0xFF << 0;
    QTest::newRow("Élan Script, soft hyphen")    << ElanScript << QSize(776, 355)   << qreal(1) << 0xAD << 0;
}

// The enlarged character's box (advance by line height) is centred on the
// map; a fixture glyph's ink is centred in its advance and stands on the
// baseline.
void TestCharMapPainter::enlargedCharacterCentred()
{
    QFETCH(QString, family);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(int, code);
    QFETCH(int, style);
    CharMapScene scene = sceneOf(family, size, code, ratio);
    scene.style = style;
    CharMapPainter painter;
    const QImage selected = painter.paint(scene);
    scene.selected = -1;
    const QImage plain = painter.paint(scene);

    // What the selection changed, outside the selected cell, is the enlarged ink.
    const CharGrid grid(size.width(), size.height());
    const QRect cell = toDevice(grid.cellBox(code), ratio);
    QRect ink;
    for (int y = 0; y < selected.height(); ++y)
        for (int x = 0; x < selected.width(); ++x)
            if (!cell.contains(x, y) && selected.pixel(x, y) != plain.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());
    const double centreX = (ink.left() + ink.right() + 1) / 2.0 / ratio;
    QVERIFY2(std::abs(centreX - size.width() / 2.0) <= 1.0, qPrintable(QString::number(centreX)));

    scene.selected = code;
    const QFontMetrics metrics = metricsOf(faceOf(family, painter.sizes(scene).enlarged, style & 1));
    const int baseline = int(size.height() / 2.0 - metrics.height() / 2.0) + metrics.ascent();
    const double inkBottom = (ink.bottom() + 1) / ratio;
    QVERIFY2(std::abs(inkBottom - baseline) <= 1.0, qPrintable(QStringLiteral("%1 vs %2").arg(inkBottom).arg(baseline)));
}

void TestCharMapPainter::numberLabels_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("label");
    QTest::newRow("character A")       << 1 << 0x41 << QStringLiteral("A");
    QTest::newRow("character é")       << 1 << 0xE9 << QStringLiteral("é");
    QTest::newRow("decimal, first")    << 2 << 32   << QStringLiteral("32");
    QTest::newRow("decimal, last")     << 2 << 255  << QStringLiteral("255");
    QTest::newRow("hexadecimal 20")    << 3 << 32   << QStringLiteral("20");
    QTest::newRow("hexadecimal FF")    << 3 << 255  << QStringLiteral("FF");
    QTest::newRow("hexadecimal 41")    << 3 << 0x41 << QStringLiteral("41");
}

// Each label is drawn in the label face at the label size, 3 pixels right
// of and 1 below the cell's corner, on a box of the paper colour.
void TestCharMapPainter::numberLabels()
{
    QFETCH(int, mode);
    QFETCH(int, code);
    QFETCH(QString, label);
    const QSize size(776, 355);
    CharMapScene scene = sceneOf(QuillSans, size);
    scene.numberMode = mode;
    CharMapPainter painter;
    const QImage image = painter.paint(scene);

    const QFont font = faceOf(BetaMono, painter.sizes(scene).label);
    const QFontMetrics metrics = metricsOf(font);
    const QRect box(CharGrid(size.width(), size.height()).labelPosition(code),
                    QSize(metrics.horizontalAdvance(label), metrics.height()));
    QImage expected(image.size(), image.format());
    expected.fill(Back);
    {
        QPainter p(&expected);
        p.setFont(font);
        p.setPen(Text);
        p.drawText(box.left(), box.top() + metrics.ascent(), label);
    }
    QVERIFY(!inkBox(expected, box, Text).isEmpty());
    QCOMPARE(image.copy(box), expected.copy(box));
}

// Modes 0 and any unknown mode draw no labels: the same picture.
void TestCharMapPainter::noLabelsWithoutANumberingMode()
{
    CharMapScene scene = sceneOf(QuillSans, QSize(776, 355), 0x41);
    CharMapPainter painter;
    const QImage off = painter.paint(scene);
    scene.numberMode = 5;
    const QImage unknown = painter.paint(scene);
    scene.numberMode = 2;
    const QImage decimal = painter.paint(scene);
    QVERIFY(off == unknown);
    QVERIFY(off != decimal);
}

void TestCharMapPainter::tinyMapsPaint_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("selected");
    QTest::newRow("16x14, last cell")    << QSize(16, 14) << qreal(1) << 255;
    QTest::newRow("16x14, first cell")   << QSize(16, 14) << qreal(1) << 32;
    QTest::newRow("15x13")               << QSize(15, 13) << qreal(1) << 255;
    QTest::newRow("10x10 at ratio 2")    << QSize(10, 10) << qreal(2) << 255;
    QTest::newRow("1x1")                 << QSize(1, 1)   << qreal(1) << 100;
    QTest::newRow("3 wide, 200 high")    << QSize(3, 200) << qreal(1) << 240;
    QTest::newRow("200 wide, 3 high")    << QSize(200, 3) << qreal(1) << 47;
}

// A tiling window manager ignores minimum sizes: a map of a few pixels, with
// the fill's seed outside the image, still paints.
void TestCharMapPainter::tinyMapsPaint()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(int, selected);
    CharMapScene scene = sceneOf(QuillSans, size, selected, ratio);
    scene.numberMode = 2;
    const QImage image = CharMapPainter().paint(scene);
    QCOMPARE(image.size(), size * ratio);
}

void TestCharMapPainter::zeroSizeGivesAnEmptyImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("empty");
    QTest::newRow("0x0")              << QSize(0, 0)    << false;
    QTest::newRow("no width")         << QSize(0, 355)  << false;
    QTest::newRow("no height")        << QSize(776, 0)  << false;
    QTest::newRow("negative width")   << QSize(-5, 10)  << false;
    QTest::newRow("0x0, empty list")  << QSize(0, 0)    << true;
}

void TestCharMapPainter::zeroSizeGivesAnEmptyImage()
{
    QFETCH(QSize, size);
    QFETCH(bool, empty);
    CharMapScene scene = sceneOf(QuillSans, size, 0x41);
    scene.empty = empty;
    QVERIFY(CharMapPainter().paint(scene).isNull());
}

QTEST_MAIN(TestCharMapPainter)
#include "tst_charmappainter.moc"
