#pragma once

#include "platform/session/IdleSteps.h"

#include <QObject>
#include <QStringList>

#include <deque>
#include <utility>

class QTableView;

namespace quillmere {

class FaceCache;

// Makes the rows about to be seen cost nothing to draw. Before each paint
// of the list Qt gets the faces of the visible rows (the faces of the rows
// around them go in the same batch). While the program is idle, one step at
// a time: the faces of the rows a few screens around, of the first and of
// the last screen go to Qt before a key needs them (a batch empties Qt's
// font cache, so it is best paid while nobody waits), and the fonts of the
// visible rows, a screen below and above, the first and the last screen
// are opened and their glyphs drawn once. Of a list not shown, its first
// screen is made ready the same way.
class RowPreloader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowPreloader)

public:
    RowPreloader(QTableView *view, FaceCache *faces, QObject *parent);

    // The visible rows moved (or the list, the style or Qt's fonts changed).
    void schedule();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool step();
    void prepareAround();
    [[nodiscard]] QStringList families(int first, int end) const;
    // The rows on screen: first and one past the last.
    [[nodiscard]] std::pair<int, int> visibleRows() const;
    [[nodiscard]] int rowCount() const;

    QTableView *m_view;
    FaceCache *m_faces;
    IdleSteps m_steps;
    bool m_handAhead = false;               // the first step hands faces ahead
    std::deque<std::pair<int, int>> m_rows; // rows to open, in ranges, in order
};

} // namespace quillmere
