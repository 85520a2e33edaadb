// The painted character map on pixels: what the cells, the labels, the
// enlarged character and the empty-list notice show.
#include "CharMapPixels.h"
#include "SfntBuilder.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace quillmere;
using namespace quillmere::test;

class TestCharMapText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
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
};

void TestCharMapText::initTestCase()
{
    // A legacy symbol font: its symbol cmap holds the codes themselves.
    const FontBytes legacy =
        SfntBuilder::withFamily("Legacy Symbols").setSymbolCmap(true).setSymbolCodesAsBytes(true).setGlyphHeight(720).build();
    QVERIFY(QFontDatabase::addApplicationFontFromData(
                QByteArray(reinterpret_cast<const char *>(legacy.data()), qsizetype(legacy.size())))
            >= 0);
}

void TestCharMapText::emptyListNotice_data()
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
void TestCharMapText::emptyListNotice()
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

void TestCharMapText::cellShowsTheFontsOwnGlyph_data()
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
    QTest::newRow("legacy symbol font: A itself")    << LegacySymbols << 0x41 << 0.3;
    QTest::newRow("legacy symbol font: B itself")    << LegacySymbols << 0x42 << 0.35;
    QTest::newRow("legacy symbol font lacks 0x80")   << LegacySymbols << 0x80 << 0.4;
}

// Each cell shows the family's own glyph for its code: a code the family
// lacks shows its .notdef box (400 units of ink), never the glyph of a
// family that has it (Élan Script's copyright sign: 500 units); a symbol
// font shows its glyph at U+F000 + code, or a legacy one at the code
// itself; a soft hyphen is not hidden.
void TestCharMapText::cellShowsTheFontsOwnGlyph()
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
void TestCharMapText::symbolFontLabelsShowTheTypedCharacter()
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

void TestCharMapText::enlargedCharacterCentred_data()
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
void TestCharMapText::enlargedCharacterCentred()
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

void TestCharMapText::numberLabels_data()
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
void TestCharMapText::numberLabels()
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
void TestCharMapText::noLabelsWithoutANumberingMode()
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


QTEST_MAIN(TestCharMapText)
#include "tst_charmaptext.moc"
