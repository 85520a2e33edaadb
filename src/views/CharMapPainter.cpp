#include "views/CharMapPainter.h"

#include "views/CharGrid.h"
#include "views/CharMapRules.h"
#include "views/FloodFill.h"
#include "views/SizeSearch.h"
#include "base/SampleText.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// No size search goes past this: a face whose text stops growing (a
// bitmap face, a face Qt cannot open) would otherwise never end it.
constexpr int SizeCap = 1000;
// The size a prediction is measured at: large enough for whole pixels to
// tell the proportions.
constexpr int ReferenceSize = 100;
constexpr int RememberedSizes = 4096;
const QColor Silver(192, 192, 192);

// The grid lines, on whole device pixels and equally wide everywhere: a
// whole number of device pixels (at least one) at the truncated position of
// each logical line. At a fractional scale a line one logical pixel wide
// would cover one device pixel here and two there. No frame at the edges.
void paintGridLines(QImage &image, const CharGrid &grid, qreal ratio)
{
    const int thickness = std::max(1, int(ratio));
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    for (int i = 1; i < CharGrid::Columns; ++i)
        painter.fillRect(QRect(int(grid.verticalLine(i) * ratio), 0, thickness, image.height()), Silver);
    for (int i = 1; i < CharGrid::Rows; ++i)
        painter.fillRect(QRect(0, int(grid.horizontalLine(i) * ratio), image.width(), thickness), Silver);
    painter.end();
    image.setDevicePixelRatio(ratio);
}

QFont faceFont(const QString &family, int pointSize, int style, const QString &styleName = {})
{
    QFont font;
    font.setFamilies({family}); // no substitute list merged in
    font.setPointSize(pointSize);
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    font.setStyleStrategy(QFont::NoFontMerging); // the face's own glyphs only
    if (!styleName.isEmpty())
        font.setStyleName(styleName);
    return font;
}

// Qt lays a soft hyphen (U+00AD) out as invisible and zero wide, but its
// cell shows the font's glyph for it, as every other cell does.
bool isSoftHyphen(const QString &text)
{
    return text.size() == 1 && text.at(0) == QChar(0x00AD);
}

int advanceOf(const QFontMetrics &metrics, const QString &text)
{
    return isSoftHyphen(text) ? metrics.horizontalAdvance(text.at(0)) : metrics.horizontalAdvance(text);
}

// Draws text in the painter's font (whose metrics are given, with the
// text's advance) with its box's top-left corner at position; the box
// (advance by line height) is filled first unless box is transparent.
void drawText(QPainter &painter, const QFontMetrics &metrics, QPoint position, const QString &text, int advance,
              const QColor &ink, const QColor &box)
{
    if (box.isValid())
        painter.fillRect(QRect(position, QSize(advance, metrics.height())), box);
    painter.setPen(ink);
    const QPoint baseline(position.x(), position.y() + metrics.ascent());
    if (!isSoftHyphen(text)) {
        painter.drawText(baseline, text);
        return;
    }
    const QFont font = painter.font();
    QGlyphRun run;
    run.setRawFont(QRawFont::fromFont(font));
    run.setGlyphIndexes(run.rawFont().glyphIndexesForString(text));
    run.setPositions({QPointF(0, 0)});
    run.setUnderline(font.underline());
    run.setStrikeOut(font.strikeOut());
    painter.drawGlyphRun(baseline, run);
}

void drawText(QPainter &painter, QPoint position, const QString &text, const QColor &ink, const QColor &box)
{
    const QFontMetrics metrics = painter.fontMetrics();
    drawText(painter, metrics, position, text, box.isValid() ? advanceOf(metrics, text) : 0, ink, box);
}

QString key(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QLatin1Char('\x1f'));
}

// Which characters the codes are, as part of a key.
QString keyOf(const SymbolCodes &codes)
{
    if (!codes.symbol)
        return QStringLiteral("0");
    return QString::fromStdString(codes.privateUse.to_string());
}

} // namespace

CharMapPainter::CharMapPainter()
    : m_measure(1, 1, QImage::Format_RGB32)
{
}

