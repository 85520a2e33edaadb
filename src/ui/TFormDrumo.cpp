/*
 * Builds the main window and carries it from start to exit. The constructor only creates widgets,
 * models and connections; FormCreate then loads the settings and fonts and fills the lists, and
 * showAtStart puts the window on screen, so they must run in that order. Later, each activation of
 * the application checks for changed fonts and puts the focus back on the current tab. Closing is
 * a request that is queued until creation has finished, then saves, hides and quits once. The
 * flags m_created, m_closeRequested and m_closeStarted tie these phases together.
 */
#include "ui/TFormDrumo.h"

#include "base/Text.h"
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "platform/FontconfigSource.h"
#include "ui/RowPreloader.h"
#include "ui/SampleDelegate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace quillmere {

namespace {

const QString Caption = QStringLiteral("Quillmere 2.0");
constexpr std::string_view SampleText = "AaBbCcDdEeFfGgHhIi 1234567890 .,+-:*?!";
// Bounds for the first column in both lists. The last column stretches over what is left, so only
// column 0 has a width to restore.
constexpr int MinColumnWidth = 50;
constexpr int MaxColumnWidth = 4000;

QTableView *makeListView(const QString &name)
{
    auto *view = new QTableView;
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setTabKeyNavigation(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setMinimumSectionSize(MinColumnWidth);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

// Fills the caller's array with the new labels, which the bar owns; the form keeps the pointers to
// change the texts later. N comes from the array, so panels and widths must have the same length.
template<std::size_t N>
QStatusBar *makeStatusBar(const QString &name, std::array<QLabel *, N> &panels, const std::array<int, N> &widths)
{
    auto *bar = new QStatusBar;
    bar->setObjectName(name);
    bar->setSizeGripEnabled(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (std::size_t i = 0; i < N; ++i) {
        panels[i] = new QLabel(bar);
        panels[i]->setObjectName(name + QStringLiteral("Panel%1").arg(i));
        panels[i]->setTextFormat(Qt::PlainText); // font names are outside text
        panels[i]->setFixedWidth(widths[i]);
        // The list tabs centre their first two panels.
        const bool centred = N == 3 && i < 2 && widths[0] == 80;
        // Three panels are not enough to tell a list tab, since the CharMap bar has three as well;
        // its first width is 75, not 80, so it stays left-aligned.
        panels[i]->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        bar->addWidget(panels[i]);
    }
    return bar;
}

// Stacks the children from top to bottom and makes the sheet their parent. A status bar gets
// stretch 0 and keeps its own height; the other children share the remaining space.
QWidget *makeSheet(const QString &name, std::initializer_list<QWidget *> children)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(name);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *child : children)
        layout->addWidget(child, child->inherits("QStatusBar") ? 0 : 1);
    return sheet;
}

QTextEdit *makeRichEdit(const QString &name)
{
    auto *edit = new QTextEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setAcceptRichText(false);
    edit->setCursorWidth(0); // a read-only view shows no caret
    edit->setContextMenuPolicy(Qt::PreventContextMenu);
    return edit;
}

} // namespace

QString decimal(std::int32_t value)
{
    return QString::fromStdString(MakeItAString(value));
}

// Touches no widget and returns the source together with the catalogue built from it. FormCreate
// calls it when the environment brings no result of its own. refreshInstalledFamilies also passes
// a default QCollator, so a rebuilt list is ordered by the same rules.
InstalledFonts loadInstalledFonts(const QString &fontconfigFile)
{
    InstalledFonts fonts;
    fonts.source = std::make_unique<FontconfigSource>(fontconfigFile);
    fonts.catalogue = FamilyCatalogue::build(fonts.source->familyNames(), QCollator());
    return fonts;
}

TFormDrumo::TFormDrumo(FormEnvironment environment, QWidget *parent)
    : QMainWindow(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("TFormDrumo"));
    buildUi();
    buildCommands();
}

TFormDrumo::~TFormDrumo()
{
    // Takes the window off the application's event filters while it is still whole; Qt ignores the
    // call if no filter was installed.
    qApp->removeEventFilter(this);
}

