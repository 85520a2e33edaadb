/*
 * Keeps a table view ahead of the user's scrolling. A scroll, or a direct call to schedule, works
 * out the row ranges, hands their families to the face cache in one batch and starts a zero-length
 * timer, whose handler then preloads them in short slices. Separately, an event filter on the
 * viewport prepares the visible families before each paint. The ranges are members shared by
 * schedule and step, so newly computed ranges replace whatever work was left over.
 */
#include "ui/RowPreloader.h"

#include "fontlist/FamilyListModel.h"
#include "views/FaceCache.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace quillmere {

namespace {
constexpr qint64 BudgetNs = 4'000'000; // per turn of the event loop
}

RowPreloader::RowPreloader(QTableView *view, FaceCache *faces, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_faces(faces)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &RowPreloader::step);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowPreloader::schedule);
    view->viewport()->installEventFilter(this);
}

bool RowPreloader::eventFilter(QObject *watched, QEvent *event)
{
    // Before the painter starts: adding faces to Qt empties its font cache.
    if (event->type() == QEvent::Paint && watched == m_view->viewport()) {
        const auto [first, end] = visibleRows();
        m_faces->prepare(families(first, end));
    }
    return false;
}

std::pair<int, int> RowPreloader::visibleRows() const
{
    const int count = m_view->model() ? m_view->model()->rowCount() : 0;
    const int first = std::max(0, m_view->rowAt(0));
    int last = m_view->rowAt(m_view->viewport()->height() - 1);
    // rowAt gives -1 below the last row, so a short list counts as visible to its end; an empty
    // one yields the pair 0, 0.
    if (last < 0)
        last = count - 1;
    return {std::min(first, count), last + 1};
}

QStringList RowPreloader::families(int first, int end) const
{
    QStringList names;
    const QAbstractItemModel *model = m_view->model();
    if (!model)
        return names;
    end = std::min(end, model->rowCount());
    for (int row = std::max(0, first); row < end; ++row)
        names.push_back(model->index(row, FamilyListModel::FontColumn).data().toString());
    return names;
}

void RowPreloader::schedule()
{
    if (!m_view->isVisible() || !m_view->model())
        return;
    const int count = m_view->model()->rowCount();
    const auto [first, end] = visibleRows();
    const int screen = std::max(1, end - first);
    // The visible rows first: they reopen their fonts after the batch.
    m_next = first;
    // With rows 100 to 119 visible, screen is 20: rows 100 to 139 are preloaded first, then 80 to
    // 99.
    m_end = std::min(count, end + screen);
    m_above = std::max(0, first - screen);
    m_aboveEnd = first;
    if (m_next < m_end || m_above < m_aboveEnd) {
        // The rows around the screen reach Qt in one batch, with the
        // visible ones, whose fonts the batch makes Qt reopen.
        m_faces->prepare(families(m_above, m_end));
        m_timer.start();
    }
}

void RowPreloader::step()
{
    QAbstractItemModel *model = m_view->model();
    if (!model)
        return;
    QElapsedTimer timer;
    timer.start();
    while (timer.nsecsElapsed() < BudgetNs) {
        int row;
        if (m_next < m_end)
            row = m_next++;
        else if (m_above < m_aboveEnd)
            row = m_above++;
        else
            return;
        // The model may have shrunk since schedule set the ranges.
        if (row >= model->rowCount())
            continue;
        const QModelIndex name = model->index(row, FamilyListModel::FontColumn);
        const QModelIndex sample = model->index(row, FamilyListModel::TextColumn);
        m_faces->preload(name.data().toString(), sample.data().toString());
    }
    // The budget is spent, so the rest waits for the next turn. It is checked between families, so
    // one slow font can overrun it.
    m_timer.start();
}

} // namespace quillmere