int CharMapPainter::search(const QString &name, int from, int step, const std::function<double()> &guess,
                           const std::function<bool(int)> &exceeds)
{
    if (!m_shortcuts)
        return SizeSearch::linear(from, step, SizeCap, exceeds);
    if (const auto found = m_remembered.constFind(name); found != m_remembered.cend())
        return *found;
    const int size = SizeSearch::fromGuess(from, step, SizeCap, guess(), exceeds);
    if (m_remembered.size() >= RememberedSizes)
        m_remembered.clear();
    m_remembered.insert(name, size);
    return size;
}

CharMapSizes CharMapPainter::sizes(const CharMapScene &scene)
{
    if (m_measure.devicePixelRatio() != scene.devicePixelRatio)
        m_measure.setDevicePixelRatio(scene.devicePixelRatio);
    const int width = scene.size.width(), height = scene.size.height();
    auto metrics = [this, &scene](const QString &family, int size, int style) {
        return QFontMetrics(faceFont(family, size, style, family == scene.family ? scene.styleName : QString()),
                            &m_measure);
    };
    // How much larger than the reference size the text may grow before one
    // of its extents passes its bound.
    auto guess = [](double bound, int referenceExtent) {
        return referenceExtent > 0 ? bound * ReferenceSize / referenceExtent : double(SizeCap);
    };
    const QString box = QStringLiteral("%1x%2@%3").arg(width).arg(height).arg(scene.devicePixelRatio);
    CharMapSizes sizes;

    // The numbering: "0" taller or wider than a 65th of the height.
    const QString zero = QStringLiteral("0");
    const double labelBound = height / 65.0;
    sizes.label = search(key({QStringLiteral("label"), scene.labelFamily, box}), 4, 1,
                         [&] {
                             const QFontMetrics reference = metrics(scene.labelFamily, ReferenceSize, 0);
                             return guess(labelBound, std::max(reference.height(), reference.horizontalAdvance(zero)));
                         },
                         [&](int size) {
                             const QFontMetrics m = metrics(scene.labelFamily, size, 0);
                             return m.height() > labelBound || m.horizontalAdvance(zero) > labelBound;
                         });

    // The cells: any of the 256 codes taller than a 24th of the height or
    // wider than a 22nd of the width. The line height is the face's, the
    // same for every code.
    const double cellHeight = height / 24.0, cellWidth = width / 22.0;
    // Each code is measured as the font's glyph for it: as a text, Qt would
    // widen a tab (code 9) to the next tab stop, 80 pixels at any size, and
    // no size would fit a map under 1760 pixels wide.
    auto widest = [&](const QFontMetrics &m) {
        int widest = 0;
        for (int code = 0; code <= CharGrid::LastCode; ++code)
            widest = std::max(widest, m.horizontalAdvance(CharMapRules::character(code, scene.symbol).at(0)));
        return widest;
    };
    sizes.cell = search(key({QStringLiteral("cell"), scene.family, scene.styleName, keyOf(scene.symbol), box}), 7, 1,
                        [&] {
                            const QFontMetrics reference = metrics(scene.family, ReferenceSize, 0);
                            const double byHeight = guess(cellHeight, reference.height());
                            // Measuring all 256 glyphs is worth it only when even the
                            // face's widest advance would let the width bind first.
                            if (guess(cellWidth, reference.maxWidth()) >= byHeight)
                                return byHeight;
                            return std::min(byHeight, guess(cellWidth, widest(reference)));
                        },
                        [&](int size) {
                            const QFontMetrics m = metrics(scene.family, size, 0);
                            return m.height() > cellHeight || widest(m) > cellWidth;
                        });

    // The enlarged character: taller or wider than the whole height. It is
    // measured in the style the numbering leaves behind: the cells' style
    // when there is no numbering, none otherwise.
    const int code = CharMapRules::selectedCode(scene.selected);
    if (code >= 0) {
        const QString text = CharMapRules::character(code, scene.symbol);
        const int style = scene.numberMode == 0 ? scene.style : 0;
        sizes.enlarged = search(
            key({QStringLiteral("enlarged"), scene.family, scene.styleName, keyOf(scene.symbol), QString::number(code),
                 QString::number(style), box}),
            32, 2,
            [&] {
                const QFontMetrics reference = metrics(scene.family, ReferenceSize, style);
                return guess(height, std::max(reference.height(), advanceOf(reference, text)));
            },
            [&](int size) {
                const QFontMetrics m = metrics(scene.family, size, style);
                return m.height() > height || advanceOf(m, text) > height;
            });
    }
    return sizes;
}

