// The Zoom ladder the program draws itself: HarfBuzz's outlines placed as
// shaped, at every size; a variable face drawn at two axis values differs
// exactly where its outlines differ.
#include "views/ShapedLadder.h"

#include "ShapingFixtures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

namespace {

QImage lineImage(const ShapedLadder &ladder, qreal scale, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(2, height - 4);
    painter.scale(scale, scale);
    painter.fillPath(ladder.line(), Qt::black);
    return image;
}

// The columns holding ink in the image, as a range [first, last].
std::pair<int, int> inkColumns(const QImage &image, int from = 0, int to = -1)
{
    int first = -1, last = -1;
    for (int x = from; x < (to < 0 ? image.width() : to); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

class TestShapedLadder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pathsAreHarfBuzzOutlines_data();
    void pathsAreHarfBuzzOutlines();
    void twoAxisValuesDifferWhereTheOutlinesDo();
    void featuresChangeTheLine();
    void nineSizesDrawn();
    void rightToLeftLinesEndAtTheRight();
};

void TestShapedLadder::pathsAreHarfBuzzOutlines_data()
{
    QTest::addColumn<double>("weight");
    QTest::addColumn<double>("opticalSize");
    QTest::addColumn<QRectF>("bounds"); // of "a", y down
    // a: box x 50..450, y 0..700 at the defaults (advance 500).
    QTest::newRow("default") << 400.0 << 14.0 << QRectF(50, -700, 400, 700);
    QTest::newRow("black") << 900.0 << 14.0 << QRectF(50, -700, 550, 700);
    QTest::newRow("thin") << 100.0 << 14.0 << QRectF(50, -700, 300, 700);
    QTest::newRow("display size") << 400.0 << 144.0 << QRectF(50, -820, 400, 820);
}

void TestShapedLadder::pathsAreHarfBuzzOutlines()
{
    QFETCH(double, weight);
    QFETCH(double, opticalSize);
    QFETCH(QRectF, bounds);
    const auto face = ShapingFace::open(variableFont(), 0);
    FaceSettings settings;
    settings.setAxis("wght", weight, 400);
    settings.setAxis("opsz", opticalSize, 14);
    const ShapedLadder ladder(*face, settings, QStringLiteral("a"));
    QCOMPARE(ladder.line().boundingRect(), bounds);
    QCOMPARE(ladder.line().boundingRect(), pathOf(face->outline(face->glyphOf(U'a'), settings)).boundingRect());
}

void TestShapedLadder::twoAxisValuesDifferWhereTheOutlinesDo()
{
    // "A" has no deltas, "a" has: at 100 pixels to the em, A's columns
    // (5..45 after the 2-pixel inset) are the same at both weights, a's
    // right edge moves by 15 pixels (150 units), and so does the advance.
    const auto face = ShapingFace::open(variableFont(), 0);
    FaceSettings regular, black;
    black.setAxis("wght", 900, 400);
    const QString text = QStringLiteral("Aa");
    const QImage a = lineImage(ShapedLadder(*face, regular, text), 0.1, 200, 100);
    const QImage b = lineImage(ShapedLadder(*face, black, text), 0.1, 200, 100);
    QVERIFY(a != b);
    // A's advance: 400 + 65 % 5 * 50 = 400 units, 40 pixels.
    QCOMPARE(a.copy(0, 0, 42, 100), b.copy(0, 0, 42, 100));
    QCOMPARE(inkColumns(a, 42), (std::pair{47, 86}));
    QCOMPARE(inkColumns(b, 42), (std::pair{47, 101}));
}

void TestShapedLadder::featuresChangeTheLine()
{
    const auto face = ShapingFace::open(featureFont(), 0);
    FaceSettings smallCaps;
    smallCaps.setFeature("smcp", true, false);
    const ShapedLadder plain(*face, {}, QStringLiteral("office"));
    const ShapedLadder caps(*face, smallCaps, QStringLiteral("office"));
    QCOMPARE(plain.glyphCount(), 5); // o, the ff ligature, i, c, e
    // The ligature lookup comes first: ff stays one glyph, o i c e become capitals.
    QCOMPARE(caps.glyphCount(), 5);
    QVERIFY(caps.advance() != plain.advance());
    QVERIFY(plain.line() != caps.line());
}

void TestShapedLadder::nineSizesDrawn()
{
    const auto face = ShapingFace::open(variableFont(), 0);
    FaceSettings settings;
    settings.setAxis("wdth", 200, 100);
    const ShapedLadder ladder(*face, settings, QStringLiteral("ab"));
    ShapedLadderStyle style;
    style.labelFont = QFont(QStringLiteral("Quill Sans"));
    style.labelFont.setPointSize(8);
    const QSizeF size = ladder.size(style);
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ladder.paint(painter, style);
    painter.end();
    // Nine bands of ink (label and sample), the last (84 points, 112 pixels at 96 dpi) with
    // boxes 0.7 em tall: about 78 pixel rows.
    int bands = 0, run = 0, longest = 0;
    bool inInk = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        if (ink) {
            ++run;
            longest = std::max(longest, run);
        } else {
            run = 0;
        }
        if (ink && !inInk)
            ++bands;
        inInk = ink;
    }
    QCOMPARE(bands, 9);
    QVERIFY2(std::abs(longest - 78) <= 2, QByteArray::number(longest));
}

void TestShapedLadder::rightToLeftLinesEndAtTheRight()
{
    // As the text view aligns a right-to-left paragraph: each line's label
    // at the right edge, the sample ending where the label begins.
    const auto arabic = ShapingFace::open(arabicFont(), 0);
    const auto latin = ShapingFace::open(variableFont(), 0);
    ShapedLadderStyle style;
    style.labelFont = QFont(QStringLiteral("Quill Sans"));
    style.labelFont.setPointSize(8);
    style.width = 900;
    auto inkSpan = [&](const ShapedLadder &ladder) {
        const QSizeF size = ladder.size(style);
        QImage image(size.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ladder.paint(painter, style);
        painter.end();
        return std::pair{image.width(), inkColumns(image)};
    };
    const ShapedLadder rtl(*arabic, {}, QStringLiteral("\u0628\u062A\u0645"));
    QVERIFY(rtl.rightToLeft());
    const auto [rtlWidth, rtlInk] = inkSpan(rtl);
    QCOMPARE(rtlWidth, 900);
    QVERIFY2(rtlInk.second >= 900 - 8 && rtlInk.first > 450, QByteArray::number(rtlInk.first) + " " + QByteArray::number(rtlInk.second));
    // Digits in a right-to-left line keep their order: HarfBuzz shapes the
    // runs, the bidirectional algorithm orders them (digits leftmost, then
    // the letters right to left).
    const ShapedLadder mixed(*arabic, {}, QStringLiteral("\u0628\u062A \u0661\u0662"));
    QCOMPARE(mixed.clusters(), (std::vector<std::uint32_t>{3, 4, 2, 1, 0}));
    const ShapedLadder ltr(*latin, {}, QStringLiteral("abc"));
    QVERIFY(!ltr.rightToLeft());
    const auto [ltrWidth, ltrInk] = inkSpan(ltr);
    QVERIFY2(ltrInk.first <= 8 && ltrInk.second < 450, QByteArray::number(ltrInk.first) + " " + QByteArray::number(ltrInk.second));
    Q_UNUSED(ltrWidth);
}

QTEST_MAIN(TestShapedLadder)
#include "tst_shapedladder.moc"
