#include "ui/painting/RowPreloader.h"

#include "fontlist/FamilyListModel.h"
#include "views/FaceCache.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace quillmere {

namespace {
constexpr qint64 BudgetNs = 3'000'000; // per step: a few rows, or one slow one
constexpr int ScreensAhead = 4;          // handed to Qt with the visible rows
constexpr int ScreensNear = 2;           // below them: handed before a key asks
}

RowPreloader::RowPreloader(QTableView *view, FaceCache *faces, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_faces(faces)
    , m_steps([this] { return step(); }, this)
{
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowPreloader::schedule);
    // Qt listed its fonts again and emptied its font cache: the fonts opened
    // ahead are gone.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, &RowPreloader::schedule);
    // A list not shown yet gets its first screen ready too: showing its tab
    // is a key like any other.
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &RowPreloader::schedule);
        connect(model, &QAbstractItemModel::rowsInserted, this, &RowPreloader::schedule);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &RowPreloader::schedule);
    }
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

int RowPreloader::rowCount() const
{
    return m_view->model() ? m_view->model()->rowCount() : 0;
}

std::pair<int, int> RowPreloader::visibleRows() const
{
    const int count = rowCount();
    const int first = std::max(0, m_view->rowAt(0));
    // A list never shown has no size of its own yet: the window's height
    // holds at least its screen.
    const int height = m_view->isVisible() ? m_view->viewport()->height() : m_view->window()->height();
    int last = m_view->rowAt(height - 1);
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
    if (!m_view->model() || rowCount() == 0) {
        m_steps.stop();
        return;
    }
    const int count = rowCount();
    const auto [first, end] = visibleRows();
    const int screen = std::max(1, end - first);
    // The visible rows first: after a batch Qt opens their fonts again.
    // Of a list not shown, only the screen it shows first.
    if (m_view->isVisible())
        m_rows = {{first, end}, {end, end + screen}, {first - screen, first}, {0, screen}, {count - screen, count}};
    else
        m_rows = {{first, end}};
    m_handAhead = true;
    m_steps.start();
}

bool RowPreloader::step()
{
    QAbstractItemModel *model = m_view->model();
    if (!model)
        return false;
    if (m_handAhead) {
        // A step of its own: when it makes a batch, Qt's font cache is
        // emptied and the rows are opened again from the visible ones.
        m_handAhead = false;
        const auto [first, end] = visibleRows();
        if (!m_view->isVisible()) {
            m_faces->prepare(families(first, end));
            return true;
        }
        const int screen = std::max(1, end - first);
        const int count = rowCount();
        QStringList near = families(first - screen, end + ScreensNear * screen);
        near += families(0, screen);
        near += families(count - screen, count);
        QStringList ahead = families(end + ScreensNear * screen, end + ScreensAhead * screen);
        m_faces->prepare(near, ahead);
        return true;
    }
    QElapsedTimer timer;
    timer.start();
    while (!m_rows.empty() && timer.nsecsElapsed() < BudgetNs) {
        auto &[row, end] = m_rows.front();
        row = std::max(0, row);
        if (row >= std::min(end, model->rowCount())) {
            m_rows.pop_front();
            continue;
        }
        const QModelIndex name = model->index(row, FamilyListModel::FontColumn);
        const QModelIndex sample = model->index(row, FamilyListModel::TextColumn);
        ++row;
        m_faces->preload(name.data().toString(), sample.data().toString());
    }
    return !m_rows.empty();
}

} // namespace quillmere
