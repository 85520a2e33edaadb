#pragma once

#include "settings/TConfigRecord.h"
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/SelectedList.h"
#include "platform/files/DataFolder.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "platform/fontconfig/QtFonts.h"
#include "ui/mainwindow/ActionList.h"
#include "ui/painting/FaceSamples.h"
#include "ui/pages/InfoPage.h"
#include "ui/pages/ZoomPage.h"
#include "fontfiles/OpenedFonts.h"
#include "views/FaceCache.h"
#include "views/FaceNames.h"
#include "views/SampleStyle.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QPagedPaintDevice;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class QDragEnterEvent;
class QDropEvent;
class QTimer;
class QUrl;
class QWidget;

namespace quillmere {

class CharMapPage;
class FilesWindow;
class FontCursor;
class InfoPage;
class InstalledFamiliesModel;
class InstalledPage;
class OpenedFacesModel;
class Page;
class RepertoirePage;
class SampleTextStore;
class SelectedFamiliesModel;
class SelectedPage;
class TSplashForm;
class TOptionsForm;
class TrayController;
class UserPrompts;
class ZoomPage;

// The installed fonts as the window starts with them.
struct InstalledFonts
{
    std::unique_ptr<FontconfigSource> source;
    std::shared_ptr<const FamilyCatalogue> catalogue;
};

// Reads the fonts that fontconfig knows and builds the catalogue. Needs no
// QApplication: the program runs it on a thread of its own while Qt starts.
// With qtFonts, the configuration Qt is to draw with is handed over first,
// before the catalogue. With keptCatalogue, the catalogue the last start
// sorted is taken from that file when it was sorted from the same names
// (fontconfig's, read now) in the same collation, and the file is kept up
// to date.
[[nodiscard]] InstalledFonts loadInstalledFonts(const QString &fontconfigFile, QtFontsHandover *qtFonts = nullptr,
                                                const QString &keptCatalogue = {});

// What the main window takes from outside, so that tests can give it their
// own folders, fontconfig configuration and answers to its questions.
struct FormEnvironment
{
    QString dataFolder;     // ends with "/"
    QString programFolder;  // ends with "/"
    QString fontconfigFile; // empty: the standard configuration
    UserPrompts *prompts = nullptr;
    // Started early by the caller; when not valid, FormCreate loads the fonts.
    std::future<InstalledFonts> fonts;
    // The configuration Qt draws with, when the caller made one current.
    QtFontConfig *qtFonts = nullptr;
    // How long the first paint may spend opening fonts before it leaves the
    // remaining samples to the paint that follows it (negative: no limit).
    int firstPaintFontBudgetMs = -1;
};

class TFormDrumo final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormDrumo)