void TFormDrumo::buildUi()
{
    setWindowTitle(Caption);
    setMinimumSize(640, 480);
    resize(784, 564);

    m_installedModel = new InstalledFamiliesModel(m_sampleText, this);
    // The model works on the address of m_selectedFonts, so each change of that list has to be
    // announced through the model's begin and end calls.
    m_selectedModel = new SelectedFamiliesModel(&m_selectedFonts, m_sampleText, this);

    ListView1 = makeListView(QStringLiteral("ListView1"));
    ListViewSel1 = makeListView(QStringLiteral("ListViewSel1"));
    m_delegate = new SampleDelegate(&m_faces, this);
    // A view does not own its delegate. Both lists share this one, and the form is its parent.
    ListView1->setItemDelegate(m_delegate);
    ListViewSel1->setItemDelegate(m_delegate);
    connect(m_delegate, &SampleDelegate::samplesDeferred, this, [this] {
        ListView1->viewport()->update();
        ListViewSel1->viewport()->update();
    });
    // Models are set before the handlers below are connected, because setModel gives the view a
    // new selection model and a connection to an earlier one would go unheard.
    ListView1->setModel(m_installedModel);
    ListViewSel1->setModel(m_selectedModel);
    // The order counts: showAtStart takes entry 0 as the preloader of the Installed list.
    m_preloaders = {new RowPreloader(ListView1, &m_faces, this), new RowPreloader(ListViewSel1, &m_faces, this)};
    // The selection handlers: a row that became the one selected row.
    for (QTableView *view : {ListView1, ListViewSel1}) {
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, view](const QItemSelection &selected) {
                    // A selection change also reports rows that were only deselected; those leave
                    // the current font alone.
                    const QModelIndexList rows = view->selectionModel()->selectedRows();
                    if (selected.isEmpty() || rows.size() != 1)
                        return;
                    if (view == ListView1)
                        ListView1SelectItem(rows.first().row());
                    else
                        ListViewSel1SelectItem(rows.first().row());
                });
    }
    RichEditScal = makeRichEdit(QStringLiteral("RichEditScal"));
    RichEditScal->setLineWrapMode(QTextEdit::NoWrap);
    RichEditInfo = makeRichEdit(QStringLiteral("RichEditInfo"));
    PaintBox1 = new QWidget;
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setContextMenuPolicy(Qt::PreventContextMenu);

    TabSheetAll = makeSheet(QStringLiteral("TabSheetAll"),
                            {ListView1, makeStatusBar(QStringLiteral("StatusBarAll"), m_allPanels, {80, 50, 150})});
    TabSheetSel = makeSheet(QStringLiteral("TabSheetSel"),
                            {ListViewSel1, makeStatusBar(QStringLiteral("StatusBarSel"), m_selPanels, {80, 50, 150})});
    TabSheetScal = makeSheet(QStringLiteral("TabSheetScal"),
                             {RichEditScal, makeStatusBar(QStringLiteral("StatusBarZoom"), m_zoomPanels, {75, 50})});
    TabSheetCharMap = makeSheet(
        QStringLiteral("TabSheetCharMap"),
        {PaintBox1, makeStatusBar(QStringLiteral("StatusBarCharMap"), m_charMapPanels, {75, 85, 50})});
    TabSheetCharMap->setFocusPolicy(Qt::StrongFocus);
    TabSheetInfo = makeSheet(QStringLiteral("TabSheetInfo"), {RichEditInfo});

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab order fixes the page numbers 0 to 4 that onPageChanged, OnActivateProc and the saved
    // tab visibility use. A tab put in between would shift all of them.
    PageControl1->addTab(TabSheetAll, QStringLiteral("Installed"));
    PageControl1->addTab(TabSheetSel, QStringLiteral("Selected"));
    PageControl1->addTab(TabSheetScal, QStringLiteral("Zoom"));
    PageControl1->addTab(TabSheetCharMap, QStringLiteral("CharMap"));
    PageControl1->addTab(TabSheetInfo, QStringLiteral("Info"));

    CoolBar1 = new QWidget;
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar1);
    layout->addWidget(PageControl1, 1);
    setCentralWidget(central);
}

