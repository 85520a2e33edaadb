/*
 * Shows font families as rows on two tab pages, one over the installed catalogue and one over the
 * selected list, each with a status bar of three panels. The shared base builds the view, delegate
 * and preloader, and each derived page supplies the row the shared cursor stands on. A chosen row
 * goes from the view to the cursor, whose change signal comes back through reflectCursor to move
 * the view and fill the third panel. Showing a page first switches the cursor to that page's list.
 */
#include "ui/ListPage.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/FontCursor.h"
#include "fontlist/SelectedList.h"
#include "settings/TConfigRecord.h"
#include "ui/FontListView.h"
#include "ui/RowPreloader.h"
#include "ui/SampleDelegate.h"
#include "views/SampleStyle.h"

#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>

namespace quillmere {

namespace {
const PageCommands ListCommands{.band = 0, .sizes = true};
}

ListPage::ListPage(const QString &objectName, const QString &listName, const QString &statusName,
                   FamilyListModel *model, FaceCache *faces, const PageContext &context)
    : Page(objectName, context, ListCommands)
    , m_view(new FontListView(listName))
    , m_delegate(new SampleDelegate(faces, this))
{
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(model);
    connect(m_delegate, &SampleDelegate::samplesDeferred, this, [this] { m_view->viewport()->update(); });
    m_preloader = new RowPreloader(m_view, faces, this);
    setContent({m_view, makeStatusBar(statusName, m_panels, {80, 50, 150}, 2)});
    connect(&context.cursor, &FontCursor::changed, this, [this](FontCursor::Change change) {
        // Stepping from a detail tab leaves the list as it was until it is
        // shown again.
        if (change != FontCursor::Change::Step)
            reflectCursor();
    });
}

void ListPage::applySize()
{
    const int size = m_context.config.FontSize();
    QFont listFont = m_view->font();
    // The list is drawn three points above the configured size: 12 asks drawableSize for 15, while
    // the panel below still reads "Size 12".
    listFont.setPointSize(SampleStyle::drawableSize(size + 3));
    m_view->setFont(listFont);
    // Row height follows the new font's metrics plus 4 pixels, so it has to be set again whenever
    // the font changes.
    m_view->verticalHeader()->setDefaultSectionSize(QFontMetrics(listFont).height() + 4);
    m_panels[1]->setText(QStringLiteral("Size %1").arg(size));
}

void ListPage::setHeadersVisible(bool visible)
{
    m_view->horizontalHeader()->setVisible(visible);
}

void ListPage::prepareRows()
{
    m_preloader->schedule();
}

void ListPage::focusCurrentRow()
{
    m_view->showRow(currentRow(), true);
}

void ListPage::refresh()
{
    m_view->viewport()->update();
}

void ListPage::followCurrentRow()
{
    const int row = currentRow();
    // A row that is already both current and selected, as after a choice made in the view itself,
    // is left alone. Testing the selection too catches a row that is current but no longer
    // highlighted.
    if (m_view->currentIndex().row() != row || !m_view->selectionModel()->isRowSelected(row))
        m_view->showRow(row, false);
}

InstalledPage::InstalledPage(InstalledFamiliesModel *model, FaceCache *faces, const PageContext &context)
    : ListPage(QStringLiteral("TabSheetAll"), QStringLiteral("ListView1"), QStringLiteral("StatusBarAll"), model,
               faces, context)
    , m_model(model)
{
    connect(m_view, &FontListView::rowChosen, &context.cursor, &FontCursor::selectInstalled);
}

void InstalledPage::setCatalogue(std::shared_ptr<const FamilyCatalogue> catalogue)
{
    // The count is read before the next line moves the catalogue away.
    m_panels[0]->setText(QStringLiteral("Quantity %1").arg(catalogue->count()));
    m_model->setCatalogue(std::move(catalogue));
    prepareRows();
}

int InstalledPage::currentRow() const
{
    return m_context.cursor.AllIndex();
}

void InstalledPage::shown()
{
    m_context.cursor.useInstalled();
    // The flag is cleared after use, so every later showing passes true, as focusCurrentRow does.
    m_view->showRow(currentRow(), !m_firstShow);
    m_firstShow = false;
}

void InstalledPage::reflectCursor()
{
    followCurrentRow();
    // This bar takes the name only while the current font comes from the installed list;
    // SelectedPage does the reverse.
    if (m_context.cursor.CurrentFromAll())
        m_panels[2]->setText(statusName(m_context.cursor.CurrentFontName()));
}

SelectedPage::SelectedPage(SelectedFamiliesModel *model, FaceCache *faces, const PageContext &context)
    : ListPage(QStringLiteral("TabSheetSel"), QStringLiteral("ListViewSel1"), QStringLiteral("StatusBarSel"), model,
               faces, context)
    , m_model(model)
{
    connect(m_view, &FontListView::rowChosen, &context.cursor, &FontCursor::selectSelected);
    // The count follows the model, not the cursor: insertions, removals and a whole reset each
    // refill the first panel.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &SelectedPage::showCount);
    connect(model, &QAbstractItemModel::modelReset, this, &SelectedPage::showCount);
    showCount();
}

int SelectedPage::currentRow() const
{
    return m_context.cursor.SelIndex();
}

void SelectedPage::showCount()
{
    m_panels[0]->setText(QStringLiteral("Selected %1").arg(m_model->list().count()));
}

void SelectedPage::shown()
{
    m_context.cursor.useSelected();
    if (m_model->list().count() > 0)
        focusCurrentRow();
}

void SelectedPage::reflectCursor()
{
    const FontCursor &cursor = m_context.cursor;
    if (cursor.CurrentFromAll())
        return;
    if (cursor.hasFont()) {
        followCurrentRow();
        m_panels[2]->setText(statusName(cursor.CurrentFontName()));
    } else {
        m_panels[2]->setText(QStringLiteral(" No selected fonts"));
    }
}

} // namespace quillmere
