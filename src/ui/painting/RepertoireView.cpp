/*
 * Shows a font's characters as a scrolling grid of square cells under section headers, with one
 * selected code at most. The grid object maps codes to rows and columns; this view turns those
 * into pixels using the cell size and the scroll value, which counts pixels. Changes of content,
 * cell size or width go through relayout, which must run before anything asks the grid for a
 * place. Mouse and keyboard both end in select, which scrolls, repaints and signals the change.
 */
#include "ui/painting/RepertoireView.h"

#include "unicode/CharacterInfo.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace quillmere {

RepertoireView::RepertoireView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("RepertoireView"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAccessibleName(QStringLiteral("Characters of the font"));
}

void RepertoireView::setContent(std::vector<RepertoireGrid::Section> sections, QStringList titles, CodePointSet face,
                                const QFont &font)
{
    m_sections = std::move(sections);
    m_titles = std::move(titles);
    m_face = std::move(face);
    m_font = font;
    // Without this flag Qt would fill in missing glyphs from other fonts.
    m_font.setStyleStrategy(QFont::StyleStrategy(m_font.styleStrategy() | QFont::NoFontMerging));
    m_font.setPixelSize(std::max(1, m_cell / 2));
    relayout();
    verticalScrollBar()->setValue(0);
    // Checked after relayout, since the question is whether the new grid still holds the code.
    // Listeners get -1 when the selection is dropped.
    if (m_selected && !m_grid.contains(*m_selected)) {
        m_selected.reset();
        Q_EMIT selectionChanged(-1);
    }
    viewport()->update();
}

void RepertoireView::setColours(const QColor &text, const QColor &back)
{
    m_text = text;
    m_back = back;
    viewport()->update();
}

void RepertoireView::setCellSize(int pixels)
{
    if (pixels == m_cell)
        return;
    // At least 8 pixels, so the divisions by the cell size elsewhere never meet zero.
    m_cell = std::max(8, pixels);
    m_font.setPixelSize(std::max(1, m_cell / 2));
    relayout();
    // The scroll value is in pixels, so after a change of size it points at other rows; the
    // selected cell is brought back into view.
    if (m_selected)
        ensureVisible(*m_selected);
    viewport()->update();
}

void RepertoireView::resetGlyphsDrawn()
{
    m_glyphsDrawn = 0;
    // Clearing the marks along with the count lets rows already painted be counted again at their
    // next painting.
    m_rowsDrawn.assign(m_rowsDrawn.size(), false);
}

void RepertoireView::releaseFont()
{
    // A change of any property gives the font a private part of its own,
    // without the engine the old one held; the size is set to itself.
    m_font.setPixelSize(m_font.pixelSize());
}

int RepertoireView::columnsFor(int width) const
{
    // As many cells as the width takes: the code of each cell is in its
    // tool tip and the line under the view, so rows need not start on a
    // multiple of 16.
    return std::max(1, width / m_cell);
}

