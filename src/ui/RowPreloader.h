#pragma once

#include <QObject>
#include <QTimer>

class QTableView;

namespace quillmere {

class FaceCache;

// Opens the fonts of the rows about to be scrolled into view while the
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

private:
    void step();

    QTableView *m_view;
    FaceCache *m_faces;
    QTimer m_timer;
    int m_next = 0; // the next row to prepare, and the last one
    int m_end = 0;
    int m_above = 0; // rows above the screen, prepared after those below
    int m_aboveEnd = 0;
};

} // namespace quillmere
