#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <utility>

class QTableView;

namespace quillmere {

class FaceCache;

// Hands Qt the faces of the visible rows before each paint of the list, and
// opens the fonts of the rows about to be scrolled into view while the
// program is idle: a screen below and a screen above the visible rows, a
// few families per turn of the event loop so that input stays immediate.
class RowPreloader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowPreloader)

public:
    RowPreloader(QTableView *view, FaceCache *faces, QObject *parent);

    // The visible rows moved (or the list or the style changed).
    void schedule();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step();
    void prepareAround();
    [[nodiscard]] QStringList families(int first, int end) const;
    // The rows on screen: first and one past the last.
    [[nodiscard]] std::pair<int, int> visibleRows() const;

    QTableView *m_view;
    FaceCache *m_faces;
    QTimer m_timer;
    int m_next = 0; // the next row to prepare, and the last one
    int m_end = 0;
    int m_above = 0; // rows above the screen, prepared after those below
    int m_aboveEnd = 0;
};

} // namespace quillmere
