/*
 * Shapes a text once, in font units, and draws it at every Zoom size by scaling the same outlines.
 * The constructor splits the text into directional runs, shapes them, keeps one path for each
 * distinct glyph and records where each visible glyph stands. Measuring and painting then turn
 * font units into device units for each size. Both add up the same line extents and gaps, so a
 * change to the vertical spacing must reach both or the painted ladder will no longer fit its
 * reported size.
 */
#include "views/ShapedLadder.h"

#include "views/ZoomDocument.h"
#include "unicode/BidiRuns.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

namespace quillmere {

namespace {

constexpr qreal Margin = 4;          // the text view's document margin
// These bits match the ones SampleStyle::font reads for underline and strike-out.
constexpr std::uint8_t Underline = 4;
constexpr std::uint8_t StrikeOut = 8;

} // namespace

// Font outlines have y growing upwards and painters have it growing downwards, so each y is
// negated: a point 700 units above the baseline becomes -700. The baseline stays at y 0.
QPainterPath pathOf(const Outline &outline)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // TrueType and CFF fill by the nonzero rule
    for (const Outline::Segment &s : outline.segments) {
        switch (s.op) {
        case Outline::Op::Move: path.moveTo(s.x, -s.y); break;
        case Outline::Op::Line: path.lineTo(s.x, -s.y); break;
        case Outline::Op::Quad: path.quadTo(s.x1, -s.y1, s.x, -s.y); break;
        case Outline::Op::Cubic: path.cubicTo(s.x1, -s.y1, s.x2, -s.y2, s.x, -s.y); break;
        case Outline::Op::Close: path.closeSubpath(); break;
        }
    }
    return path;
}

