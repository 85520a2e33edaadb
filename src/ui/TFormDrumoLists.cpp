// The two lists, the current font and the tab commands.
#include "ui/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/FontCursor.h"
#include "ui/RowPreloader.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace quillmere {

// The values are passed by position: size, style, text colour, background, alignment. Their order
// has to match the members of SampleStyle.
SampleStyle TFormDrumo::sampleStyle() const
{
    return SampleStyle{m_config.FontSize(), m_config.FontStyle(), m_config.TextColor(), m_config.BackColor(),
                       m_config.TextAlign()};
}

// A row outside the list gives an empty name instead of an error. SelectFontSel relies on this
// after the last font has been removed.
std::string TFormDrumo::selectedFamily(int row) const
{
    return row >= 0 && row < m_selectedFonts.count() ? m_selectedFonts.at(row) : std::string();
}

// The new style goes to the face cache first, so that the preloaders fetch faces for it and not
// for the old one. A preloader whose view is not visible returns at once.
void TFormDrumo::applySampleStyle()
{
    m_faces.setStyle(sampleStyle());
    for (RowPreloader *preloader : m_preloaders)
        preloader->schedule();
}

void TFormDrumo::applyListFont()
{
    QFont listFont = ListView1->font();
    // A FontSize of 10 asks for 13 points here. If that font is 22 pixels high, each row becomes
    // 26.
    listFont.setPointSize(SampleStyle::drawableSize(int(m_config.FontSize()) + 3));
    const int rowHeight = QFontMetrics(listFont).height() + 4;
    for (QTableView *view : {ListView1, ListViewSel1}) {
        view->setFont(listFont);
        // The row headers are in Fixed mode, so this one default sets the height of the rows in
        // both lists.
        view->verticalHeader()->setDefaultSectionSize(rowHeight);
    }
}

// A row outside the model, which includes row 0 of an empty list, is ignored. Otherwise a change
// of row fires the selection handler before this returns, so the status panels and commands follow
// by themselves.
void TFormDrumo::selectRow(QTableView *view, int row, bool focus)
{
    if (row < 0 || row >= view->model()->rowCount())
        return;
    const QModelIndex index = view->model()->index(row, 0);
    view->setCurrentIndex(index);
    view->scrollTo(index, QAbstractItemView::EnsureVisible);
    if (focus)
        view->setFocus();
}

void TFormDrumo::onPageChanged(int page)
{
    switch (page) {
    case 0:
        TabSheetAllShow();
        break;
    case 1:
        TabSheetSelShow();
        break;
    case 2:
        TabSheetScalShow();
        break;
    case 3:
        TabSheetCharMapShow();
        break;
    case 4:
        TabSheetInfoShow();
        break;
    default:
        break;
    }
}

// Steps 1 and 2 of both list tabs: band 0, the size commands on, the
// character-map and stepping commands off.
void TFormDrumo::setListCommands()
{
    setDetailCommands(false);
    m_actions.IncFontSize->setEnabled(true);
    m_actions.DecFontSize->setEnabled(true);
    m_actions.PreviousFont->setEnabled(false);
    m_actions.NextFont->setEnabled(false);
    showBand(0);
    // At size 10 only the button is greyed. The action stays enabled, and FontReSize itself holds
    // the lower limit.
    ToolButtonDecSize1->setEnabled(m_config.FontSize() > 10);
}

void TFormDrumo::TabSheetAllShow()
{
    setListCommands();
    CurrentFromAll = true;
    m_zoomPanels[0]->setText(QStringLiteral(" List: All"));
    m_charMapPanels[0]->setText(QStringLiteral(" List: All"));
    AllIndex = std::clamp(AllIndex, 0, m_installedFamilies->count() - 1);
    // Set here as well as by the selection handler, because selecting a row that is already
    // selected emits no signal.
    CurrentFontName = m_installedFamilies->name(AllIndex);
    // While the window is not yet visible (its first showing), the focus stays.
    selectRow(ListView1, AllIndex, !FirstAllShow);
    FirstAllShow = false;
    updateListCommands();
}

void TFormDrumo::TabSheetSelShow()
{
    setListCommands();
    CurrentFromAll = false;
    m_zoomPanels[0]->setText(QStringLiteral(" List: Selected"));
    m_charMapPanels[0]->setText(QStringLiteral(" List: Selected"));
    // With an empty list there is no row to select and CurrentFontName keeps its earlier value;
    // only the panels say that nothing is there.
    if (m_selectedFonts.count() == 0) {
        m_selPanels[0]->setText(QStringLiteral("Selected 0"));
        m_selPanels[2]->setText(QStringLiteral(" No selected fonts"));
    } else {
        // SelIndex may have been stepped on another tab, where the list's own row does not move.
        // selectRow brings the list back in line with it.
        CurrentFontName = selectedFamily(SelIndex);
        selectRow(ListViewSel1, SelIndex, true);
    }
    updateListCommands();
}

