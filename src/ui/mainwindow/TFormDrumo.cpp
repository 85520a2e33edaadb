#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/FontCursor.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "platform/files/AtomicFile.h"
#include "platform/session/FreedMemory.h"
#include "ui/pages/CharMapPage.h"
#include "ui/pages/CharacterFilterBar.h"
#include "ui/windows/FilesWindow.h"
#include "ui/windows/OpenedFacesModel.h"
#include "ui/pages/FontListView.h"
#include "ui/pages/InfoPage.h"
#include "ui/pages/ListPage.h"
#include "ui/mainwindow/PageControl.h"
#include "ui/pages/RepertoirePage.h"
#include "ui/painting/Icons.h"
#include "ui/painting/SampleDelegate.h"
#include "ui/application/SampleTextStore.h"
#include "ui/application/TrayController.h"
#include "ui/pages/ZoomPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QCollator>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quillmere {

namespace {

const QString Caption = QStringLiteral("Quillmere 2.0");
constexpr int MinColumnWidth = 50;
constexpr int MaxColumnWidth = 4000;
constexpr int MinimiseSettleMs = 250;

// The catalogue of the names fontconfig reports now: the kept one when it
// was sorted from the same ones, else sorted anew and kept. Where
// fontconfig's folders, caches and configuration are as they were, so are
// its names, and the kept catalogue is taken without reading them.
std::shared_ptr<const FamilyCatalogue> catalogueOf(const FontconfigSource &source, const QString &keptFile)
{
    const QCollator collator;
    if (keptFile.isEmpty())
        return FamilyCatalogue::build(source.familyNames(), collator);
    const std::optional<std::string> stamp = source.fontSetStamp();
    std::vector<std::string> names;
    if (!stamp)
        names = source.familyNames();
    const std::string key = stamp ? FamilyCatalogue::keyFor({*stamp}, collator, "fonts")
                                  : FamilyCatalogue::keyFor(names, collator);
    // Tens of thousands of families take a few megabytes; more is no
    // catalogue of ours.
    constexpr qint64 MaxKeptBytes = 64 * 1024 * 1024;
    const AtomicFile::ReadResult read = AtomicFile::read(keptFile, MaxKeptBytes);
    if (read.status == AtomicFile::ReadStatus::Ok && !read.truncated) {
        if (auto kept = FamilyCatalogue::fromKept(std::string_view(read.data.constData(), std::size_t(read.data.size())),
                                                  key))
            return kept;
    }
    if (stamp)
        names = source.familyNames();
    auto catalogue = FamilyCatalogue::build(names, collator);
    // Only a cache: when it cannot be written, the next start sorts again.
    // Whatever else is at its path is replaced, a link included, and
    // nothing a link names is ever written.
    const std::string text = catalogue->serialized(key);
    if (!text.empty() && QDir().mkpath(QFileInfo(keptFile).path()))
        (void)AtomicFile::replaceEntry(keptFile, QByteArray::fromStdString(text));
    return catalogue;
}

} // namespace

InstalledFonts loadInstalledFonts(const QString &fontconfigFile, QtFontsHandover *qtFonts, const QString &keptCatalogue)
{
    InstalledFonts fonts;
    if (!qtFonts) {
        fonts.source = std::make_unique<FontconfigSource>(fontconfigFile);
        fonts.catalogue = catalogueOf(*fonts.source, keptCatalogue);
        return fonts;
    }
    try {
        // Qt's configuration first, from the last start's interface faces;
        // then the full configuration, and the catalogue beside Qt's
        // configuration when the main thread wants another.
        qtFonts->offerCached(fontconfigFile);
        fonts.source = std::make_unique<FontconfigSource>(fontconfigFile);
        std::future<std::shared_ptr<const FamilyCatalogue>> sorted =
            std::async(std::launch::async, [source = fonts.source.get(), keptCatalogue] {
                return catalogueOf(*source, keptCatalogue);
            });
        qtFonts->buildIfRefused(*fonts.source);
        fonts.catalogue = sorted.get();
        // Sorting tens of thousands of names leaves megabytes of freed keys
        // in these threads' heaps: they go back to the system.
        returnFreedMemory();
    } catch (...) {
        // The main thread never waits for what will not come.
        qtFonts->abandon();
        throw;
    }
    return fonts;
}

TFormDrumo::TFormDrumo(FormEnvironment environment, QWidget *parent)
    : QMainWindow(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("TFormDrumo"));
    m_actions.create(this);
    buildUi();
    buildCommands();
}