ShapedLadder::ShapedLadder(const ShapingFace &face, const FaceSettings &settings, const QString &text)
    : m_rightToLeft(text.isRightToLeft())
    , m_upem(face.unitsPerEm())
    , m_metrics(face.metrics(settings))
{
    // This view shares the buffer of text, which outlives it here, so nothing is copied.
    const std::u16string_view utf16(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
    // Each run of one direction shaped in it, the runs placed in their
    // order on screen (HarfBuzz leaves the bidirectional algorithm to us).
    std::vector<ShapedGlyph> glyphs;
    for (const DirectionRun &run : visualRuns(utf16)) {
        const std::vector<ShapedGlyph> shaped = face.shapeRun(utf16, run.start, run.length, run.rightToLeft, settings);
        glyphs.insert(glyphs.end(), shaped.begin(), shaped.end());
    }
    // Counts every shaped glyph, blank ones included, so it can be larger than the number of
    // placed glyphs.
    m_glyphs = int(glyphs.size());
    // Each glyph's outline once, however often the text uses it.
    QHash<std::uint32_t, int> known;
    // The pen, in font units with y growing downwards, which is why the vertical offsets and
    // advances are subtracted below.
    qreal x = 0, y = 0;
    for (const ShapedGlyph &g : glyphs) {
        auto it = known.find(g.glyph);
        // The stored number indexes both m_paths and m_bounds, so the two must grow together.
        if (it == known.end()) {
            it = known.insert(g.glyph, int(m_paths.size()));
            m_paths.push_back(pathOf(face.outline(g.glyph, settings)));
            m_bounds.push_back(m_paths.back().boundingRect());
        }
        // A glyph without an outline, such as a space, is not placed, but its advance still moves
        // the pen.
        if (!m_paths[std::size_t(*it)].isEmpty())
            m_placed.push_back({*it, QPointF(x + g.xOffset, y - g.yOffset), g.cluster});
        x += g.xAdvance;
        y -= g.yAdvance;
    }
    m_advance = x;
}

// The clusters follow the order on screen, not that of the text, and may repeat. Glyphs with
// nothing to draw are left out.
std::vector<std::uint32_t> ShapedLadder::clusters() const
{
    std::vector<std::uint32_t> clusters;
    for (const Placed &placed : m_placed)
        clusters.push_back(placed.cluster);
    return clusters;
}

// The whole line as one path in font units, with its start at the origin. Nonzero filling keeps
// overlapping glyphs solid where the odd-even rule would cut holes.
QPainterPath ShapedLadder::line() const
{
    QPainterPath line;
    line.setFillRule(Qt::WindingFill);
    for (const Placed &placed : m_placed)
        line.addPath(m_paths[std::size_t(placed.path)].translated(placed.origin));
    return line;
}

qreal ShapedLadder::scaleAt(int pointSize, qreal dpi) const
{
    // Device units for each font unit: 18 points at 96 dpi are 24 pixels, so a face of 1000 units
    // to the em has a scale of 0.024.
    return pointSize * dpi / 72.0 / m_upem;
}

// Label and sample share a baseline, so the line takes the larger ascent and the larger descent of
// the two, which keeps a small sample from squeezing its label.
std::pair<qreal, qreal> ShapedLadder::lineExtent(int pointSize, const ShapedLadderStyle &style) const
{
    const QFontMetricsF label(style.labelFont);
    if (style.useSampleFont) {
        QFont font = style.sampleFont;
        font.setPointSize(pointSize);
        const QFontMetricsF sample(font);
        return {std::max(label.ascent(), sample.ascent()), std::max(label.descent(), sample.descent())};
    }
    const qreal scale = scaleAt(pointSize, style.dpi);
    // The descender is negative below the baseline, so subtracting it adds depth: a line gap of 90
    // and a descender of -200 give 290 units.
    return {std::max(label.ascent(), m_metrics.ascender * scale),
            std::max(label.descent(), (m_metrics.lineGap - m_metrics.descender) * scale)};
}

qreal ShapedLadder::sampleStart(int pointSize, const ShapedLadderStyle &style) const
{
    // The label's first three characters in the label face, the fourth in
    // the view's own font (the face at 8 points).
    const QString label = zoomLabel(pointSize);
    QFont view = style.useSampleFont ? style.sampleFont : style.labelFont;
    view.setPointSize(8);
    // The result includes the left margin, which paint takes off again to get the label's width
    // alone.
    return Margin + QFontMetricsF(style.labelFont).horizontalAdvance(label.left(3))
           + QFontMetricsF(view).horizontalAdvance(label.mid(3, 1));
}

qreal ShapedLadder::gapHeight(const ShapedLadderStyle &style) const
{
    // The empty line after each size: the face at 8 points, as the text
    // view's own font.
    if (style.useSampleFont) {
        QFont font = style.sampleFont;
        font.setPointSize(8);
        return QFontMetricsF(font).height();
    }
    return QFontMetricsF(style.labelFont).height();
}

QSizeF ShapedLadder::size(const ShapedLadderStyle &style) const
{
    qreal height = Margin, width = 0;
    for (const int size : ZoomSizes) {
        const qreal label = sampleStart(size, style);
        const auto [above, below] = lineExtent(size, style);
        height += above + below + gapHeight(style);
        width = std::max(width, label + m_advance * scaleAt(size, style.dpi));
    }
    // The width never falls below style.width, and paint takes its right edge from here, so
    // right-to-left lines start from the edge of a wide view.
    return {std::max(width + 2 * Margin, style.width), height + Margin};
}

void ShapedLadder::paint(QPainter &painter, const ShapedLadderStyle &style, const QRectF &visible) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    qreal top = Margin;
    const qreal right = size(style).width() - Margin;
    for (const int size : ZoomSizes) {
        const qreal scale = scaleAt(size, style.dpi);
        const qreal labelWidth = sampleStart(size, style) - Margin;
        // Left to right: the label at the left margin, the sample after it;
        // right to left: the label's first character at the right edge and
        // the sample ending where the label begins.
        const qreal label = m_rightToLeft ? right - labelWidth - m_advance * scale : Margin + labelWidth;
        const auto [above, below] = lineExtent(size, style);
        const qreal baseline = top + above;
        painter.setPen(style.labelColour);
        painter.setFont(style.labelFont);
        // The spaces are trimmed only for drawing. sampleStart measures the label with them, so
        // they still count towards where the sample starts.
        const QString labelText = zoomLabel(size).left(3).trimmed();
        const QFontMetricsF labelMetrics(style.labelFont);
        painter.drawText(QPointF(m_rightToLeft ? right - labelMetrics.horizontalAdvance(labelText) : Margin, baseline),
                         labelText);
        // Each glyph gets its own transform on top of this one: it is scaled and moved first, then
        // mapped as the caller set up. The base must be back in place before the rules and the
        // next label are drawn.
        const QTransform base = painter.transform();
        for (const Placed &placed : m_placed) {
            const QPointF at(label + placed.origin.x() * scale, baseline + placed.origin.y() * scale);
            const QRectF &bounds = m_bounds[std::size_t(placed.path)];
            // The glyph's scaled bounds, in the same coordinates as visible. An empty visible
            // rectangle turns the culling off and paints everything.
            const QRectF ink(at + bounds.topLeft() * scale, bounds.size() * scale);
            if (!visible.isEmpty() && !visible.intersects(ink))
                continue;
            QTransform glyph = QTransform::fromTranslate(at.x(), at.y());
            glyph.scale(scale, scale);
            painter.setTransform(glyph * base);
            painter.fillPath(m_paths[std::size_t(placed.path)], style.textColour);
        }
        painter.setTransform(base);
        // Positions count upwards from the baseline: at a scale of 0.024, an underline at -100
        // starts 2.4 below it. The minimum of 1 keeps thin rules from fading at small sizes.
        auto rule = [&](int position, int thickness) {
            painter.fillRect(QRectF(label, baseline - position * scale, m_advance * scale,
                                    std::max<qreal>(1, thickness * scale)),
                             style.textColour);
        };
        if (style.flags & Underline)
            rule(m_metrics.underlinePosition, m_metrics.underlineThickness);
        if (style.flags & StrikeOut)
            rule(m_metrics.strikeoutPosition + m_metrics.strikeoutThickness, m_metrics.strikeoutThickness);
        top += above + below + gapHeight(style);
    }
    painter.restore();
}

} // namespace quillmere