void RepertoireView::relayout()
{
    // Rebuilt from the stored sections for the present width. The row marks are cleared too,
    // because row numbers no longer mean the same codes.
    m_grid = RepertoireGrid(m_sections, columnsFor(viewport()->width()));
    m_rowsDrawn.assign(std::size_t(std::max(0, m_grid.rowCount())), false);
    QScrollBar *bar = verticalScrollBar();
    // The range ends where the last row meets the bottom edge: 30 rows of 40 pixels in a viewport
    // of 500 scroll from 0 to 700. Content shorter than the viewport gives 0.
    bar->setRange(0, std::max(0, m_grid.rowCount() * m_cell - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(m_cell);
}

void RepertoireView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The row on top stays on top when the columns change.
    const int topRow = verticalScrollBar()->value() / m_cell;
    // The code must be read from the old grid, before relayout replaces it; its row in the new
    // grid then becomes the top one. If that cell holds no code, the scroll value is left alone.
    const RepertoireGrid::Cell top = m_grid.cellAt(topRow, 0);
    relayout();
    if (top.code) {
        if (const auto place = m_grid.placeOf(*top.code))
            verticalScrollBar()->setValue(place->row * m_cell);
    }
}

void RepertoireView::scrollToSection(int section)
{
    if (section >= 0 && section < m_grid.sectionCount())
        verticalScrollBar()->setValue(m_grid.headerRow(section) * m_cell);
}

QRect RepertoireView::cellRect(char32_t code) const
{
    const auto place = m_grid.placeOf(code);
    if (!place)
        return {};
    // In viewport coordinates, so the rectangle may lie above or below the visible part.
    return {place->column * m_cell, place->row * m_cell - verticalScrollBar()->value(), m_cell, m_cell};
}

std::optional<char32_t> RepertoireView::codeAt(QPoint at) const
{
    // Negative positions are refused first, because integer division rounds towards zero and would
    // put -5 in column 0.
    if (at.x() < 0 || at.y() < 0)
        return std::nullopt;
    const int row = (at.y() + verticalScrollBar()->value()) / m_cell;
    return m_grid.cellAt(row, at.x() / m_cell).code;
}

void RepertoireView::ensureVisible(char32_t code)
{
    const auto place = m_grid.placeOf(code);
    if (!place)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int top = place->row * m_cell;
    // The header above a section's first row comes into view with it.
    const int wantedTop = place->row > 0 && m_grid.isHeader(place->row - 1) ? top - m_cell : top;
    // Scrolls no further than needed. With 40-pixel cells, a 200-pixel viewport and the bar at 0,
    // row 7 ends at 320, so the bar moves to 120.
    if (wantedTop < bar->value())
        bar->setValue(wantedTop);
    else if (top + m_cell > bar->value() + viewport()->height())
        bar->setValue(top + m_cell - viewport()->height());
}

// An empty code clears the selection. False is returned only for a code the grid lacks, and then
// nothing changes.
bool RepertoireView::select(std::optional<char32_t> code)
{
    if (code && !m_grid.contains(*code))
        return false;
    // Done even when the code is already selected, so selecting it again brings it back into view.
    if (code)
        ensureVisible(*code);
    if (code != m_selected) {
        // Stored before the signal, so a listener that asks for the same code again causes no
        // second signal.
        m_selected = code;
        viewport()->update();
        Q_EMIT selectionChanged(code ? int(*code) : -1);
    }
    return true;
}

void RepertoireView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int scroll = verticalScrollBar()->value();
    const int firstRow = scroll / m_cell;
    // Takes in a row cut off by the bottom edge. An empty grid gives -1, and the loop does not
    // run.
    const int lastRow = std::min(m_grid.rowCount() - 1, (scroll + viewport()->height()) / m_cell);
    painter.fillRect(viewport()->rect(), palette().window());
    const QColor line = palette().color(QPalette::Mid);
    const QBrush hatch(palette().color(QPalette::Mid), Qt::BDiagPattern);
    const QColor empty = palette().color(QPalette::Window).darker(108);
    QFont headerFont = font();
    headerFont.setBold(true);
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = row * m_cell - scroll;
        if (m_grid.isHeader(row)) {
            const int section = m_grid.sectionOfRow(row);
            const QRect band(0, y, viewport()->width(), m_cell);
            painter.setFont(headerFont);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(band.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                             m_titles.value(section));
            continue;
        }
        // Set for each row of cells, as a header may have left its bold font in the painter.
        painter.setFont(m_font);
        // Each row adds to the glyph count only at its first painting since the marks were
        // cleared, so repaints don't inflate it.
        const bool counted = std::size_t(row) < m_rowsDrawn.size() && m_rowsDrawn[std::size_t(row)];
        if (!counted && std::size_t(row) < m_rowsDrawn.size())
            m_rowsDrawn[std::size_t(row)] = true;
        for (int column = 0; column < m_grid.columns(); ++column) {
            const std::optional<char32_t> code = m_grid.cellAt(row, column).code;
            // The first cell without a code ends the row.
            if (!code)
                break;
            const QRect cell(column * m_cell, y, m_cell, m_cell);
            const bool selected = code == m_selected;
            if (m_face.contains(*code)) {
                painter.fillRect(cell, selected ? palette().color(QPalette::Highlight) : m_back);
                painter.setPen(selected ? palette().color(QPalette::HighlightedText) : m_text);
                const char32_t c = *code;
                painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUcs4(&c, 1));
                if (!counted)
                    ++m_glyphsDrawn;
            } else {
                // A code the face lacks: hatched, nothing drawn from another font.
                painter.fillRect(cell, empty);
                painter.fillRect(cell, hatch);
            }
            painter.setPen(line);
            // Less one pixel each way, because an outline reaches one pixel beyond its rectangle's
            // width and height.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            // For a code the face lacks this frame is the only sign of selection, since its cell
            // stays hatched.
            if (selected) {
                painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
                painter.drawRect(cell.adjusted(1, 1, -1, -1));
            }
        }
    }
}

void RepertoireView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<char32_t> code = codeAt(event->position().toPoint()))
            select(code);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void RepertoireView::keyPressEvent(QKeyEvent *event)
{
    using Arrow = RepertoireGrid::Arrow;
    std::optional<Arrow> arrow;
    switch (event->key()) {
    case Qt::Key_Left: arrow = Arrow::Left; break;
    case Qt::Key_Right: arrow = Arrow::Right; break;
    case Qt::Key_Up: arrow = Arrow::Up; break;
    case Qt::Key_Down: arrow = Arrow::Down; break;
    case Qt::Key_Home: arrow = Arrow::Home; break;
    case Qt::Key_End: arrow = Arrow::End; break;
    default: break;
    }
    // The keypad flag is allowed because arrow keys can carry it. Any other modifier, such as
    // Shift or Ctrl, sends the key to the base class.
    if (!arrow || event->modifiers() & ~Qt::KeypadModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // No next code means no move; passing the empty value on would clear the selection.
    if (const std::optional<char32_t> next = m_grid.move(m_selected, *arrow))
        select(next);
}

bool RepertoireView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const std::optional<char32_t> code = codeAt(help->pos())) {
            QString tip = QString::fromStdString(codeAndName(*code));
            if (!m_face.contains(*code))
                tip += QStringLiteral(" (not in this font)");
            // The cell's rectangle is given so that the tip goes away once the pointer leaves that
            // cell.
            QToolTip::showText(help->globalPos(), tip, viewport(), cellRect(*code));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace quillmere
