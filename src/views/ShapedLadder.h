#pragma once

// The Zoom ladder drawn by the program itself, for a face with settings Qt
// cannot apply (features turned on or off, axis values, a script and
// language system): the text shaped once by HarfBuzz in font units, each
// glyph's outline turned into a path once, and the nine sizes drawn by
// scaling the one line; a line of both directions is split into runs by
// the bidirectional algorithm first, as a text layout does. Qt Gui only:
// paints on any QPainter.

#include "shaping/ShapingFace.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class QPainter;

namespace quillmere {

// An outline in font units as a path, y downwards (as the painter's).
[[nodiscard]] QPainterPath pathOf(const Outline &outline);

struct ShapedLadderStyle
{
    QFont labelFont;           // the size labels' face, at its own size
    // The face as the text view draws it (any size): where set, the lines
    // are as tall as the text view's, so that a change of settings moves
    // no line. Otherwise the face's own metrics.
    QFont sampleFont;
    bool useSampleFont = false;
    QColor textColour{Qt::black};
    QColor labelColour{Qt::black};
    std::uint8_t flags = 0;    // bit 2 underline, bit 3 strike-out (bold and italic choose the face)
    qreal dpi = 96;            // logical dots per inch of the target
    // At least this wide (the view's width): a right-to-left sample's lines
    // end at its right edge, as the text view aligns them.
    qreal width = 0;
};

class ShapedLadder
{
public:
    ShapedLadder(const ShapingFace &face, const FaceSettings &settings, const QString &text);

    // The sample at one em in font units: its path (glyphs placed, y down,
    // the baseline at 0) and its advance.
    [[nodiscard]] QPainterPath line() const;
    [[nodiscard]] qreal advance() const { return m_advance; }
    [[nodiscard]] int glyphCount() const { return m_glyphs; }
    // The text positions of the drawn glyphs, left to right on screen.
    [[nodiscard]] std::vector<std::uint32_t> clusters() const;
    // The sample's paragraph runs right to left (its first strong
    // character's direction, as the text view decides): each line ends at
    // the right with its label.
    [[nodiscard]] bool rightToLeft() const { return m_rightToLeft; }

    // What the nine lines take, and drawing them from the top left; only
    // the glyphs that reach into visible (in the painter's coordinates, an
    // empty one: all) are drawn, so a long line costs what shows of it.
    [[nodiscard]] QSizeF size(const ShapedLadderStyle &style) const;
    void paint(QPainter &painter, const ShapedLadderStyle &style, const QRectF &visible = {}) const;

private:
    [[nodiscard]] qreal scaleAt(int pointSize, qreal dpi) const;
    // Above and below the baseline of a size's line, in pixels.
    [[nodiscard]] std::pair<qreal, qreal> lineExtent(int pointSize, const ShapedLadderStyle &style) const;
    // Where a size's sample starts: after its label, as the text view has it.
    [[nodiscard]] qreal sampleStart(int pointSize, const ShapedLadderStyle &style) const;
    [[nodiscard]] qreal gapHeight(const ShapedLadderStyle &style) const;

    struct Placed
    {
        int path = 0;   // into m_paths
        QPointF origin; // font units, y down
        std::uint32_t cluster = 0;
    };
    std::vector<QPainterPath> m_paths; // each glyph's outline once
    std::vector<QRectF> m_bounds;      // and its bounds
    std::vector<Placed> m_placed;
    qreal m_advance = 0;
    int m_glyphs = 0;
    bool m_rightToLeft = false;
    unsigned m_upem = 1000;
    FaceMetrics m_metrics;
};

} // namespace quillmere
