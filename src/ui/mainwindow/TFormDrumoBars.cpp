// The main window's tool bars, actions and pop-up menus, and their wiring.
#include "ui/mainwindow/TFormDrumo.h"

#include "ui/pages/CharMapPage.h"
#include "ui/pages/FontListView.h"
#include "ui/painting/Icons.h"
#include "ui/pages/InfoPage.h"
#include "ui/pages/ListPage.h"
#include "ui/pages/RepertoirePage.h"
#include "ui/application/TrayController.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {

// A menu item of its own that runs an action: disabling the item leaves
// the action (and its short cuts) alone. The item shows the action's first
// short cut, as desktop menus do; it is only shown, never bound twice.
QAction *addProxy(QMenu *menu, const char *name, QAction *action)
{
    // QMenu draws the text after a tab in its short cut column, so the key is visible without
    // being registered for the item. Text, key and icon are copied once: a later change to the
    // action does not reach an item already built.
    QString caption = action->text();
    if (!action->shortcut().isEmpty())
        caption += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    QAction *item = menu->addAction(action->icon(), caption);
    item->setObjectName(QString::fromLatin1(name));
    // Going through trigger() puts the menu on the same path as the tool bar button and the key,
    // so whatever is connected to the action runs for all three.
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

// An item with no action behind it: choosing it does nothing until something is connected to its
// triggered signal, through the returned pointer or the object name.
QAction *addItem(QMenu *menu, const char *name, const char *caption)
{
    QAction *item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// The parent owns the menu and deletes it, so callers keep plain pointers.
QMenu *makeMenu(QWidget *parent, const char *name)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

// The order matters. The tool bars hang PopupMenuMain on their Help buttons and place
// ToolButtonNumber in the second band, so both must exist before buildToolBars. The pages,
// PageControl1, CoolBar1 and the actions must exist before any of this runs. The event filter goes
// in last, when the widgets its handlers use have been built.
void TFormDrumo::buildCommands()
{
    buildWindowMenus();
    buildNumberButton();
    buildToolBars();
    buildListMenus();
    buildTabMenu();
    connectCommands();
    buildHelpCommands();
    // The window's key preview (Esc) and the keypad keys.
    qApp->installEventFilter(this);
}

void TFormDrumo::buildWindowMenus()
{
    const ActionList1 &a = m_actions;
    // The Help buttons' menu.
    PopupMenuMain = makeMenu(this, "PopupMenuMain");
    addProxy(PopupMenuMain, "MI_Help", a.Help);
    PopupMenuMain->addSeparator();
    addProxy(PopupMenuMain, "MI_Proof", a.Proof);
    addProxy(PopupMenuMain, "MI_ExportSelected", a.ExportSelected);
    addProxy(PopupMenuMain, "MI_ImportSelected", a.ImportSelected);
    PopupMenuMain->addSeparator();
    addItem(PopupMenuMain, "MI_SendEmail", "Send E-mail");
    addItem(PopupMenuMain, "MI_VisitHomePage", "Visit Web Site");
    addProxy(PopupMenuMain, "MI_About", a.About);

    PopupMenuTray = makeMenu(this, "PopupMenuTray");
    addProxy(PopupMenuTray, "MI_AboutTray", a.About);
    PopupMenuTray->addSeparator();
    // Exit has no shared action; it is connected straight to requestClose.
    connect(addItem(PopupMenuTray, "MI_Exit", "Exit"), &QAction::triggered, this, &TFormDrumo::requestClose);
    // The tray controller gets a function rather than a value, so it reads the setting at each
    // call. OptionsDialogExecute replaces m_config as a whole, and the new choice counts without
    // rebuilding the controller.
    m_tray = new TrayController(this, PopupMenuTray, [this] { return m_config.MinimizeToTray() != 0; }, this);
}

void TFormDrumo::buildNumberButton()
{
    PopupMenuNum = makeMenu(this, "PopupMenuNum");
    // An action group is exclusive by default: ticking one of the four modes unticks the others.
    // The menu owns the group.
    auto *numberGroup = new QActionGroup(PopupMenuNum);
    const char *numberNames[][2] = {
        {"MI_Off", "Off"}, {"MI_Character", "Character"}, {"MI_Decimal", "Decimal"}, {"MI_Hexadecimal", "Hexadecimal"}};
    // The row index is the mode itself: 0 off, 1 character, 2 decimal, 3 hexadecimal. It goes to
    // setNumberMode and is compared with the stored NumberMode in checkNumberMode, so reordering
    // the rows would change what each caption does.
    for (int i = 0; i < 4; ++i) {
        m_numberItems[std::size_t(i)] = addItem(PopupMenuNum, numberNames[i][0], numberNames[i][1]);
        m_numberItems[std::size_t(i)]->setCheckable(true);
        numberGroup->addAction(m_numberItems[std::size_t(i)]);
        connect(m_numberItems[std::size_t(i)], &QAction::triggered, this, [this, i] { m_charMapPage->setNumberMode(i); });
    }

    // Created without a parent; the tool bar takes ownership when addToolBar adds it as a widget.
    ToolButtonNumber = new QToolButton;
    ToolButtonNumber->setObjectName(QStringLiteral("ToolButtonNumber"));
    ToolButtonNumber->setToolTip(QStringLiteral("Numeration"));
    ToolButtonNumber->setAccessibleName(QStringLiteral("Numeration"));
    ToolButtonNumber->setAccessibleDescription(
        QStringLiteral("Labels the cells of the character map: off, character, decimal or hexadecimal"));
    ToolButtonNumber->setIcon(glyphIcon(QStringLiteral("{number}")));
    ToolButtonNumber->setMenu(PopupMenuNum);
    // The button is split: its arrow opens the menu, while its main part emits clicked, handled
    // below.
    ToolButtonNumber->setPopupMode(QToolButton::MenuButtonPopup);
    // A click on the main part bypasses the menu items, so their ticks are read again from the
    // settings once the page has handled it. Choosing from the menu needs no such step, because
    // the chosen item ticks itself.
    connect(ToolButtonNumber, &QToolButton::clicked, this, [this] {
        m_charMapPage->ToolButtonNumberClick();
        checkNumberMode();
    });
}

// Builds the bars from tables of button name and action. One action may stand in several bands:
// each bar makes its own button for it, and all of them follow the action's enabled and checked
// state. The digit at the end of a name keeps such buttons apart for findChild.
void TFormDrumo::buildToolBars()
{
    const ActionList1 &a = m_actions;
    // The five bands; exactly one is visible, chosen by the tab shown.
    auto *coolBarLayout = new QVBoxLayout(CoolBar1);
    coolBarLayout->setContentsMargins(0, 0, 0, 0);
    coolBarLayout->setSpacing(0);
    coolBarLayout->addWidget(addToolBar(0, {{"ToolButtonIncSize1", a.IncFontSize},
                                            {"ToolButtonDecSize1", a.DecFontSize},
                                            {"ToolButtonBold1", a.Bold},
                                            {"ToolButtonItalic1", a.Italic},
                                            {"ToolButtonUnderLine1", a.UnderLine},
                                            {"ToolButtonStrikeOut1", a.StrikeOut},
                                            {"ToolButtonOptions1", a.OptionsDialog},
                                            {"ToolButtonHelp1", a.Help}}));
    // The null action marks the place of ToolButtonNumber, which is a ready-made widget. A widget
    // has a single parent, so only one band can carry this entry.
    coolBarLayout->addWidget(addToolBar(1, {{"ToolButtonBold2", a.Bold},
                                            {"ToolButtonItalic2", a.Italic},
                                            {"ToolButtonUnderLine2", a.UnderLine},
                                            {"ToolButtonStrikeOut2", a.StrikeOut},
                                            {"ToolButtonNumber", nullptr},
                                            {"ToolButtonOptions2", a.OptionsDialog},
                                            {"ToolButtonCopyChar", a.CopyCharacter},
                                            {"ToolButtonFilterChar", a.FilterCharacters},
                                            {"ToolButtonRepertoire", a.ShowRepertoire},
                                            {"ToolButtonPreviousFont2", a.PreviousFont},
                                            {"ToolButtonNextFont2", a.NextFont},
                                            {"ToolButtonHelp2", a.Help}}));
    // These two commands belong to the Info page, so that page must be built before its band.
    coolBarLayout->addWidget(addToolBar(2, {{"ToolButtonShowFile", m_infoPage->showFileAction()},
                                            {"ToolButtonCopyPath", m_infoPage->copyPathAction()},
                                            {"ToolButtonHelp3", a.Help}}));
    coolBarLayout->addWidget(addToolBar(3, {{"ToolButtonBold4", a.Bold},
                                            {"ToolButtonItalic4", a.Italic},
                                            {"ToolButtonUnderLine4", a.UnderLine},
                                            {"ToolButtonStrikeOut4", a.StrikeOut},
                                            {"ToolButtonFeatures4", m_zoomPage->featuresAction()},
                                            {"ToolButtonOptions4", a.OptionsDialog},
                                            {"ToolButtonPreviousFont4", a.PreviousFont},
                                            {"ToolButtonNextFont4", a.NextFont},
                                            {"ToolButtonHelp4", a.Help}}));
    coolBarLayout->addWidget(addToolBar(4, {{"ToolButtonIncSize5", a.IncFontSize},
                                            {"ToolButtonDecSize5", a.DecFontSize},
                                            {"ToolButtonBold5", a.Bold},
                                            {"ToolButtonItalic5", a.Italic},
                                            {"ToolButtonCopyChar5", a.CopyCharacter},
                                            {"ToolButtonFilterChar5", a.FilterCharacters},
                                            {"ToolButtonPreviousFont5", a.PreviousFont},
                                            {"ToolButtonNextFont5", a.NextFont},
                                            {"ToolButtonOptions5", a.OptionsDialog},
                                            {"ToolButtonHelp5", a.Help}}));
    // Found by the name given in the first table, so a rename there must be repeated here:
    // updateDecSizeButton uses the pointer without testing it. It is kept because the button is
    // disabled separately from its action at the smallest size.
    ToolButtonDecSize1 = CoolBar1->findChild<QToolButton *>(QStringLiteral("ToolButtonDecSize1"));
    // showBand goes through every entry of m_bands, so it can run only after all the bands have
    // been added.
    showBand(0);
}

// Builds one menu for each list. The page commands in them are proxies, so updateListCommands can
// disable "Zoom" in the Selected list's menu while the tool bar and the key still run the action.
void TFormDrumo::buildListMenus()
{
    const ActionList1 &a = m_actions;
    // The lists' menus. Insert, their items' short cut, acts while the list
    // carrying the menu (or a child of it) has the focus.
    PopupMenuAll = makeMenu(this, "PopupMenuAll");
    addProxy(PopupMenuAll, "MI_ZoomAll", a.ShowZoom);
    addProxy(PopupMenuAll, "MI_CharMapAll", a.ShowCharMap);
    addProxy(PopupMenuAll, "MI_InfoAll", a.ShowInfo);
    addProxy(PopupMenuAll, "MI_RepertoireAll", a.ShowRepertoire);
    PopupMenuAll->addSeparator();
    MI_AddtoselectedAll = addItem(PopupMenuAll, "MI_AddtoselectedAll", "Add to Selected");
    // Offered only for a family whose files all lie in the user's font folder.
    MI_RemoveUserFont = addItem(PopupMenuAll, "MI_RemoveUserFont", "Remove from my fonts");
    // Hidden until updateRemoveUserFont decides, each time the menu is about to open.
    MI_RemoveUserFont->setVisible(false);
    connect(PopupMenuAll, &QMenu::aboutToShow, this, &TFormDrumo::updateRemoveUserFont);
    connect(MI_RemoveUserFont, &QAction::triggered, this, &TFormDrumo::RemoveUserFontExecute);
    PopupMenuSel = makeMenu(this, "PopupMenuSel");
    // The items that updateListCommands enables only while canDeselect() holds. A braced list is
    // evaluated from left to right, so the menu shows them in this order. The last place stays
    // null for now: creating Deselect here would put it above the separator.
    m_selMenuItems = {addProxy(PopupMenuSel, "MI_ZoomSel", a.ShowZoom),
                      addProxy(PopupMenuSel, "MI_CharMapSel", a.ShowCharMap),
                      addProxy(PopupMenuSel, "MI_InfoSel", a.ShowInfo),
                      addProxy(PopupMenuSel, "MI_RepertoireSel", a.ShowRepertoire), nullptr};
    PopupMenuSel->addSeparator();
    MI_Deselect = addItem(PopupMenuSel, "MI_Deselect", "Deselect");
    // Fills the empty place. This must happen before the first updateListCommands, which
    // dereferences every entry.
    m_selMenuItems.back() = MI_Deselect;
    PopupMenuSel->addSeparator();
    // Export, import and proof stay out of m_selMenuItems, so they do not turn grey when there is
    // nothing to deselect.
    addProxy(PopupMenuSel, "MI_ExportSel", a.ExportSelected);
    addProxy(PopupMenuSel, "MI_ImportSel", a.ImportSelected);
    addProxy(PopupMenuSel, "MI_ProofSel", a.Proof);
    // Both lists get the same treatment: the key, the action added to the view, and the pop-up
    // handler.
    for (auto [menu, item, view] : {std::tuple{PopupMenuAll, MI_AddtoselectedAll, m_installedPage->view()},
                                    std::tuple{PopupMenuSel, MI_Deselect, m_selectedPage->view()}}) {
        item->setShortcut(QKeySequence(Qt::Key_Insert));
        // Both items use Insert. With a window-wide context Qt would find the key ambiguous and
        // run neither of them.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Qt judges the context by the widgets an action was added to. Being in the menu alone
        // would not make the key work while the list has the focus.
        view->addAction(item);
        // A scroll area reports this position relative to its viewport, hence the mapping through
        // viewport(). Mapped through the view, the menu would open too high by the height of a
        // visible header, for example 24 pixels. The items are brought up to date before the menu
        // appears.
        connect(view, &QWidget::customContextMenuRequested, this, [this, menu, view](const QPoint &at) {
            updateListCommands();
            menu->popup(view->viewport()->mapToGlobal(at));
        });
    }
    connect(MI_AddtoselectedAll, &QAction::triggered, this, &TFormDrumo::MI_AddtoselectedAllClick);
    connect(MI_Deselect, &QAction::triggered, this, &TFormDrumo::MI_DeselectClick);
}

void TFormDrumo::buildTabMenu()
{
    // The tab strip's menu hides and shows the four optional tabs.
    PopupMenuPages = makeMenu(this, "PopupMenuPages");
    const char *pageNames[][2] = {
        {"MI_SelectedList", "Selected List"}, {"MI_Zoom", "Zoom"}, {"MI_CharMap", "Character Map"}, {"MI_Info", "Info"}};
    // Item i stands for tab i + 1, since tab 0, the Installed list, cannot be hidden here.
    // "Character Map" is item 2 and so toggles tab 3.
    for (int i = 0; i < 4; ++i) {
        QAction *item = addItem(PopupMenuPages, pageNames[i][0], pageNames[i][1]);
        item->setCheckable(true);
        m_pageItems[std::size_t(i)] = item;
        // toggleTab flips the stored setting and does not look at the item's own tick.
        connect(item, &QAction::triggered, this, [this, i] { toggleTab(i + 1); });
    }
    // Ticks and icons are taken from the settings at each opening, because the options dialog can
    // change the tabs as well. The two icons are made at the first opening and then reused.
    connect(PopupMenuPages, &QMenu::aboutToShow, this, [this] {
        static const QIcon shown = glyphIcon(QStringLiteral("{shown}"));
        static const QIcon hidden = glyphIcon(QStringLiteral("{hidden}"));
        for (int i = 0; i < 4; ++i) {
            const bool visible = m_config.tabVisible(i + 1) != 0;
            m_pageItems[std::size_t(i)]->setChecked(visible);
            m_pageItems[std::size_t(i)]->setIcon(visible ? shown : hidden);
        }
    });
    // Without this policy the tab bar would not emit the signal connected below.
    PageControl1->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PageControl1->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenuPages->popup(PageControl1->tabBar()->mapToGlobal(at));
    });
}