TFormDrumo::~TFormDrumo()
{
    qApp->removeEventFilter(this);
}

void TFormDrumo::buildUi()
{
    setWindowTitle(Caption);
    setWindowIcon(appIcon());
    setMinimumSize(640, 480);
    resize(784, 564);

    m_sampleText = new SampleTextStore(this);
    m_installedModel = new InstalledFamiliesModel(m_sampleText->sample(), this);
    m_selectedModel = new SelectedFamiliesModel(&m_selectedFonts, m_sampleText->sample(), this);
    m_cursor = new FontCursor(nullptr, m_selectedModel, this);

    const PageContext context{m_config, *m_cursor, m_actions, m_faceNames, [this](int band) { showBand(band); },
                              *m_sampleText};
    m_installedPage = new InstalledPage(m_installedModel, &m_faces, context);
    // The character filter reads the fonts' characters when first used.
    m_installedPage->characterFilter()->setCoverageSource([this] {
        return CoverageJob{m_fontconfig ? m_fontconfig->familyCoverage() : nullptr,
                           m_faceNames.family(std::string(FamilyCatalogue::DefaultFamily)).toStdString()};
    });
    m_selectedPage = new SelectedPage(m_selectedModel, &m_faces, context);
    m_zoomPage = new ZoomPage(context);
    m_charMapPage = new CharMapPage(context);
    m_openedFonts = new OpenedFonts(this);
    m_openedFaces = new OpenedFacesModel(m_openedFonts, this);
    m_infoPage = new InfoPage(context, [this](const std::string &family) {
        // The Info tab's report brings the installed fonts up to date first.
        refreshInstalledFamilies();
        return m_fontconfig ? m_fontconfig->facesOfFamily(family) : std::vector<FaceInfo>();
    });
    m_infoPage->setOwnReport([this](const std::string &family) { return openedFaceReport(family); });
    m_infoPage->setPrompts(m_env.prompts);
    m_infoPage->setFaceCoverage([this](const std::string &family, const std::string &path, int faceIndex) {
        return m_fontconfig ? m_fontconfig->faceCoverage(family, path, faceIndex) : FaceCoverage();
    });
    m_repertoirePage = new RepertoirePage(context, [this](const std::string &family, bool bold, bool italic) {
        if (isOpenedFace(family))
            return m_openedFaces->coverage(family).characters;
        return m_fontconfig ? m_fontconfig->matchedCoverage(family, bold, italic).characters : CodePointSet();
    });
    const FaceFileSource faceFiles = [this](const std::string &family, bool bold, bool italic) {
        return faceFileOf(family, bold, italic);
    };
    m_zoomPage->setFaceFiles(faceFiles);
    m_repertoirePage->setFaceFiles(faceFiles);
    // What Qt frees of the Characters tab's glyphs goes back to the system.
    m_repertoirePage->setGlyphRelease(returnFreedMemory);
    m_pages = {m_installedPage, m_selectedPage, m_zoomPage, m_charMapPage, m_infoPage, m_repertoirePage};

    PageControl1 = new PageControl;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setAccessibleName(QStringLiteral("Tabs"));
    const QString captions[] = {QStringLiteral("Installed"), QStringLiteral("Selected"), QStringLiteral("Zoom"),
                                QStringLiteral("CharMap"), QStringLiteral("Info"), QStringLiteral("Characters")};
    // What a screen reader calls each page (the captions are short).
    const QString pageNames[] = {QStringLiteral("Installed fonts page"), QStringLiteral("Selected fonts page"),
                                 QStringLiteral("Zoom page"), QStringLiteral("Character map page"),
                                 QStringLiteral("Font information page"), QStringLiteral("All characters page")};
    for (int page = 0; page < PageCount; ++page) {
        PageControl1->addTab(m_pages[std::size_t(page)], captions[page]);
        m_pages[std::size_t(page)]->setAccessibleName(pageNames[page]);
    }

    CoolBar1 = new QWidget;
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar1);
    layout->addWidget(PageControl1, 1);
    setCentralWidget(central);
    // Font files dropped on the window are opened, Ctrl+O chooses them.
    setAcceptDrops(true);
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, &TFormDrumo::OpenFileExecute);
}

Page *TFormDrumo::currentPage() const
{
    return qobject_cast<Page *>(PageControl1->currentWidget());
}

