/*
 * A table view that acts as a list of whole rows and reports which selection changes a person
 * made. Key and mouse events reach QTableView through asChoice, which raises a counter while the
 * base class handles them; the selection handler connected in setModel emits rowChosen only while
 * that counter is above zero. Typed letters may leave as searchTyped before the base class sees
 * them.
 */
#include "ui/pages/FontListView.h"

#include "fontlist/TypeToFind.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace quillmere {

namespace {
constexpr int MinColumnWidth = 50;
}

FontListView::FontListView(const QString &objectName, QWidget *parent)
    : QTableView(parent)
{
    setObjectName(objectName);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setMinimumSectionSize(MinColumnWidth);
    horizontalHeader()->setHighlightSections(false);
}

void FontListView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    // QTableView makes a new selection model for each model it is given, so the connection has to
    // follow the base call and be made again each time.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection &selected) {
        // An empty selection means that rows were only deselected, which chooses nothing.
        if (m_userInput == 0 || selected.isEmpty())
            return;
        const QModelIndexList rows = selectionModel()->selectedRows();
        if (rows.size() == 1)
            Q_EMIT rowChosen(rows.first().row());
    });
}

void FontListView::showRow(int row, bool focus)
{
    // A row outside the model, such as -1 for none found, leaves the selection and the focus as
    // they are.
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const QModelIndex index = model()->index(row, 0);
    setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::EnsureVisible);
    if (focus)
        setFocus();
}

QModelIndex FontListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier; // the table view's "first/last row"
    return QTableView::moveCursor(cursorAction, modifiers);
}

template<typename Handler>
void FontListView::asChoice(Handler handler)
{
    // A counter rather than a flag, so that a nested handler does not end the outer one's input.
    ++m_userInput;
    handler();
    --m_userInput;
}

void FontListView::keyboardSearch(const QString &search)
{
    if (m_opensSearch)
        QTableView::keyboardSearch(search);
}

void FontListView::keyPressEvent(QKeyEvent *event)
{
    // A list has rows, not cells: no copy of a cell's text, and the side
    // keys never put the focus into the sample column.
    if (event->matches(QKeySequence::Copy) || event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        return;
    const QString text = event->text();
    // Shift is not among these, so a capital letter still opens the search.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (m_opensSearch && !command && text.size() == 1 && TypeToFind::opensSearch(text.front().unicode())) {
        Q_EMIT searchTyped(text);
        return;
    }
    asChoice([&] { QTableView::keyPressEvent(event); });
}

void FontListView::mousePressEvent(QMouseEvent *event)
{
    asChoice([&] { QTableView::mousePressEvent(event); });
}

void FontListView::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging with the button held can move the selection, which is a choice too.
    asChoice([&] { QTableView::mouseMoveEvent(event); });
}

void FontListView::mouseReleaseEvent(QMouseEvent *event)
{
    asChoice([&] { QTableView::mouseReleaseEvent(event); });
}

} // namespace quillmere