// Gives the actions their effect; buttons, keys and proxy items all end here. Connect each action
// once: a second connection on Bold would flip the bit twice in one click and leave the style
// unchanged.
void TFormDrumo::connectCommands()
{
    const ActionList1 &a = m_actions;
    // The style toggles: bit 0 bold, 1 italic, 2 underline, 3 strike-out.
    for (auto [action, bit] : {std::pair{a.Bold, 1}, std::pair{a.Italic, 2}, std::pair{a.UnderLine, 4},
                               std::pair{a.StrikeOut, 8}})
        connect(action, &QAction::triggered, this, [this, bit] { toggleStyle(std::uint8_t(bit)); });
    connect(a.ClearStyle, &QAction::triggered, this, &TFormDrumo::ClearStyleExecute);
    using Arrow = CharMapRules::Arrow;
    for (auto [action, arrow] : {std::pair{a.LeftChar, Arrow::Left}, std::pair{a.RightChar, Arrow::Right},
                                 std::pair{a.UpChar, Arrow::Up}, std::pair{a.DownChar, Arrow::Down}})
        connect(action, &QAction::triggered, this, [this, arrow] { m_charMapPage->moveSelection(arrow); });
    // Search belongs to the Installed list; on any other page the command does nothing.
    connect(a.SearchDialog, &QAction::triggered, this, [this] {
        if (currentPage() == m_installedPage)
            m_installedPage->SearchDialogExecute();
    });
    // Works on any page that is a ListPage; elsewhere the cast gives null and nothing happens.
    connect(a.SampleTextEdit, &QAction::triggered, this, [this] {
        if (auto *list = qobject_cast<ListPage *>(currentPage()))
            list->focusSampleText();
    });
    connect(a.FilterCharacters, &QAction::triggered, this, &TFormDrumo::FilterCharactersExecute);
    // The character comes from whichever of the two character pages is shown; on other pages the
    // clipboard is left alone.
    connect(a.CopyCharacter, &QAction::triggered, this, [this] {
        if (currentPage() == m_charMapPage)
            m_charMapPage->CopyCharacterExecute();
        else if (currentPage() == m_repertoirePage)
            m_repertoirePage->CopyCharacterExecute();
    });
    connect(a.NextFont, &QAction::triggered, this, &TFormDrumo::NextFontExecute);
    connect(a.PreviousFont, &QAction::triggered, this, &TFormDrumo::PreviousFontExecute);
    // The argument is a change, not a size. FontReSize passes it with the stored size to
    // resizedListSize, saves the result and redraws.
    connect(a.IncFontSize, &QAction::triggered, this, [this] { FontReSize(+2); });
    connect(a.DecFontSize, &QAction::triggered, this, [this] { FontReSize(-2); });
    connect(a.TextRefresh, &QAction::triggered, this, &TFormDrumo::TextRefreshExecute);
    connect(a.OptionsDialog, &QAction::triggered, this, &TFormDrumo::OptionsDialogExecute);
    connect(a.ExportSelected, &QAction::triggered, this, &TFormDrumo::ExportSelectedExecute);
    connect(a.ImportSelected, &QAction::triggered, this, &TFormDrumo::ImportSelectedExecute);
    connect(a.Proof, &QAction::triggered, this, &TFormDrumo::ProofExecute);
    // The tab commands show their page even where its tab is hidden.
    for (auto [action, page] : {std::pair{a.ShowSelected, SelPage}, std::pair{a.ShowZoom, ZoomPageIndex},
                                std::pair{a.ShowCharMap, CharMapPageIndex}, std::pair{a.ShowInfo, InfoPageIndex},
                                std::pair{a.ShowRepertoire, RepertoirePageIndex}})
        connect(action, &QAction::triggered, this, [this, page] { PageControl1->setCurrentIndex(page); });
}

