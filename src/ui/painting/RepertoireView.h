#pragma once

#include "base/CodePointSet.h"
#include "views/RepertoireGrid.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QStringList>

#include <optional>
#include <vector>

namespace quillmere {

// The cells of a face's repertoire, drawn straight onto the viewport: only
// the rows on screen are painted, and no widget stands for a cell, so a face
// of tens of thousands of characters costs what one screen of them costs.
// Cells the face has draw their glyph in the face alone (no fallback); the
// others are hatched. A cell is chosen with the mouse or the arrow keys,
// Home and End.
class RepertoireView final : public QAbstractScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepertoireView)

public:
    explicit RepertoireView(QWidget *parent = nullptr);

    // What to draw: sections with their titles, the face's characters and
    // its font (drawn without fallback), the colours.
    void setContent(std::vector<RepertoireGrid::Section> sections, QStringList titles, CodePointSet face,
                    const QFont &font);
    void setColours(const QColor &text, const QColor &back);
    // The side of a cell in pixels; the glyphs are half of it.
    void setCellSize(int pixels);
    [[nodiscard]] int cellSize() const { return m_cell; }

    // Selects a code (scrolled into view) or nothing; false when no cell
    // shows the code.
    bool select(std::optional<char32_t> code);
    [[nodiscard]] std::optional<char32_t> selected() const { return m_selected; }
    [[nodiscard]] const RepertoireGrid &grid() const { return m_grid; }
    // Brings a section's header to the top.
    void scrollToSection(int section);
    // The cells whose glyphs were drawn since the count was last set back,
    // each row counted once per layout: about how many glyphs Qt keeps.
    [[nodiscard]] long glyphsDrawn() const { return m_glyphsDrawn; }
    void resetGlyphsDrawn();
    // Lets go of Qt's font engine of the face (the next paint takes it
    // again), so that Qt may free the engine and its glyph cache.
    void releaseFont();
    // The code of the cell at a point of the viewport, if any.
    [[nodiscard]] std::optional<char32_t> codeAt(QPoint at) const;
    // Where a code's cell is in the viewport (empty when it has none).
    [[nodiscard]] QRect cellRect(char32_t code) const;

Q_SIGNALS:
    // The person or select() chose another cell (-1: none).
    void selectionChanged(int code);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void relayout();
    void ensureVisible(char32_t code);
    [[nodiscard]] int columnsFor(int width) const;

    std::vector<RepertoireGrid::Section> m_sections;
    QStringList m_titles;
    RepertoireGrid m_grid;
    CodePointSet m_face;
    QFont m_font;
    QColor m_text = Qt::black;
    QColor m_back = Qt::white;
    int m_cell = 40;
    std::optional<char32_t> m_selected;
    long m_glyphsDrawn = 0;
    std::vector<bool> m_rowsDrawn; // by row of the grid
};

} // namespace quillmere