void TFormDrumo::FormCreate()
{
    followSampleText();
    // The Selected list is empty until its data file is read.
    m_selectedModel->assign({});
    setWindowTitle(Caption);
    followActivation();
    // The settings come first: the lists, the buttons and the tabs are set
    // up from them.
    LoadSettings();
    for (ListPage *page : {static_cast<ListPage *>(m_installedPage), static_cast<ListPage *>(m_selectedPage)})
        page->setHeadersVisible(m_config.ColumnHeaders() != 0);
    takeInstalledFonts(m_env.fonts.valid() ? m_env.fonts.get() : loadInstalledFonts(m_env.fontconfigFile));
    applyListSettings();
    // The current font is row 0 of the Installed list.
    m_cursor->setCatalogue(m_installedFamilies);
    // The tool buttons show the settings.
    setStyleButtons();
    updateDecSizeButton();
    checkNumberMode();
    if (m_config.MaximizeAtStart() != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
    LoadSelectedList();
    LoadSampleText();
    for (int page = 1; page <= 4; ++page)
        PageControl1->setTabVisible(page, m_config.tabVisible(page) != 0);
    followCursor();
    m_created = true;
    if (m_closeRequested)
        QMetaObject::invokeMethod(this, &TFormDrumo::closeIfReady, Qt::QueuedConnection);
}

void TFormDrumo::followSampleText()
{
    // The person's own text comes with the data files, and changes as it is
    // typed.
    connect(m_sampleText, &SampleTextStore::sampleChanged, this, [this](const QString &sample) {
        // Only the rows on screen are drawn again; the rows, the selection
        // and the scroll position stay.
        m_installedModel->setSampleText(sample);
        m_selectedModel->setSampleText(sample);
        m_openedFaces->samplesChanged();
    });
}

void TFormDrumo::followActivation()
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && m_created && !m_closeStarted)
            OnActivateProc();
    });
}

void TFormDrumo::takeInstalledFonts(InstalledFonts fonts)
{
    m_fontconfig = std::move(fonts.source);
    m_faceRegistry.setSource(m_fontconfig.get());
    m_faceRegistry.setQtConfig(m_env.qtFonts);
    wireFaceHooks();
    m_installedFamilies = std::move(fonts.catalogue);
    m_installedPage->setCatalogue(m_installedFamilies);
}

void TFormDrumo::wireFaceHooks()
{
    // The faces of opened files are Qt's while their files are open, under
    // names no installed family has.
    m_faceNames.setLookups([source = m_fontconfig.get()](const std::string &name) { return source->matchFamily(name); },
                           [this, source = m_fontconfig.get()](const std::string &name) {
                               return isOpenedFace(name) ? SymbolCodes() : source->symbolCodes(name);
                           },
                           [this](const QString &family) {
                               if (!isOpenedFace(family.toStdString()))
                                   m_faceRegistry.ensureAllStyles({family});
                           });
    m_faceSamples.setSources(m_fontconfig.get(), m_openedFonts);
    m_faceNames.setAliasStyles([this, source = m_fontconfig.get()](const std::string &family, bool bold, bool italic) {
        return isOpenedFace(family) ? std::string() : source->aliasStyle(family, bold, italic);
    });
    m_faceNames.setSampleSource(&m_faceSamples);
    m_faceNames.setDocumentNames([this](const std::string &family) { return m_openedFaces->fileFamily(family); });
    // Each row draws the face fontconfig lists under its name, and the
    // sample that face can draw in the lists' style while the person has
    // typed no text.
    m_faces.setStyleNames([this](const QString &family, bool bold, bool italic) {
        return m_faceNames.styleName(family.toStdString(), bold, italic);
    });
    const auto faceSample = [this](const QString &family) {
        const std::uint8_t flags = m_faces.style().flags;
        return m_faceNames.sample(family.toStdString(), flags & 1, flags & 2);
    };
    m_installedModel->setFaceSample(faceSample);
    m_selectedModel->setFaceSample(faceSample);
    // The Files window's rows choose as the lists do.
    m_openedFaces->setSampleChooser([this](const QString &family) { return m_installedModel->sampleFor(family); });
    m_faces.setHooks([this](const QString &family) { return m_faceNames.listFace(family.toStdString()); },
                     [this](const QStringList &needed, const QStringList &ahead, bool bold, bool italic) {
                         m_faceRegistry.ensure(needed, ahead, bold, italic);
                     });
}

