#pragma once

// What the character map painter's tests share: the fixture faces, a scene
// over them, and readers of the painted image's pixels.

#include "views/CharGrid.h"
#include "views/CharMapPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>

namespace quillmere::test {

// Fixture faces (tests/support/FixtureFonts.h): every glyph is a filled box
// from 50 units right of the origin to 50 short of its advance (em 1000,
// ascent 800, descent 200); .notdef is 500 units wide.
inline const QString QuillSans = QStringLiteral("Quill Sans");
inline const QString AlphaSerif = QStringLiteral("Alpha Serif");   // ASCII only
inline const QString BetaMono = QStringLiteral("beta Mono");       // every advance 600
inline const QString ElanScript = QStringLiteral("Élan Script");   // Latin-1
inline const QString QuillSymbols = QStringLiteral("Quill Symbols"); // symbol cmap at U+F020..U+F07E
// Not in the fixture set: a test that draws it adds it (legacySymbolsFont()).
inline const QString LegacySymbols = QStringLiteral("Legacy Symbols"); // symbol cmap at 0x20..0x7E

// Where a symbol family keeps its glyphs, as fontconfig tells it.
inline SymbolCodes symbolCodesOf(const QString &family)
{
    SymbolCodes codes;
    codes.symbol = family == QuillSymbols || family == LegacySymbols;
    if (family == QuillSymbols) {
        for (int code = 0x20; code <= 0x7E; ++code)
            codes.privateUse.set(std::size_t(code));
    }
    return codes;
}

inline const QColor Text(0, 12, 149);
inline const QColor Back(255, 255, 255);
inline const QColor Silver(192, 192, 192);

inline CharMapScene sceneOf(const QString &family, QSize size, int selected = -1, qreal ratio = 1)
{
    CharMapScene scene;
    scene.size = size;
    scene.devicePixelRatio = ratio;
    scene.family = family;
    scene.symbol = symbolCodesOf(family);
    scene.labelFamily = BetaMono;
    scene.noticeFamily = QuillSans;
    scene.text = Text;
    scene.back = Back;
    scene.selected = selected;
    return scene;
}

// The face a paint draws a family in: that family alone, no fallback.
inline QFont faceOf(const QString &family, int pointSize, bool bold = false)
{
    QFont font;
    font.setFamilies({family});
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

inline QFontMetrics metricsOf(const QFont &font)
{
    static const QImage device(1, 1, QImage::Format_RGB32); // the painter measures on an image too
    return QFontMetrics(font, &device);
}

inline bool is(const QImage &image, int x, int y, const QColor &colour)
{
    return (image.pixel(x, y) & RGB_MASK) == (colour.rgb() & RGB_MASK);
}

// The bounding box of the pixels of one colour within region (device pixels).
inline QRect inkBox(const QImage &image, const QRect &region, const QColor &colour)
{
    QRect box;
    const QRect clipped = region.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (is(image, x, y, colour))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Logical pixels to the device pixels that cover them.
inline QRect toDevice(const QRect &logical, qreal ratio)
{
    return QRect(QPoint(int(logical.left() * ratio), int(logical.top() * ratio)),
                 QPoint(int((logical.right() + 1) * ratio) - 1, int((logical.bottom() + 1) * ratio) - 1));
}

// A cell without its grid lines: what its fill should cover.
inline QRect interiorOf(const CharGrid &grid, int code)
{
    const int c = CharGrid::columnOf(code), r = CharGrid::rowOf(code);
    const int left = c == 0 ? 0 : grid.verticalLine(c) + 1;
    const int top = r == 0 ? 0 : grid.horizontalLine(r) + 1;
    const int right = c == CharGrid::Columns - 1 ? grid.width() - 1 : grid.verticalLine(c + 1) - 1;
    const int bottom = r == CharGrid::Rows - 1 ? grid.height() - 1 : grid.horizontalLine(r + 1) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace quillmere::test