public:
    explicit TFormDrumo(FormEnvironment environment, QWidget *parent = nullptr);
    ~TFormDrumo() override;

    // Runs once, before the window is first shown.
    void FormCreate();
    // Shows the window, maximised or not, with the Installed tab.
    void showAtStart();
    // Once the window is up: when Qt's interface fonts came from the last
    // start's cache and the installed fonts now sort others, Qt gets those.
    void checkInterfaceFonts(QtFontsHandover &handover);
    // Closing from any trigger (close box, signal, end of session): closes
    // open modal windows, then runs FormClose once, as soon as FormCreate
    // has finished, and ends the event loop.
    void requestClose();
    // The desktop session asks its programs to save: the three data files
    // are written now, and the program goes on (the logout may be cancelled).
    void saveForSession();
    // Brings the window back in front (a second start asks for this, with
    // the desktop's activation token where it had one).
    void RestoreMainForm(const QByteArray &activationToken = {});
    // The application became active again.
    void OnActivateProc();
    // Takes in a change of the installed fonts, if fontconfig reports one.
    void refreshInstalledFamilies();
    // Opens font files that need not be installed (TFormDrumoOpen.cpp); a
    // file that is no whole font is named with the reason, and skipped.
    void openFontFiles(const QStringList &paths);
    [[nodiscard]] const std::vector<OpenedFontFile> &openedFiles() const { return m_openedFonts->files(); }
    // The Open dialog, filtered to font files (Ctrl+O). The chooser stands
    // in for the dialog where one is set (tests).
    void OpenFileExecute();
    using FileChooser = std::function<QStringList()>;
    void setFileChooser(FileChooser chooser) { m_chooseFiles = std::move(chooser); }
    // The file dialogs of the list's export and import and of a proof
    // saved as PDF; the chooser stands in for them where one is set (tests).
    // Empty: the person cancelled.
    enum class PathRequest { ExportList, ImportList, ProofPdf };
    using PathChooser = std::function<QString(PathRequest)>;
    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }
    // The Selected list to a UTF-8 text file, one name a line (TFormDrumoFiles.cpp).
    void ExportSelectedExecute();
    // The names of a text file not yet in the Selected list appended to it,
    // with one message of what was added.
    void ImportSelectedExecute();
    // A proof (TFormDrumoProof.cpp): of the Selected list, of the
    // families the character filter shows, or of the current family.
    enum class ProofKind { SelectedList, Filtered, CurrentFamily };
    struct ProofRequest
    {
        ProofKind kind = ProofKind::SelectedList;
        bool pdf = false; // saved as PDF, else printed
    };
    // The proof dialog (Ctrl+P): which proof, printed or saved as
    // PDF. The chooser stands in for the dialog where one is set (tests).
    void ProofExecute();
    using ProofChooser = std::function<std::optional<ProofRequest>()>;
    void setProofChooser(ProofChooser chooser) { m_chooseProof = std::move(chooser); }
    // Writes the proof to path as PDF, through the atomic writer. A
    // progress dialog that can cancel shows while it takes long, unless
    // progress is given. False when cancelled or not written (then told).
    bool saveProofPdf(ProofKind kind, const QString &path,
                         std::function<bool(long long done, long long total)> progress = {});
    // How long a proof runs before its progress dialog shows.
    void setProgressDelay(int ms) { m_progressDelayMs = ms; }
    // Copies an opened file into the user's font folder; asks when another
    // file has its name there.
    void installOpenedFile(int fileIndex);
    // The installed files (any folder) of the families the opened file's
    // faces name.
    [[nodiscard]] QStringList installedFilesOf(int fileIndex) const;
    [[nodiscard]] FilesWindow *filesWindow() const { return m_filesWindow; }
    [[nodiscard]] OpenedFacesModel *openedFaces() const { return m_openedFaces; }
    // A person chose a face in the Files window; shown says the main window
    // is to show it (a detail tab, brought forward), not only follow it.
    void chooseOpenedFace(int row, bool show);
    // The files of family in the user's font folder; the family's files in
    // other folders go to others.
    [[nodiscard]] QStringList userFontFiles(const std::string &family, QStringList *others = nullptr) const;
    // Moves the current family's files to the trash ("Remove from my fonts").
    void RemoveUserFontExecute();

    // The about window and the help commands (TFormDrumoHelp.cpp). Every
    // address goes through the opener, the desktop's unless one is set.
    using UrlOpener = std::function<bool(const QUrl &)>;
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    void AboutExecute();
    void HelpExecute();
    // Every tick of Timer1: the promotional buttons take turns.
    void Timer1Timer();

    [[nodiscard]] bool isCreated() const { return m_created; }
    [[nodiscard]] bool isClosed() const { return m_closeStarted; }
    [[nodiscard]] const TConfigRecord &config() const { return m_config; }
    [[nodiscard]] TConfigRecord &config() { return m_config; }
    [[nodiscard]] const SelectedList &selectedFonts() const { return m_selectedFonts; }
    [[nodiscard]] const FamilyCatalogue &installedFamilies() const { return *m_installedFamilies; }
    // The current font and the rows of the two lists.
    [[nodiscard]] const FontCursor &cursor() const { return *m_cursor; }
    [[nodiscard]] FontCursor &cursor() { return *m_cursor; }
    [[nodiscard]] QString settingsPath() const { return m_env.dataFolder + SettingsFileName; }
    [[nodiscard]] QString selectedPath() const { return m_env.dataFolder + SelectedFileName; }
    [[nodiscard]] QString sampleTextPath() const { return m_env.dataFolder + SampleTextFileName; }
    // The person's own sample text, shown and edited on both list pages.
    [[nodiscard]] SampleTextStore &sampleText() const { return *m_sampleText; }
    [[nodiscard]] const ActionList1 &actions() const { return m_actions; }
    [[nodiscard]] TrayController &tray() const { return *m_tray; }

    // The commands (TFormDrumoCommands.cpp).
    void FontReSize(int change);
    void TextRefreshExecute();
    // Bold, Italic, UnderLine, StrikeOut: one bit of FontStyle each.
    void toggleStyle(std::uint8_t bit);
    void ClearStyleExecute();
    void NextFontExecute();
    void PreviousFontExecute();
    void MI_AddtoselectedAllClick();
    void MI_DeselectClick();
    // The Installed list narrowed to the families with given characters;
    // from the character map, with its selected character.
    void FilterCharactersExecute();
    void toggleTab(int page);
    // Shows the options dialog; OK applies its choices at once.
    void OptionsDialogExecute();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class FileState { Normal, AskBeforeReplace };
    enum PageIndex { AllPage, SelPage, ZoomPageIndex, CharMapPageIndex, InfoPageIndex, RepertoirePageIndex, PageCount };

    // TFormDrumo.cpp: construction and lifecycle.
    void buildUi();
    // The steps of FormCreate, in their order.
    void followSampleText();
    void followActivation();
    void takeInstalledFonts(InstalledFonts fonts);
    // What the views ask of the installed fonts, the opened files and Qt.
    void wireFaceHooks();
    void applyListSettings();
    void followCursor();
    void closeIfReady();
    void FormClose();
    void applyInstalledFamilies(std::shared_ptr<const FamilyCatalogue> catalogue);
    [[nodiscard]] Page *currentPage() const;

    // TFormDrumoOpen.cpp: the opened font files.
    // opened: the file just opened, made the Files window's current row.
    void showOpenedFiles(const QString &opened = {});
    [[nodiscard]] bool isOpenedFace(const std::string &family) const;
    [[nodiscard]] std::optional<InfoPage::OwnReport> openedFaceReport(const std::string &family) const;
    // The bytes of the face a family of the lists is drawn in (Zoom, Characters).
    [[nodiscard]] FaceFile faceFileOf(const std::string &family, bool bold, bool italic);
    void updateRemoveUserFont();

    // TFormDrumoBars.cpp: tool bars, actions and menus.
    // The steps of buildCommands, in their order.
    void buildCommands();
    void buildWindowMenus();
    void buildNumberButton();
    void buildToolBars();
    void buildListMenus();
    void buildTabMenu();
    void connectCommands();
    QToolBar *addToolBar(int band, std::initializer_list<std::pair<const char *, QAction *>> buttons);
    void showBand(int band);
    void setStyleButtons();
    void checkNumberMode();

    // TFormDrumoCommands.cpp: what the commands and the key preview do.
    void onPageChanged(int page);
    // Returns true when the key is consumed (only the keypad size keys are).
    bool FormKeyDown(QKeyEvent *event);
    // True when key is an enabled command's short cut and watched is a text
    // field of this window, whose own editing key it would otherwise be.
    [[nodiscard]] bool takesShortCut(QObject *watched, QKeyEvent *key) const;
    void updateListCommands();
    void updateDecSizeButton();
    void applySampleStyle();
    [[nodiscard]] SampleStyle sampleStyle() const;

    // TFormDrumoFiles.cpp: the three data files (settings, Selected list,
    // sample text).
    void LoadSettings();
    void WriteDefaultSettings();
    void SaveSettings();
    void LoadSelectedList();
    void SaveSelectedList();
    void LoadSampleText();
    void SaveSampleText();
    bool writeDataFile(const QString &path, const QByteArray &bytes, FileState state);
    [[nodiscard]] QString choosePath(PathRequest request);

    // TFormDrumoProof.cpp: what a proof shows, and its painting.
    [[nodiscard]] ProofKind defaultProofKind() const;
    [[nodiscard]] std::vector<std::string> proofFamilies(ProofKind kind) const;
    [[nodiscard]] bool restrictsEmbedding(const std::string &family) const;
    bool paintProofOn(QPagedPaintDevice &device, ProofKind kind,
                         const std::function<bool(long long, long long)> &progress);
    void printProof(ProofKind kind);

    // TFormDrumoHelp.cpp: the about window, help and the addresses.
    void buildHelpCommands();
    void openUrl(const QUrl &url);

    FormEnvironment m_env;
    TConfigRecord m_config;
    SelectedList m_selectedFonts;
    OpenedFonts *m_openedFonts = nullptr; // never saved: gone at the next start
    OpenedFacesModel *m_openedFaces = nullptr;
    FilesWindow *m_filesWindow = nullptr;
    std::unique_ptr<FontconfigSource> m_fontconfig;
    std::shared_ptr<const FamilyCatalogue> m_installedFamilies;
    FaceCache m_faces;
    FaceRegistry m_faceRegistry;
    FaceNames m_faceNames;
    FaceSamples m_faceSamples;
    FileState m_settingsState = FileState::Normal;
    FileState m_selectedState = FileState::Normal;
    SampleTextStore *m_sampleText = nullptr;
    bool m_created = false;
    bool m_closeRequested = false;
    bool m_closeStarted = false;
    bool m_restorePending = false;
    QByteArray m_pendingToken;

    InstalledFamiliesModel *m_installedModel = nullptr;
    SelectedFamiliesModel *m_selectedModel = nullptr;
    FontCursor *m_cursor = nullptr;

    ActionList1 m_actions;
    QWidget *CoolBar1 = nullptr;
    std::array<QToolBar *, 5> m_bands{};
    QToolButton *ToolButtonDecSize1 = nullptr;
    QToolButton *ToolButtonNumber = nullptr;
    QMenu *PopupMenuMain = nullptr;
    QMenu *PopupMenuTray = nullptr;
    TrayController *m_tray = nullptr;
    QMenu *PopupMenuAll = nullptr;
    QMenu *PopupMenuSel = nullptr;
    QMenu *PopupMenuNum = nullptr;
    QMenu *PopupMenuPages = nullptr;
    QAction *MI_AddtoselectedAll = nullptr;
    QAction *MI_Deselect = nullptr;
    QAction *MI_RemoveUserFont = nullptr;
    std::array<QAction *, 4> m_numberItems{};
    std::array<QAction *, 4> m_pageItems{};
    std::array<QAction *, 5> m_selMenuItems{}; // the items of PopupMenuSel but its separator
    TSplashForm *m_splash = nullptr;
    QTimer *Timer1 = nullptr;
    UrlOpener m_openUrl;
    FileChooser m_chooseFiles;
    PathChooser m_choosePath;
    ProofChooser m_chooseProof;
    int m_progressDelayMs = 500;

    QTabWidget *PageControl1 = nullptr;
    InstalledPage *m_installedPage = nullptr;
    SelectedPage *m_selectedPage = nullptr;
    ZoomPage *m_zoomPage = nullptr;
    CharMapPage *m_charMapPage = nullptr;
    InfoPage *m_infoPage = nullptr;
    RepertoirePage *m_repertoirePage = nullptr;
    std::array<Page *, PageCount> m_pages{};
    TOptionsForm *m_optionsForm = nullptr; // built at its first showing
};

} // namespace quillmere
