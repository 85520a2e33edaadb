#include "ui/TFormDrumo.h"

#include "base/Text.h"
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "platform/FontconfigSource.h"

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
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace quillmere {

namespace {

const QString Caption = QStringLiteral("Quillmere 2.0");
constexpr std::string_view SampleText = "AaBbCcDdEeFfGgHhIi 1234567890 .,+-:*?!";
constexpr int MinColumnWidth = 50;
constexpr int MaxColumnWidth = 4000;

QString number(std::int32_t value)
{
    return QString::fromStdString(MakeItAString(value));
}

QTableView *makeListView(const QString &name, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setMinimumSectionSize(MinColumnWidth);
    return view;
}

QStatusBar *makeStatusBar(const QString &name, std::array<QLabel *, 3> &panels, QWidget *parent)
{
    auto *bar = new QStatusBar(parent);
    bar->setObjectName(name);
    bar->setSizeGripEnabled(false);
    const int widths[] = {80, 50, 150};
    const Qt::Alignment alignments[] = {Qt::AlignCenter, Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter};
    for (std::size_t i = 0; i < panels.size(); ++i) {
        panels[i] = new QLabel(bar);
        panels[i]->setObjectName(name + QStringLiteral("Panel%1").arg(i));
        panels[i]->setTextFormat(Qt::PlainText);
        panels[i]->setFixedWidth(widths[i]);
        panels[i]->setAlignment(alignments[i]);
        bar->addWidget(panels[i]);
    }
    return bar;
}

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
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    return edit;
}

} // namespace

TFormDrumo::TFormDrumo(FormEnvironment environment, QWidget *parent)
    : QMainWindow(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("TFormDrumo"));
    buildUi();
}

TFormDrumo::~TFormDrumo() = default;

void TFormDrumo::buildUi()
{
    setWindowTitle(Caption);
    setMinimumSize(640, 480);
    resize(784, 564);

    m_installedModel = new InstalledFamiliesModel(m_sampleText, this);
    m_selectedModel = new SelectedFamiliesModel(&m_selectedFonts, m_sampleText, this);

    ListView1 = makeListView(QStringLiteral("ListView1"), nullptr);
    ListViewSel1 = makeListView(QStringLiteral("ListViewSel1"), nullptr);
    StatusBarAll = makeStatusBar(QStringLiteral("StatusBarAll"), m_allPanels, nullptr);
    StatusBarSel = makeStatusBar(QStringLiteral("StatusBarSel"), m_selPanels, nullptr);
    RichEditScal = makeRichEdit(QStringLiteral("RichEditScal"));
    RichEditInfo = makeRichEdit(QStringLiteral("RichEditInfo"));
    PaintBox1 = new QWidget;
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));

    TabSheetAll = makeSheet(QStringLiteral("TabSheetAll"), {ListView1, StatusBarAll});
    TabSheetSel = makeSheet(QStringLiteral("TabSheetSel"), {ListViewSel1, StatusBarSel});
    TabSheetScal = makeSheet(QStringLiteral("TabSheetScal"), {RichEditScal});
    TabSheetCharMap = makeSheet(QStringLiteral("TabSheetCharMap"), {PaintBox1});
    TabSheetCharMap->setFocusPolicy(Qt::StrongFocus);
    TabSheetInfo = makeSheet(QStringLiteral("TabSheetInfo"), {RichEditInfo});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(TabSheetAll, QStringLiteral("Installed"));
    PageControl1->addTab(TabSheetSel, QStringLiteral("Selected"));
    PageControl1->addTab(TabSheetScal, QStringLiteral("Zoom"));
    PageControl1->addTab(TabSheetCharMap, QStringLiteral("CharMap"));
    PageControl1->addTab(TabSheetInfo, QStringLiteral("Info"));
    setCentralWidget(PageControl1);
}

