/*
 * Draws a ladder straight onto the viewport of a scroll area. setLadder() takes the ladder with
 * its style, updateScrollBars() measures it at the viewport's width to set the bars' ranges, and
 * paintEvent() draws it shifted by the bars' values. Measuring and painting share m_style, so both
 * see the same width and dpi.
 */
#include "ui/painting/ShapedZoomView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace quillmere {

ShapedZoomView::ShapedZoomView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("ShapedZoom"));
    // As the text view it stands in for: both bars always, so the view keeps
    // its size as settings change.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAccessibleName(QStringLiteral("Zoom"));
    setFocusPolicy(Qt::StrongFocus);
}

void ShapedZoomView::setLadder(std::unique_ptr<ShapedLadder> ladder, const ShapedLadderStyle &style,
                               const QColor &background, const QString &description, bool fresh)
{
    m_ladder = std::move(ladder);
    m_style = style;
    m_style.dpi = logicalDpiY();
    m_background = background;
    setAccessibleDescription(description);
    // Must come before the values are set: setValue() clamps to the range, and maximum() has to be
    // the new ladder's.
    updateScrollBars();
    if (fresh) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(m_ladder && m_ladder->rightToLeft() ? horizontalScrollBar()->maximum() : 0);
    }
    viewport()->update();
}

void ShapedZoomView::updateScrollBars()
{
    // Set before size() is asked, which measures with this style.
    m_style.width = viewport()->width();
    const QSize content = m_ladder ? m_ladder->size(m_style).toSize() : QSize();
    const QSize shown = viewport()->size();
    // Content 1000 wide in a view of 600 scrolls from 0 to 400. Content that fits, or no ladder
    // (an invalid QSize), gives the range 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - shown.width()));
    horizontalScrollBar()->setPageStep(shown.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - shown.height()));
    verticalScrollBar()->setPageStep(shown.height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void ShapedZoomView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ShapedZoomView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_background);
    if (!m_ladder)
        return;
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scrolled);
    // Only what the event asks for is drawn: a wide line's glyphs past the
    // view's edge cost nothing.
    m_ladder->paint(painter, m_style, QRectF(event->rect().translated(scrolled)));
}

} // namespace quillmere
