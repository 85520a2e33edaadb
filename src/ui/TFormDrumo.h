#pragma once

#include "app/settings/TConfigRecord.h"
#include "fontlist/SelectedList.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>

class QLabel;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTextEdit;
class QWidget;

namespace quillmere {

class FamilyCatalogue;
class FontconfigSource;
class InstalledFamiliesModel;
class SelectedFamiliesModel;
class UserPrompts;

// What the main window takes from outside, so that tests can give it their
// own folders, fontconfig configuration and answers to its questions.
struct FormEnvironment
{
    QString dataFolder;     // ends with "/"
    QString programFolder;  // ends with "/"
    QString fontconfigFile; // empty: the standard configuration
    UserPrompts *prompts = nullptr;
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
    // Closing from any trigger (close box, signal, end of session): closes
    // open modal windows, then runs FormClose once, as soon as FormCreate
    // has finished, and ends the event loop.
    void requestClose();
    // Brings the window back in front (a second start asks for this).
    void RestoreMainForm();
    // The application became active again.
    void OnActivateProc();

    [[nodiscard]] bool isCreated() const { return m_created; }
    [[nodiscard]] bool isClosed() const { return m_closeStarted; }
    [[nodiscard]] const TConfigRecord &config() const { return m_config; }
    [[nodiscard]] const SelectedList &selectedFonts() const { return m_selectedFonts; }
    [[nodiscard]] const FamilyCatalogue &installedFamilies() const { return *m_installedFamilies; }
    [[nodiscard]] QString settingsPath() const { return m_env.dataFolder + QStringLiteral("QLMR.cfg"); }
    [[nodiscard]] QString selectedPath() const { return m_env.dataFolder + QStringLiteral("Selected.cfg"); }

    // The current-font state.
    std::string CurrentFontName;
    int AllIndex = 0;
    int SelIndex = 0;
    bool CurrentFromAll = true;

    // Takes in a change of the installed fonts, if fontconfig reports one.
    void refreshInstalledFamilies();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // How a data file may be written back.
    enum class FileState { Normal, AskBeforeReplace };

    void buildUi();
    void closeIfReady();
    void FormClose();
    void applyInstalledFamilies(std::shared_ptr<const FamilyCatalogue> catalogue);
    void updateSelectedStatus();
    void selectRow(QTableView *view, int row);

    // TFormDrumoFiles.cpp
    void LoadSettings();
    void WriteDefaultSettings();
    void SaveSettings();
    void LoadSelectedList();
    void SaveSelectedList();
    bool writeDataFile(const QString &path, const QByteArray &bytes, FileState state);

    FormEnvironment m_env;
    TConfigRecord m_config;
    SelectedList m_selectedFonts;
    std::unique_ptr<FontconfigSource> m_fontconfig;
    std::shared_ptr<const FamilyCatalogue> m_installedFamilies;
    FileState m_settingsState = FileState::Normal;
    FileState m_selectedState = FileState::Normal;
    QString m_sampleText;
    bool m_firstAllShow = false;
    bool m_created = false;
    bool m_closeRequested = false;
    bool m_closeStarted = false;
    bool m_restorePending = false;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheetAll = nullptr;
    QWidget *TabSheetSel = nullptr;
    QWidget *TabSheetScal = nullptr;
    QWidget *TabSheetCharMap = nullptr;
    QWidget *TabSheetInfo = nullptr;
    QTableView *ListView1 = nullptr;
    QTableView *ListViewSel1 = nullptr;
    QTextEdit *RichEditScal = nullptr;
    QTextEdit *RichEditInfo = nullptr;
    QWidget *PaintBox1 = nullptr;
    QStatusBar *StatusBarAll = nullptr;
    QStatusBar *StatusBarSel = nullptr;
    std::array<QLabel *, 3> m_allPanels{};
    std::array<QLabel *, 3> m_selPanels{};
    InstalledFamiliesModel *m_installedModel = nullptr;
    SelectedFamiliesModel *m_selectedModel = nullptr;
};

} // namespace quillmere
