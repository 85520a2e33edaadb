// What the main window's commands do: each routes to the current font, a
// page or the settings in a few lines.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FontCursor.h"
#include "ui/application/TrayController.h"
#include "ui/pages/CharMapPage.h"
#include "ui/pages/CharacterFilterBar.h"
#include "ui/pages/InfoPage.h"
#include "ui/pages/ListPage.h"
#include "ui/pages/RepertoirePage.h"
#include "ui/pages/SampleTextField.h"
#include "ui/windows/TOptionsForm.h"
#include "ui/pages/ZoomPage.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

namespace quillmere {

SampleStyle TFormDrumo::sampleStyle() const
{
    return SampleStyle{m_config.FontSize(), m_config.FontStyle(), m_config.TextColor(), m_config.BackColor(),
                       m_config.TextAlign()};
}

void TFormDrumo::applySampleStyle()
{
    m_faces.setStyle(sampleStyle());
    m_installedPage->prepareRows();
    m_selectedPage->prepareRows();
}

void TFormDrumo::onPageChanged(int page)
{
    m_pages.at(std::size_t(page))->showPage();
    updateDecSizeButton();
}

void TFormDrumo::updateDecSizeButton()
{
    // The button (not the command) is off at the smallest size.
    ToolButtonDecSize1->setEnabled(m_actions.DecFontSize->isEnabled() && m_config.FontSize() > SampleStyle::MinListSize);
}

void TFormDrumo::NextFontExecute()
{
    if (m_cursor->stepForward())
        currentPage()->refresh();
}

void TFormDrumo::PreviousFontExecute()
{
    if (m_cursor->stepBack())
        currentPage()->refresh();
}

void TFormDrumo::FontReSize(int change)
{
    m_config.setFontSize(SampleStyle::resizedListSize(m_config.FontSize(), change));
    updateDecSizeButton();
    applySampleStyle();
    m_installedPage->applySize();
    m_selectedPage->applySize();
    if (auto *list = qobject_cast<ListPage *>(currentPage())) {
        list->refresh();
        list->focusCurrentRow();
    } else if (currentPage() == m_repertoirePage) {
        m_repertoirePage->refresh(); // the cells follow the list size
    }
}

void TFormDrumo::toggleStyle(std::uint8_t bit)
{
    m_config.setFontStyle(std::uint8_t(m_config.FontStyle() ^ bit));
    setStyleButtons();
    TextRefreshExecute();
}

void TFormDrumo::ClearStyleExecute()
{
    m_config.setFontStyle(0);
    setStyleButtons();
    TextRefreshExecute();
}

void TFormDrumo::TextRefreshExecute()
{
    const bool headers = m_config.ColumnHeaders() != 0;
    m_installedPage->setHeadersVisible(headers);
    m_selectedPage->setHeadersVisible(headers);
    applySampleStyle();
    // The Info report does not depend on the style.
    if (currentPage() != m_infoPage)
        currentPage()->refresh();
}

void TFormDrumo::FilterCharactersExecute()
{
    const QString text = currentPage() == m_charMapPage      ? m_charMapPage->filterText()
                         : currentPage() == m_repertoirePage ? m_repertoirePage->filterText()
                                                             : QString();
    PageControl1->setCurrentIndex(AllPage);
    m_installedPage->characterFilter()->open(text);
}

bool TFormDrumo::FormKeyDown(QKeyEvent *event)
{
    // In the character filter's fields the keypad's keys are typed ("U+20AC", "zh-tw").
    if ((event->modifiers() & Qt::KeypadModifier) && CharacterFilterBar::isFilterEdit(focusWidget()))
        return false;
    // In the sample text field the keypad's + and - are typed.
    if ((event->modifiers() & Qt::KeypadModifier) && SampleTextField::isSampleTextEdit(focusWidget()))
        return false;
    // So they are in the Characters tab's go-to and name fields ("U+20AC").
    if ((event->modifiers() & Qt::KeypadModifier) && RepertoirePage::isTextField(focusWidget()))
        return false;
    // Keypad plus and minus, with or without Ctrl: Qt never matches a
    // short cut carrying the keypad modifier.
    if (event->modifiers() & Qt::KeypadModifier) {
        const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier);
        QAction *action = event->key() == Qt::Key_Plus    ? m_actions.IncFontSize
                          : event->key() == Qt::Key_Minus ? m_actions.DecFontSize
                                                          : nullptr;
        if (action && others == Qt::NoModifier && action->isEnabled()) {
            action->trigger();
            return true;
        }
    }
    // Esc goes back to the Installed list; the key still reaches the focused
    // control (the search box closes on it).
    if (event->key() == Qt::Key_Escape) {
        PageControl1->setCurrentIndex(AllPage);
        m_cursor->useInstalled();
    }
    return false;
}