void TFormDrumo::FormCreate()
{
    // 1, 2: the sample text and the first-show flag.
    m_sampleText = QString::fromUtf8(SampleText.data(), qsizetype(SampleText.size()));
    m_installedModel->setSampleText(m_sampleText);
    m_selectedModel->setSampleText(m_sampleText);
    m_firstAllShow = true;
    // 3: the UI font is the desktop's own on Linux; nothing to adjust.
    // 4: both collections start empty.
    m_selectedFonts.clear();
    // 5, 6: caption; the activation hook.
    setWindowTitle(Caption);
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
    m_fontconfig = std::make_unique<FontconfigSource>(m_env.fontconfigFile);
    m_installedFamilies = FamilyCatalogue::build(m_fontconfig->familyNames(), QCollator());
    m_installedModel->setCatalogue(m_installedFamilies);
    ListView1->setModel(m_installedModel);
    ListViewSel1->setModel(m_selectedModel);
    // 14
    m_allPanels[0]->setText(QStringLiteral("Quantity ") + number(m_installedFamilies->count()));
    m_allPanels[1]->setText(QStringLiteral("Size ") + number(m_config.FontSize()));
    m_selPanels[1]->setText(QStringLiteral("Size ") + number(m_config.FontSize()));
    updateSelectedStatus();
    // 15: Qt widgets always draw double-buffered.
    // 16: widths out of range are made safe here, the record keeps its bytes.
    ListView1->setColumnWidth(0, std::clamp(m_config.ColWidthAll(), MinColumnWidth, MaxColumnWidth));
    ListViewSel1->setColumnWidth(0, std::clamp(m_config.ColWidthSel(), MinColumnWidth, MaxColumnWidth));
    // 17: the alignment of the "Text" column is drawn by the lists.
    // 18: the lists' own font is FontSize + 3 points.
    QFont listFont = ListView1->font();
    listFont.setPointSize(std::clamp(int(m_config.FontSize()) + 3, 1, 500));
    for (QTableView *view : {ListView1, ListViewSel1}) {
        view->setFont(listFont);
        view->verticalHeader()->setDefaultSectionSize(QFontMetrics(listFont).height() + 4);
    }
    // 19
    AllIndex = 0;
    SelIndex = 0;
    selectRow(ListView1, AllIndex);
    selectRow(ListViewSel1, SelIndex);
    // 20-22: the style buttons and the numbering menu belong to the tool bars.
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

    m_created = true;
    if (m_closeRequested)
        QMetaObject::invokeMethod(this, &TFormDrumo::closeIfReady, Qt::QueuedConnection);
}

void TFormDrumo::showAtStart()
{
    PageControl1->setCurrentIndex(0);
    if (m_config.MaximizeAtStart() != 0)
        showMaximized();
    else
        show();
    if (m_restorePending)
        RestoreMainForm();
}

void TFormDrumo::selectRow(QTableView *view, int row)
{
    if (row < 0 || row >= view->model()->rowCount())
        return;
    view->setCurrentIndex(view->model()->index(row, 0));
}

void TFormDrumo::updateSelectedStatus()
{
    m_selPanels[0]->setText(QStringLiteral("Selected ") + number(m_selectedFonts.count()));
}

void TFormDrumo::refreshInstalledFamilies()
{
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
    m_installedFamilies = std::move(catalogue);
    m_installedModel->setCatalogue(m_installedFamilies);
    const int found = m_installedFamilies->indexOf(previous);
    AllIndex = found >= 0 ? found : std::clamp(AllIndex, 0, m_installedFamilies->count() - 1);
    if (CurrentFromAll)
        CurrentFontName = m_installedFamilies->name(AllIndex);
    selectRow(ListView1, AllIndex);
    m_allPanels[0]->setText(QStringLiteral("Quantity ") + number(m_installedFamilies->count()));
}

void TFormDrumo::OnActivateProc()
{
    refreshInstalledFamilies();
    switch (PageControl1->currentIndex()) {
    case 0:
        selectRow(ListView1, AllIndex);
        ListView1->setFocus();
        break;
    case 1:
        if (ListViewSel1->model()->rowCount() > 0) {
            selectRow(ListViewSel1, SelIndex);
            ListViewSel1->setFocus();
        }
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
    if (!isVisible() && !m_created) {
        m_restorePending = true;
        return;
    }
    m_restorePending = false;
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
    QMetaObject::invokeMethod(this, &TFormDrumo::closeIfReady, Qt::QueuedConnection);
}

void TFormDrumo::closeIfReady()
{
    if (!m_created || m_closeStarted)
        return;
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