// Makes one band, stores it in m_bands and returns it for the caller to lay out. CoolBar1 owns the
// bar. PopupMenuMain and ToolButtonNumber must already exist.
QToolBar *TFormDrumo::addToolBar(int band, std::initializer_list<std::pair<const char *, QAction *>> buttons)
{
    auto *bar = new QToolBar(CoolBar1);
    // Bands count from 0 but names from 1: band 0 is "ToolBar1".
    bar->setObjectName(QStringLiteral("ToolBar%1").arg(band + 1));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(32, 32));
    bar->setMinimumHeight(38);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const auto &[name, action] : buttons) {
        QToolButton *button = nullptr;
        if (!action) {
            bar->addWidget(ToolButtonNumber);
            button = ToolButtonNumber;
        } else {
            bar->addAction(action);
            // For a plain QAction the bar creates a QToolButton, which this fetches. A
            // QWidgetAction could supply another kind of widget and make the cast null, so the
            // tables must hold plain actions.
            button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
            // Clicking the Help button runs Help and its arrow opens PopupMenuMain. The bands
            // share that one menu.
            if (action == m_actions.Help) {
                button->setMenu(PopupMenuMain);
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
            // A screen reader says the hint ("Next font"), not the caption
            // ("NextZoom"); the tip, with the key, is its description.
            button->setAccessibleName(action->statusTip().isEmpty() ? action->toolTip() : action->statusTip());
        }
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(40, 38);
    }
    bar->addSeparator();
    // The buttons that take turns are the others' size: their coming and
    // going moves nothing below the bar.
    for (QAction *promo : {m_actions.Promo1, m_actions.Promo2}) {
        // The same two actions go into every band, so hiding one hides its button in all of them.
        bar->addAction(promo);
        bar->widgetForAction(promo)->setFixedSize(40, 38);
    }
    m_bands[std::size_t(band)] = bar;
    return bar;
}

