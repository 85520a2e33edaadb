#include "ui/RowPreloader.h"

#include "fontlist/FamilyListModel.h"
#include "views/FaceCache.h"

#include <QElapsedTimer>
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
}

void RowPreloader::schedule()
{
    if (!m_view->isVisible() || !m_view->model())
        return;
    const int count = m_view->model()->rowCount();
    const int first = std::max(0, m_view->rowAt(0));
    int last = m_view->rowAt(m_view->viewport()->height() - 1);
    if (last < 0)
        last = count - 1;
    const int screen = std::max(1, last - first + 1);
    m_next = last + 1;
    m_end = std::min(count, last + 1 + screen);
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