// The steps depend on each other: the settings come before anything that reads m_config, and the
// catalogue before a row is selected, because selecting runs the handlers that look up its names.
// m_created is set last and opens the way for activation and closing.
void TFormDrumo::FormCreate()
{
    // 1, 2: the sample text and the first-show flag.
    m_sampleText = QString::fromUtf8(SampleText.data(), qsizetype(SampleText.size()));
    // buildUi made both models while the sample text was still empty, so they get the real one
    // here.
    m_installedModel->setSampleText(m_sampleText);
    m_selectedModel->setSampleText(m_sampleText);
    FirstAllShow = true;
    // 3: the UI font is the desktop's own on Linux; nothing to adjust.
    // 4: both collections start empty.
    m_selectedFonts.clear();
    // 5, 6: caption; the activation hook.
    setWindowTitle(Caption);
    // The two flags keep an activation from reaching lists that are not filled yet, or a form that
    // is already saving and quitting.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && m_created && !m_closeStarted)
            OnActivateProc();
    });
    // 7-9: the folders were fixed by the caller; the fonts are fontconfig's.
    // 10: the font file index is built when the Info tab needs it.
    // 11
    LoadSettings();
    // 12
    const bool headers = m_config.ColumnHeaders() != 0;
    ListView1->horizontalHeader()->setVisible(headers);
    ListViewSel1->horizontalHeader()->setVisible(headers);
    // 13
    InstalledFonts fonts = m_env.fonts.valid() ? m_env.fonts.get() : loadInstalledFonts(m_env.fontconfigFile);
    // The source is kept beside the catalogue, since refreshInstalledFamilies later asks it
    // whether the installed fonts have changed.
    m_fontconfig = std::move(fonts.source);
    m_installedFamilies = std::move(fonts.catalogue);
    m_installedModel->setCatalogue(m_installedFamilies);
    // 14
    m_allPanels[0]->setText(QStringLiteral("Quantity ") + decimal(m_installedFamilies->count()));
    m_allPanels[1]->setText(QStringLiteral("Size ") + decimal(m_config.FontSize()));
    m_selPanels[1]->setText(QStringLiteral("Size ") + decimal(m_config.FontSize()));
    updateSelectedStatus();
    // 15: Qt widgets always draw double-buffered.
    // 16: widths out of range are made safe here, the record keeps its bytes.
    ListView1->setColumnWidth(0, std::clamp(m_config.ColWidthAll(), MinColumnWidth, MaxColumnWidth));
    // A stored width of 20 becomes 50 and one of 9000 becomes 4000; 200 stays 200.
    ListViewSel1->setColumnWidth(0, std::clamp(m_config.ColWidthSel(), MinColumnWidth, MaxColumnWidth));
    // 17, 18: the sample's alignment and style; the lists' own font is
    // FontSize + 3 points and sets the row height.
    applySampleStyle();
    applyListFont();
    // 19
    AllIndex = 0;
    SelIndex = 0;
    // Selecting the row fires ListView1SelectItem, which fills the status panels. The Selected
    // list was emptied above and is loaded further down, so the next call finds no row and does
    // nothing.
    selectRow(ListView1, AllIndex, false);
    selectRow(ListViewSel1, SelIndex, false);
    // 20-22
    setStyleButtons();
    // 10 is the smallest size FontReSize allows, so at that size the button has nothing left to
    // do.
    ToolButtonDecSize1->setEnabled(m_config.FontSize() > 10);
    checkNumberMode();
    // 23
    if (m_config.MaximizeAtStart() != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
    // 24, 25
    CurrentFromAll = true;
    CurrentFontName = m_installedFamilies->name(AllIndex);
    // 26
    LoadSelectedList();
    // 27
    for (int page = 1; page <= 4; ++page)
        PageControl1->setTabVisible(page, m_config.tabVisible(page) != 0);

    // Connected only now, so that adding and hiding tabs during the set-up does not run the page
    // handlers.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormDrumo::onPageChanged);
    updateListCommands();
    m_created = true;
    // A close asked for during creation was turned away by closeIfReady, so it is queued again now
    // that it can succeed.
    if (m_closeRequested)
        QMetaObject::invokeMethod(this, &TFormDrumo::closeIfReady, Qt::QueuedConnection);
}

void TFormDrumo::showAtStart()
{
    // The budget must be set before the first paint, which may then leave slow samples blank;
    // samplesDeferred repaints both lists afterwards.
    m_delegate->deferSlowSamples(m_env.firstPaintFontBudgetMs);
    PageControl1->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when page 0 is already current.
    TabSheetAllShow();
    if (m_config.MaximizeAtStart() != 0)
        showMaximized();
    else
        show();
    // A second start may have asked for the window before it existed; that request is honoured
    // here.
    if (m_restorePending)
        RestoreMainForm();
    // Queued, because schedule gives up on a view that is not visible and needs its final height
    // to count the rows.
    QMetaObject::invokeMethod(m_preloaders[0], &RowPreloader::schedule, Qt::QueuedConnection);
}