bool TFormDrumo::takesShortCut(QObject *watched, QKeyEvent *key) const
{
    // The window's commands act from its text fields as from the lists:
    // Ctrl+U underlines, Ctrl+E and Ctrl+Z show their tabs, where a line
    // edit would delete the line, go to its end or undo. An editable combo
    // box keeps the focus and hands the keys to its line edit itself, so
    // the keys come to the box.
    QLineEdit *edit = qobject_cast<QLineEdit *>(watched);
    if (auto *box = qobject_cast<QComboBox *>(watched))
        edit = box->lineEdit(); // none unless editable
    if (!edit || edit->window() != this)
        return false;
    // Except the copy keys: in a text field they copy its selected text (the
    // selected character is copied from the view that shows it).
    if (key->matches(QKeySequence::Copy))
        return false;
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const QAction *action : QWidget::actions()) {
        if (!action->isEnabled())
            continue;
        for (const QKeySequence &shortCut : action->shortcuts()) {
            if (shortCut.matches(pressed) == QKeySequence::ExactMatch)
                return true;
        }
    }
    return false;
}

void TFormDrumo::updateListCommands()
{
    // The menus' pop-up handlers, run whenever the lists or the current font
    // change: Insert is a short cut and no menu opens before it.
    MI_AddtoselectedAll->setEnabled(m_cursor->canAdd());
    for (QAction *item : m_selMenuItems)
        item->setEnabled(m_cursor->canDeselect());
}

void TFormDrumo::MI_AddtoselectedAllClick()
{
    m_cursor->addToSelected();
}

void TFormDrumo::MI_DeselectClick()
{
    m_cursor->deselect();
}

void TFormDrumo::toggleTab(int page)
{
    const bool visible = m_config.tabVisible(page) == 0; // 0 becomes 1; anything else 0
    m_config.setTabVisible(page, visible);
    PageControl1->setTabVisible(page, visible);
}

void TFormDrumo::OptionsDialogExecute()
{
    if (m_closeRequested || (m_optionsForm && m_optionsForm->isVisible()))
        return;
    // Only the dialog changes the settings it reads at its creation, so
    // building it at its first showing sees what a start would have.
    if (!m_optionsForm) {
        m_optionsForm = new TOptionsForm(m_config, m_faceNames.design("Arial"), this);
        m_optionsForm->setTrayNote([this] {
            return TrayController::whyNotToTray(QGuiApplication::platformName(), m_tray->trayAvailable());
        });
    }
    const QPointer<QWidget> savedActiveControl = focusWidget();
    m_optionsForm->setRecord(m_config);
    if (m_optionsForm->exec() == QDialog::Accepted) {
        m_config = m_optionsForm->record();
        for (int page = 1; page <= 4; ++page)
            PageControl1->setTabVisible(page, m_config.tabVisible(page) != 0);
        // Column headers, colours and alignment.
        TextRefreshExecute();
    }
    // MyActiveControlSetFocus: a control gone, hidden or disabled is left alone.
    if (savedActiveControl && savedActiveControl->isVisible() && savedActiveControl->isEnabled())
        savedActiveControl->setFocus();
}

} // namespace quillmere