// Shows the bar whose index equals band and hides the rest. A number that matches none, such as
// -1, leaves no bar visible.
void TFormDrumo::showBand(int band)
{
    for (std::size_t i = 0; i < m_bands.size(); ++i)
        m_bands[i]->setVisible(int(i) == band);
}

// Copies the stored style to the toggles. Style 5 is 1 + 4, so Bold and UnderLine are down and the
// others up. setChecked does not emit triggered, so this cannot call toggleStyle again.
void TFormDrumo::setStyleButtons()
{
    const std::uint8_t style = m_config.FontStyle();
    m_actions.Bold->setChecked(style & 1);
    m_actions.Italic->setChecked(style & 2);
    m_actions.UnderLine->setChecked(style & 4);
    m_actions.StrikeOut->setChecked(style & 8);
}

// Ticks the item whose index equals the stored mode; mode 2 ticks Decimal. As setChecked does not
// emit triggered, setNumberMode is not run by this.
void TFormDrumo::checkNumberMode()
{
    const std::uint8_t mode = m_config.NumberMode();
    for (std::size_t i = 0; i < m_numberItems.size(); ++i)
        m_numberItems[i]->setChecked(i == mode);
}

// Installed on the application, this sees the events of all its objects, so it must pass on
// whatever it does not handle. Returning true stops an event before its receiver gets it.
bool TFormDrumo::eventFilter(QObject *watched, QEvent *event)
{
    // The key preview sees only this window's keys, and each key once: when
    // it reaches its first receiver (the focused widget, or the window
    // itself), not again as it travels up to the parents.
    if (event->type() == QEvent::KeyPress) {
        // Key events also pass through objects that are not widgets, such as the QWindow; the cast
        // gives null for them and they are skipped.
        auto *widget = qobject_cast<QWidget *>(watched);
        QWidget *focus = QApplication::focusWidget();
        // Dialogs and pop-up menus are windows of their own, so their keys fail the window() test.
        // With no focused widget, the main window itself counts as the first receiver.
        if (widget && widget->window() == this && (focus ? widget == focus : widget == this))
            return FormKeyDown(static_cast<QKeyEvent *>(event));
    } else if (event->type() == QEvent::ShortcutOverride && takesShortCut(watched, static_cast<QKeyEvent *>(event))) {
        // Qt asks the focused widget first whether it wants a key that might be a short cut.
        // Accepting would turn Ctrl+U into ordinary input for the line edit. Leaving the event
        // ignored and returning true keeps the edit from seeing the question, so Qt goes on to
        // look up the short cut.
        event->ignore(); // the text field does not claim the key: the command runs
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace quillmere