void TFormDrumo::refreshInstalledFamilies()
{
    // Stops at the first reason to keep the present list: no source yet, no change reported, or a
    // rebuild that failed.
    if (!m_fontconfig || !m_fontconfig->isStale() || !m_fontconfig->rebuild())
        return;
    const auto faces = m_fontconfig->faces();
    std::vector<std::string> names;
    names.reserve(faces.size());
    // Qt's own font database is never reinitialised: fonts added since it
    // was built are handed to it so that they can be drawn by name.
    const QStringList known = QFontDatabase::families();
    const std::set<QString> knownSet(known.begin(), known.end());
    std::set<std::string> added;
    for (const auto &face : faces) {
        names.push_back(face.englishFamily);
        // The path is recorded only for families Qt does not know. A collection file with two new
        // families is therefore added once, while both names still reach the catalogue.
        if (!knownSet.count(QString::fromStdString(face.englishFamily)) && added.insert(face.path).second)
            QFontDatabase::addApplicationFont(QString::fromStdString(face.path));
    }
    applyInstalledFamilies(FamilyCatalogue::build(names, QCollator()));
}

void TFormDrumo::applyInstalledFamilies(std::shared_ptr<const FamilyCatalogue> catalogue)
{
    // The row of the Installed list follows its family to the new place, or
    // stays where it was, clamped to the new list.
    const std::string previous = m_installedFamilies->name(std::clamp(AllIndex, 0, m_installedFamilies->count() - 1));
    // The old family name was read above, before the catalogue is replaced; afterwards AllIndex
    // may point at a different family.
    m_installedFamilies = std::move(catalogue);
    m_installedModel->setCatalogue(m_installedFamilies);
    const int found = m_installedFamilies->indexOf(previous);
    // If row 7's family is now at 9, AllIndex becomes 9. If it is gone and five families remain, 7
    // is clamped to 4.
    AllIndex = found >= 0 ? found : std::clamp(AllIndex, 0, m_installedFamilies->count() - 1);
    if (CurrentFromAll)
        CurrentFontName = m_installedFamilies->name(AllIndex);
    selectRow(ListView1, AllIndex, false);
    m_allPanels[0]->setText(QStringLiteral("Quantity ") + decimal(m_installedFamilies->count()));
    updateListCommands();
}

void TFormDrumo::OnActivateProc()
{
    // Comes before the focus is set, because a changed catalogue can move AllIndex.
    refreshInstalledFamilies();
    switch (PageControl1->currentIndex()) {
    case 0:
        selectRow(ListView1, AllIndex, true);
        break;
    case 1:
        if (ListViewSel1->model()->rowCount() > 0)
            selectRow(ListViewSel1, SelIndex, true);
        break;
    case 2:
        RichEditScal->setFocus();
        break;
    case 3:
        TabSheetCharMap->setFocus();
        break;
    case 4:
        RichEditInfo->setFocus();
        break;
    default:
        break;
    }
}

void TFormDrumo::RestoreMainForm()
{
    // Before creation ends there is nothing fit to show, so the wish is only noted for
    // showAtStart.
    if (!isVisible() && !m_created) {
        m_restorePending = true;
        return;
    }
    m_restorePending = false;
    // Only the minimised flag is cleared, so a window that was maximised before comes back
    // maximised.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TFormDrumo::closeEvent(QCloseEvent *event)
{
    // The window goes away only through FormClose.
    event->ignore();
    requestClose();
}

void TFormDrumo::requestClose()
{
    m_closeRequested = true;
    // A modal window open now (a question, a dialog) is answered with its
    // default, so that FormClose never runs under it.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != this && widget->isVisible() && widget->isModal()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget))
                dialog->reject();
            else
                widget->close();
        }
    }
    // Queued so that saving and quitting start from the event loop and not inside closeEvent or
    // another caller. Several requests may queue several calls; only the first gets past
    // m_closeStarted.
    QMetaObject::invokeMethod(this, &TFormDrumo::closeIfReady, Qt::QueuedConnection);
}

void TFormDrumo::closeIfReady()
{
    if (!m_created || m_closeStarted)
        return;
    // Set before FormClose, so that a further request arriving while the files are written cannot
    // start a second close.
    m_closeStarted = true;
    FormClose();
    hide();
    QCoreApplication::quit();
}

void TFormDrumo::FormClose()
{
    SaveSettings();
    SaveSelectedList();
    // The collections stay alive until the process ends: the event loop may
    // still ask the views about them. There is no tray icon yet to remove.
}

} // namespace quillmere
