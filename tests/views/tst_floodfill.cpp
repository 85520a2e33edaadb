/*
 * Checks floodFill on small pictures drawn as rows of characters, so that each case can be read as
 * a before and an after. A row supplies the start picture, the seed point, the clip rectangle and
 * the expected picture. The test turns the first into a QImage, fills it in place, turns the
 * pixels back into characters and compares them with the last. Both conversions share the four
 * colour constants, so a character survives the round trip unless the fill changed it.
 */
#include "views/FloodFill.h"

#include <QTest>

using namespace quillmere;

namespace {

// Pictures as rows of characters: '#' the border colour, '.' paper,
// 'x' ink of another colour, 'F' the fill colour.
const QRgb Border = qRgb(192, 192, 192);
const QRgb Paper = qRgb(255, 255, 255);
const QRgb Ink = qRgb(0, 0, 0);
const QRgb Fill = qRgb(0, 12, 149);

// The width comes from the first row, so the list must not be empty and no row may be shorter than
// the first. A character other than '#', 'x' and 'F' becomes paper.
QImage picture(const QByteArrayList &rows)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[y].at(x);
            image.setPixel(x, y, c == '#' ? Border : c == 'x' ? Ink : c == 'F' ? Fill : Paper);
        }
    }
    return image;
}

// Compares with the alpha byte masked off, so only red, green and blue decide the character. A
// colour that is none of border, ink and fill reads back as '.'.
QByteArrayList rowsOf(const QImage &image)
{
    QByteArrayList rows;
    for (int y = 0; y < image.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & RGB_MASK;
            row += p == (Border & RGB_MASK) ? '#' : p == (Ink & RGB_MASK) ? 'x' : p == (Fill & RGB_MASK) ? 'F' : '.';
        }
        rows << row;
    }
    return rows;
}

} // namespace

class TestFloodFill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fill_data();
    void fill();
};

void TestFloodFill::fill_data()
{
    QTest::addColumn<QByteArrayList>("before");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QRect>("clip"); // a null rectangle: the whole image
    QTest::addColumn<QByteArrayList>("after");

    QTest::newRow("enclosed area")
        << QByteArrayList{"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}
        << QPoint(3, 2) << QRect()
        << QByteArrayList{"........", ".######.", ".#FFFF#.", ".#FFFF#.", ".######.", "........"};
    // The fill is bounded by the border colour alone, so a pixel that differs from the seed's
    // colour does not stop it.
    QTest::newRow("ink inside is filled over")
        << QByteArrayList{".######.", ".#.xx.#.", ".#x..x#.", ".######."}
        << QPoint(2, 1) << QRect()
        << QByteArrayList{".######.", ".#FFFF#.", ".#FFFF#.", ".######."};
    // The fill must go down column 1, along row 3 to column 3, up to row 1, across to column 5,
    // down again and up column 7. One sweep in a single direction would miss part of it.
    QTest::newRow("concave area, runs above and below")
        << QByteArrayList{"#########", "#.#...#.#", "#.#.#.#.#", "#...#...#", "#########"}
        << QPoint(1, 1) << QRect()
        << QByteArrayList{"#########", "#F#FFF#F#", "#F#F#F#F#", "#FFF#FFF#", "#########"};
    // The corners are inclusive: columns 1 to 8, rows 1 to 3. The gaps at (5,1) and (7,3) are
    // filled themselves, but rows 0 and 4 lie outside the clip and stay paper.
    QTest::newRow("gap in the border, clip holds")
        << QByteArrayList{"..........", ".####.###.", ".#......#.", ".######.#.", ".........."}
        << QPoint(2, 2) << QRect(QPoint(1, 1), QPoint(8, 3))
        << QByteArrayList{"..........", ".####F###.", ".#FFFFFF#.", ".######F#.", ".........."};
    // Position and size here, not corners: columns 1 to 3 and rows 1 to 2 are filled.
    QTest::newRow("clip cuts an open area")
        << QByteArrayList{"......", "......", "......", "......"}
        << QPoint(2, 1) << QRect(1, 1, 3, 2)
        << QByteArrayList{"......", ".FFF..", ".FFF..", "......"};
    QTest::newRow("clip larger than the image")
        << QByteArrayList{"...", ".#.", "..."}
        << QPoint(0, 0) << QRect(-5, -5, 50, 50)
        << QByteArrayList{"FFF", "F#F", "FFF"};
    QTest::newRow("seed on the border colour")
        << QByteArrayList{".###.", ".#.#.", ".###."}
        << QPoint(1, 1) << QRect()
        << QByteArrayList{".###.", ".#.#.", ".###."};
    QTest::newRow("seed outside the clip")
        << QByteArrayList{"....", "....", "...."}
        << QPoint(0, 0) << QRect(1, 1, 2, 2)
        << QByteArrayList{"....", "....", "...."};
    QTest::newRow("seed left of the image")
        << QByteArrayList{"....", "...."}
        << QPoint(-1, 0) << QRect()
        << QByteArrayList{"....", "...."};
    // The picture has rows 0 and 1, so y = 2 is the first row past the end.
    QTest::newRow("seed below the image")
        << QByteArrayList{"....", "...."}
        << QPoint(1, 2) << QRect()
        << QByteArrayList{"....", "...."};
    QTest::newRow("clip outside the image")
        << QByteArrayList{"....", "...."}
        << QPoint(1, 1) << QRect(10, 10, 5, 5)
        << QByteArrayList{"....", "...."};
    // No two paper pixels here share an edge; they are joined only through pixels already in the
    // fill colour. A fill that took its own colour as a stop would change the seed alone.
    QTest::newRow("fill colour already there")
        << QByteArrayList{"#######", "#F.F.F#", "#.#F#.#", "#F.F.F#", "#######"}
        << QPoint(2, 1) << QRect()
        << QByteArrayList{"#######", "#FFFFF#", "#F#F#F#", "#FFFFF#", "#######"};
    QTest::newRow("seed on the fill colour")
        << QByteArrayList{"#####", "#F..#", "#####"}
        << QPoint(1, 1) << QRect()
        << QByteArrayList{"#####", "#FFF#", "#####"};
    // (1,1) and (2,2) touch only at a corner, so the fill may spread across edges but not
    // diagonally.
    QTest::newRow("diagonal gap does not leak")
        << QByteArrayList{"..#.", "..#.", "##..", "...."}
        << QPoint(0, 0) << QRect()
        << QByteArrayList{"FF#.", "FF#.", "##..", "...."};
    QTest::newRow("no border at all")
        << QByteArrayList{"x..", "...", "..x"}
        << QPoint(1, 1) << QRect()
        << QByteArrayList{"FFF", "FFF", "FFF"};
}

void TestFloodFill::fill()
{
    QFETCH(QByteArrayList, before);
    QFETCH(QPoint, seed);
    QFETCH(QRect, clip);
    QFETCH(QByteArrayList, after);
    QImage image = picture(before);
    // The null rectangle of the table is replaced here, so floodFill itself is not given one by
    // these cases.
    floodFill(image, seed, Border, Fill, clip.isNull() ? image.rect() : clip);
    QCOMPARE(rowsOf(image), after);
}

QTEST_APPLESS_MAIN(TestFloodFill)
#include "tst_floodfill.moc"
