#include "ui/painting/RowPreloader.h"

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
constexpr int ScreensAhead = 4;          // handed to Qt with the visible rows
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
    if (event->type() == QEvent::Paint && watched == m_view->viewport())
        prepareAround();
    return false;
}

void RowPreloader::prepareAround()
{
    // When visible rows are new to Qt, the rows a screen above and a few
    // below go with them, so that the next screens need no batch of their
    // own (and the fonts opened for them stay open).
    const auto [first, end] = visibleRows();
    const int screen = std::max(1, end - first);
    QStringList ahead = families(first - screen, first);
    ahead += families(end, end + ScreensAhead * screen);
    m_faces->prepare(families(first, end), ahead);
}

std::pair<int, int> RowPreloader::visibleRows() const
{
    const int count = m_view->model() ? m_view->model()->rowCount() : 0;
    const int first = std::max(0, m_view->rowAt(0));
    int last = m_view->rowAt(m_view->viewport()->height() - 1);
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
    // The visible rows first: a batch has Qt open their fonts again.
    m_next = first;
    m_end = std::min(count, end + screen);
    m_above = std::max(0, first - screen);
    m_aboveEnd = first;
    if (m_next < m_end || m_above < m_aboveEnd)
        m_timer.start();
}

void RowPreloader::step()
{
    QAbstractItemModel *model = m_view->model();
    if (!model)
        return;
    // The rows to open lie within those handed to Qt with the visible ones.
    prepareAround();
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
        if (row >= model->rowCount())
            continue;
        const QModelIndex name = model->index(row, FamilyListModel::FontColumn);
        const QModelIndex sample = model->index(row, FamilyListModel::TextColumn);
        m_faces->preload(name.data().toString(), sample.data().toString());
    }
    m_timer.start();
}

} // namespace quillmere