// ShowInfo is switched on whatever the argument, so the Info tab has to disable it after this
// call. The argument decides only the copy and the four arrow commands.
void TFormDrumo::setDetailCommands(bool charMap)
{
    m_actions.ShowInfo->setEnabled(true);
    for (QAction *action : {m_actions.CopyCharacter, m_actions.LeftChar, m_actions.RightChar, m_actions.UpChar,
                            m_actions.DownChar})
        action->setEnabled(charMap);
}

// CurrentFromAll decides which list is being stepped through, and so which row and count apply.
void TFormDrumo::setStepCommands()
{
    const int row = CurrentFromAll ? AllIndex : SelIndex;
    const int count = CurrentFromAll ? m_installedFamilies->count() : m_selectedFonts.count();
    m_actions.PreviousFont->setEnabled(FontCursor::previousEnabled(row));
    m_actions.NextFont->setEnabled(FontCursor::nextEnabled(row, count));
}

// TextRefreshExecute also calls this to refresh the tab already on screen, so it must bear being
// run repeatedly.
void TFormDrumo::TabSheetScalShow()
{
    showBand(3);
    setDetailCommands(false);
    m_actions.IncFontSize->setEnabled(false);
    m_actions.DecFontSize->setEnabled(false);
    setStepCommands();
}

void TFormDrumo::TabSheetCharMapShow()
{
    showBand(1);
    setDetailCommands(true);
    m_actions.IncFontSize->setEnabled(false);
    m_actions.DecFontSize->setEnabled(false);
    setStepCommands();
    TabSheetCharMap->setFocus();
}

void TFormDrumo::ListView1SelectItem(int row)
{
    if (m_listChanging)
        return;
    AllIndex = row;
    SelectFont();
}

void TFormDrumo::ListViewSel1SelectItem(int row)
{
    // While a row is being removed, Qt picks a new current row. Taking that as SelIndex would
    // spoil the value MI_DeselectClick still needs for finding the next row.
    if (m_listChanging)
        return;
    SelIndex = row;
    SelectFontSel();
}

void TFormDrumo::SelectFont()
{
    CurrentFontName = m_installedFamilies->name(std::clamp(AllIndex, 0, m_installedFamilies->count() - 1));
    setCurrentStatus(m_allPanels[2]);
}

void TFormDrumo::SelectFontSel()
{
    CurrentFontName = selectedFamily(SelIndex);
    setCurrentStatus(m_selPanels[2]);
}

// The same name goes to the given list's panel and to the CharMap and Zoom bars. The commands
// follow, since adding a font is allowed only if the current one is not in the Selected list yet.
void TFormDrumo::setCurrentStatus(QLabel *listPanel)
{
    const QString text = QLatin1Char(' ') + QString::fromStdString(CurrentFontName);
    listPanel->setText(text);
    m_charMapPanels[2]->setText(text);
    m_zoomPanels[1]->setText(text);
    updateListCommands();
}

// Moves only the index and the name; the list's highlighted row catches up when its tab is shown.
// In a list of 8, row 6 steps to 7, and at 7 the call returns without a change.
void TFormDrumo::NextFontExecute()
{
    if (CurrentFromAll) {
        if (AllIndex + 1 >= m_installedFamilies->count())
            return;
        CurrentFontName = m_installedFamilies->name(++AllIndex);
    } else {
        if (SelIndex + 1 >= m_selectedFonts.count())
            return;
        CurrentFontName = selectedFamily(++SelIndex);
    }
    setStepCommands();
}

void TFormDrumo::PreviousFontExecute()
{
    if (CurrentFromAll) {
        if (AllIndex <= 0)
            return;
        CurrentFontName = m_installedFamilies->name(--AllIndex);
    } else {
        if (SelIndex <= 0)
            return;
        CurrentFontName = selectedFamily(--SelIndex);
    }
    setStepCommands();
}

void TFormDrumo::FontReSize(int change)
{
    ToolButtonDecSize1->setEnabled(true);
    // From 12, a change of -1 gives 11 and leaves the button on. From 11 it gives 10, which is the
    // limit and turns the button off; from 10 the result 9 is raised back to 10.
    std::uint16_t size = std::uint16_t(m_config.FontSize() + change);
    if (size <= 10) {
        size = 10;
        ToolButtonDecSize1->setEnabled(false);
    }
    // Stored before the two calls below, because both read the size from m_config.
    m_config.setFontSize(size);
    applySampleStyle();
    applyListFont();
    m_allPanels[1]->setText(QStringLiteral("Size ") + decimal(size));
    m_selPanels[1]->setText(QStringLiteral("Size ") + decimal(size));
    if (PageControl1->currentIndex() == 0) {
        ListView1->viewport()->update();
        // The row height has changed, so the selected row may have moved out of view; selecting it
        // again scrolls it back.
        selectRow(ListView1, AllIndex, true);
    } else if (PageControl1->currentIndex() == 1) {
        ListViewSel1->viewport()->update();
        selectRow(ListViewSel1, SelIndex, true);
    }
}