QImage &CharMapPainter::canvas(QSize pixels)
{
    // An image only this painter holds may be painted over; one the caller
    // still holds may not.
    for (QImage &image : m_canvases) {
        if (image.size() == pixels && image.isDetached())
            return image;
    }
    auto unused = [](const QImage &image) { return image.isNull() || image.isDetached(); };
    QImage &spare = unused(m_canvases[0]) || !unused(m_canvases[1]) ? m_canvases[0] : m_canvases[1];
    spare = QImage(pixels, QImage::Format_RGB32);
    return spare;
}

QSize CharMapPainter::deviceSize(QSize box, qreal ratio)
{
    return {int(std::ceil(box.width() * ratio)), int(std::ceil(box.height() * ratio))};
}

QImage CharMapPainter::paint(const CharMapScene &scene)
{
    const int width = scene.size.width(), height = scene.size.height();
    if (width <= 0 || height <= 0)
        return {};
    const qreal ratio = scene.devicePixelRatio;
    QImage &image = canvas(deviceSize(scene.size, ratio));
    image.setDevicePixelRatio(ratio);
    image.fill(scene.back);
    const CharGrid grid(width, height);
    if (!scene.empty)
        paintGridLines(image, grid, ratio);
    QPainter painter(&image);

    if (scene.empty) {
        painter.setFont(faceFont(scene.noticeFamily, 10, 1));
        drawText(painter, QPoint(0, 0), QString::fromLatin1(SelectedListEmpty), scene.text, scene.back);
        painter.end(); // an image copied while painting is active is copied deeply
        return image;
    }

    const CharMapSizes sizes = this->sizes(scene);
    const int selected = CharMapRules::selectedCode(scene.selected);

    const QFont cellFont = faceFont(scene.family, sizes.cell, scene.style, scene.styleName);
    painter.setFont(cellFont);
    const QFontMetrics metrics = painter.fontMetrics();
    for (int code = CharGrid::FirstCode; code <= CharGrid::LastCode; ++code) {
        const QString text = CharMapRules::character(code, scene.symbol);
        const int advance = advanceOf(metrics, text);
        const QPoint at = grid.textPosition(code, advance, metrics.height());
        if (code != selected) {
            drawText(painter, metrics, at, text, advance, scene.text, scene.back);
            continue;
        }
        // The selected cell is filled up to its grid lines, as a flood fill
        // from just inside its corner that stops at silver; it never leaves
        // the cell, even where a glyph's ink has covered a grid line.
        painter.end();
        const QRect cell = grid.cellBox(code);
        const QRect deviceCell(QPoint(int(cell.left() * ratio), int(cell.top() * ratio)),
                               QPoint(int((cell.right() + 1) * ratio) - 1, int((cell.bottom() + 1) * ratio) - 1));
        floodFill(image, grid.seed(code) * ratio, Silver.rgb(), scene.text.rgb(), deviceCell);
        painter.begin(&image);
        painter.setFont(cellFont);
        drawText(painter, metrics, at, text, advance, scene.back, scene.text);
    }

    if (scene.numberMode != 0) {
        painter.setFont(faceFont(scene.labelFamily, sizes.label, 0));
        for (int code = CharGrid::FirstCode; code <= CharGrid::LastCode; ++code) {
            // The character label is in the label face, which is no symbol
            // font: it shows what the code types, not the symbol font's glyph.
            const QString label =
                CharMapRules::numberLabel(scene.numberMode, code, CharMapRules::character(code, false));
            if (label.isEmpty())
                continue;
            // On the selected cell the label is drawn through, in the paper colour.
            if (code == selected)
                drawText(painter, grid.labelPosition(code), label, scene.back, QColor());
            else
                drawText(painter, grid.labelPosition(code), label, scene.text, scene.back);
        }
    }

    if (selected >= 0) {
        const QString text = CharMapRules::character(selected, scene.symbol);
        painter.setFont(faceFont(scene.family, sizes.enlarged, scene.style, scene.styleName));
        const QFontMetrics metrics = painter.fontMetrics();
        const QPoint at(int(width / 2.0 - advanceOf(metrics, text) / 2.0),
                        int(height / 2.0 - metrics.height() / 2.0));
        drawText(painter, at, text, scene.text, QColor()); // over everything, no box
    }
    painter.end();
    return image;
}

} // namespace quillmere