void TFormDrumo::applyListSettings()
{
    // Widths out of range are made safe here; the record keeps its bytes.
    m_installedPage->view()->setColumnWidth(0, std::clamp(m_config.ColWidthAll(), MinColumnWidth, MaxColumnWidth));
    m_selectedPage->view()->setColumnWidth(0, std::clamp(m_config.ColWidthSel(), MinColumnWidth, MaxColumnWidth));
    // The sample's alignment and style; the lists' own font.
    applySampleStyle();
    m_installedPage->applySize();
    m_selectedPage->applySize();
}

void TFormDrumo::followCursor()
{
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormDrumo::onPageChanged);
    connect(m_cursor, &FontCursor::changed, this, [this] {
        if (m_filesWindow && m_cursor->CurrentFromOpened())
            m_filesWindow->showRow(m_cursor->OpenedIndex());
        updateListCommands();
        // The row counts may have changed too (a rebuilt catalogue).
        currentPage()->updateStepCommands();
    });
    updateListCommands();
}

void TFormDrumo::showAtStart()
{
    m_installedPage->delegate()->deferSlowSamples(m_env.firstPaintFontBudgetMs);
    PageControl1->setCurrentIndex(AllPage);
    onPageChanged(AllPage);
    if (m_config.MaximizeAtStart() != 0)
        showMaximized();
    else
        show();
    if (m_restorePending)
        RestoreMainForm(std::exchange(m_pendingToken, {}));
    QMetaObject::invokeMethod(m_installedPage, &ListPage::prepareRows, Qt::QueuedConnection);
    QMetaObject::invokeMethod(m_selectedPage, &ListPage::prepareRows, Qt::QueuedConnection);
}

void TFormDrumo::checkInterfaceFonts(QtFontsHandover &handover)
{
    if (!m_fontconfig || !m_env.qtFonts || !m_env.qtFonts->isCurrent() || !handover.cachedIsStale(*m_fontconfig))
        return;
    m_env.qtFonts->resortInterface(*m_fontconfig);
    // The faces the lists handed went too; they come back as the window is
    // drawn again.
    m_faceRegistry.reset();
    update();
}

void TFormDrumo::refreshInstalledFamilies()
{
    if (!m_fontconfig || !m_fontconfig->isStale() || !m_fontconfig->rebuild())
        return;
    // Families new to Qt reach it when they are first drawn.
    m_faceRegistry.setSource(m_fontconfig.get());
    applyInstalledFamilies(FamilyCatalogue::build(m_fontconfig->familyNames(), QCollator()));
}

void TFormDrumo::applyInstalledFamilies(std::shared_ptr<const FamilyCatalogue> catalogue)
{
    m_installedFamilies = std::move(catalogue);
    m_faceNames.clear();
    m_faces.clear();
    m_installedPage->setCatalogue(m_installedFamilies);
    m_cursor->setCatalogue(m_installedFamilies);
    // The Selected rows draw in the faces installed now (a removed family's
    // in the face Qt substitutes).
    m_selectedPage->refresh();
}

void TFormDrumo::OnActivateProc()
{
    refreshInstalledFamilies();
    currentPage()->takeFocus();
}

void TFormDrumo::RestoreMainForm(const QByteArray &activationToken)
{
    if (!isVisible() && !m_created) {
        m_restorePending = true;
        m_pendingToken = activationToken;
        return;
    }
    m_restorePending = false;
    m_tray->RestoreMainForm(activationToken);
}

void TFormDrumo::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A minimise goes to the notification area when the settings ask for
    // it, once the window system has settled: on X11, a window shown again
    // from the notification area can be reported minimised for a moment
    // (its window-manager state arrives after its other states), and
    // acting on that would hide it again at once.
    if (event->type() == QEvent::WindowStateChange && isMinimized()
        && !(static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized)) {
        QTimer::singleShot(MinimiseSettleMs, this, [this] {
            if (isMinimized() && !m_closeStarted)
                m_tray->windowMinimized();
        });
    }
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

void TFormDrumo::saveForSession()
{
    if (!m_created || m_closeStarted)
        return;
    SaveSettings();
    SaveSelectedList();
    SaveSampleText();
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
    SaveSampleText();
    m_tray->DeleteTrayIcon();
    // The collections stay alive until the process ends: the event loop may
    // still ask the views about them.
}

} // namespace quillmere
