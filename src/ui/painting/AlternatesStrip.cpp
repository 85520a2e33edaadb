/*
 * Paints a row of glyph outlines after a title, each on its own page-coloured cell with the
 * feature's name beneath. setAlternates takes the outlines with the face's metrics and colours,
 * sets the height and shows or hides the widget; paintEvent later works from that stored state
 * alone, scaling font units to pixels.
 */
#include "ui/painting/AlternatesStrip.h"

#include <QPainter>

namespace quillmere {

namespace {

constexpr int Glyph = 40; // pixels to the em
constexpr int Gap = 6;

} // namespace

AlternatesStrip::AlternatesStrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AlternatesStrip"));
    setAccessibleName(QStringLiteral("Alternates"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hide();
}

int AlternatesStrip::cell() const
{
    return Glyph + 2 * Gap;
}

QSize AlternatesStrip::sizeHint() const
{
    return {int(m_alternates.size()) * cell() + fontMetrics().horizontalAdvance(QStringLiteral("Alternates: ")),
            cell() + fontMetrics().height()};
}

void AlternatesStrip::setAlternates(std::vector<Alternate> alternates, unsigned unitsPerEm, int ascender,
                                    int descender, const QColor &text, const QColor &page)
{
    m_alternates = std::move(alternates);
    // Kept at 1 or more because paintEvent divides by it.
    m_upem = std::max(1u, unitsPerEm);
    m_ascender = ascender;
    m_descender = descender;
    m_text = text;
    m_page = page;
    // What the strip shows, in words, for a screen reader.
    QStringList features;
    for (const Alternate &alternate : m_alternates)
        features << alternate.feature;
    setAccessibleDescription(m_alternates.empty() ? QString()
                                                   : QStringLiteral("Alternates by ") + features.join(QStringLiteral(", ")));
    // The height is one cell plus a line of text for the feature names, whatever the number of
    // alternates.
    setFixedHeight(sizeHint().height());
    setVisible(!m_alternates.empty());
    update();
}

void AlternatesStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QString title = QStringLiteral("Alternates: ");
    const int titleWidth = fontMetrics().horizontalAdvance(title);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(Gap, 0, titleWidth, cell()), Qt::AlignVCenter, title);
    const qreal scale = qreal(Glyph) / m_upem;
    const qreal height = std::max(1, m_ascender - m_descender) * scale;
    for (std::size_t i = 0; i < m_alternates.size(); ++i) {
        // Two pixels narrower than the step, which leaves a gap between neighbours.
        const QRect box(Gap + titleWidth + int(i) * cell(), 0, cell() - 2, cell());
        painter.fillRect(box, m_page);
        const Alternate &alternate = m_alternates[i];
        const QRectF ink = alternate.outline.boundingRect();
        // Centred across the cell, the face's line within it from top to bottom.
        const qreal x = box.center().x() - (ink.center().x() * scale);
        const qreal baseline = box.top() + (cell() - height) / 2 + m_ascender * scale;
        QTransform transform;
        // The move is set before the scale, so points are scaled first and the offset stays in
        // pixels.
        transform.translate(x, baseline);
        transform.scale(scale, scale);
        painter.fillPath(transform.map(alternate.outline), m_text);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(box.left(), box.bottom(), box.width(), fontMetrics().height()), Qt::AlignHCenter,
                         alternate.feature);
    }
}

} // namespace quillmere