void TFormDrumo::TextRefreshExecute()
{
    const bool headers = m_config.ColumnHeaders() != 0;
    ListView1->horizontalHeader()->setVisible(headers);
    ListViewSel1->horizontalHeader()->setVisible(headers);
    applySampleStyle();
    // Only the page in front is refreshed; the others set themselves up when they are next shown.
    switch (PageControl1->currentIndex()) {
    case 0:
        ListView1->viewport()->update();
        break;
    case 1:
        ListViewSel1->viewport()->update();
        break;
    case 2:
        TabSheetScalShow();
        break;
    case 3:
        PaintBox1->update();
        break;
    default:
        break;
    }
}

bool TFormDrumo::FormKeyDown(QKeyEvent *event)
{
    // Keypad plus and minus, with or without Ctrl: Qt never matches a
    // short cut carrying the keypad modifier.
    if (event->modifiers() & Qt::KeypadModifier) {
        // Ctrl is dropped along with the keypad flag, so Ctrl with keypad plus still counts, while
        // Shift or Alt leaves a remainder and is refused.
        const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier);
        QAction *action = event->key() == Qt::Key_Plus    ? m_actions.IncFontSize
                          : event->key() == Qt::Key_Minus ? m_actions.DecFontSize
                                                          : nullptr;
        // A disabled action does not consume the key; it goes on to the focused control.
        if (action && others == Qt::NoModifier && action->isEnabled()) {
            action->trigger();
            return true;
        }
    }
    // Esc goes back to the Installed list; the key still reaches the focused
    // control (the search box closes on it).
    if (event->key() == Qt::Key_Escape) {
        if (PageControl1->currentIndex() != 0)
            PageControl1->setCurrentIndex(0);
        // TabSheetAllShow has done this already if the page changed. When the Installed tab was in
        // front there was no signal, so the state is set again, without moving the focus.
        CurrentFromAll = true;
        AllIndex = std::clamp(AllIndex, 0, m_installedFamilies->count() - 1);
        CurrentFontName = m_installedFamilies->name(AllIndex);
        selectRow(ListView1, AllIndex, false);
        updateListCommands();
    }
    return false;
}

void TFormDrumo::updateListCommands()
{
    // The menus' pop-up handlers, run whenever the lists or the current font
    // change: Insert is a short cut and no menu opens before it.
    MI_AddtoselectedAll->setEnabled(!m_selectedFonts.IsInSelected(CurrentFontName));
    const bool any = m_selectedFonts.count() > 0;
    for (QAction *item : m_selMenuItems)
        item->setEnabled(any);
}

void TFormDrumo::updateSelectedStatus()
{
    m_selPanels[0]->setText(QStringLiteral("Selected ") + decimal(m_selectedFonts.count()));
}

void TFormDrumo::MI_AddtoselectedAllClick()
{
    if (!CurrentFromAll || m_selectedFonts.IsInSelected(CurrentFontName))
        return;
    // The new font goes at the end, so its row equals the old count: with 3 fonts it becomes row
    // 3. The model has to hear of it before and after the list changes, or the view would miss the
    // row.
    const int row = m_selectedFonts.count();
    m_selectedModel->beginAppend(row);
    m_selectedFonts.append(CurrentFontName);
    m_selectedModel->endAppend();
    updateSelectedStatus();
    updateListCommands();
}

void TFormDrumo::MI_DeselectClick()
{
    if (m_selectedFonts.count() > 0 && !CurrentFromAll) {
        // Qt moves the current row by itself while the row goes away; that
        // is not a user's selection.
        m_listChanging = true;
        m_selectedModel->beginRemove(SelIndex);
        // Removed between the model's two calls and with the same index, so that the view and the
        // list agree on which row went.
        m_selectedFonts.remove(SelIndex);
        m_selectedModel->endRemove();
        // Cleared before selectRow below, whose selection is meant and must reach the handler.
        m_listChanging = false;
        const int remaining = m_selectedFonts.count();
        if (remaining > 0) {
            SelIndex = FontCursor::rowAfterDelete(SelIndex, remaining);
            // Qt moves the current row by itself; the row SelIndex is the
            // one that must be selected.
            selectRow(ListViewSel1, SelIndex, false);
            updateSelectedStatus();
            m_selPanels[2]->setText(QLatin1Char(' ') + QString::fromStdString(selectedFamily(SelIndex)));
        }
        ListViewSel1->viewport()->update();
    }
    SelectFontSel();
    // Has to follow SelectFontSel, which for an empty list writes an empty name into the third
    // panel; the message then replaces it.
    if (m_selectedFonts.count() == 0) {
        m_selPanels[0]->setText(QStringLiteral("Selected 0"));
        m_selPanels[2]->setText(QStringLiteral(" No selected fonts"));
    }
}

// page is the tab index. FormCreate applies the saved values to pages 1 to 4 only, so the
// Installed tab has no part in this.
void TFormDrumo::toggleTab(int page)
{
    const bool visible = m_config.tabVisible(page) == 0; // 0 becomes 1; anything else 0
    m_config.setTabVisible(page, visible);
    PageControl1->setTabVisible(page, visible);
}

} // namespace quillmere
