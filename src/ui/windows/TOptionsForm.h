#pragma once

#include "settings/TConfigRecord.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quillmere {

class AlignPicture;
class ColorShape;

// The options dialog: visible tabs, the samples' alignment, text and
// background colours, and three switches. It edits a copy of the settings
// record and hands it back on OK (record()); Cancel and Esc only put its own
// displays back. The close box (and a reject() from outside, such as the
// main window closing) leaves the displays as they are, unapplied.
class TOptionsForm final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TOptionsForm)

public:
    // Asks a person for a colour, starting from initial; nothing when they
    // cancel. dialogName is "TextColorDialog" or "BkgColorDialog".
    using ColourChooser = std::function<std::optional<QColor>(const QString &dialogName, const QColor &initial)>;

    // FormCreate: the displays from config; the example's text in the face
    // exampleFamily.
    TOptionsForm(const TConfigRecord &config, const QString &exampleFamily, QWidget *parent = nullptr);

    // The record the next showing edits: a copy of the window's.
    void setRecord(const TConfigRecord &config) { m_record = config; }
    // The copy; after OK it holds the choices made.
    [[nodiscard]] const TConfigRecord &record() const { return m_record; }
    // Replaces the colour dialogs (tests answer in place of a person).
    void setColourChooser(ColourChooser chooser) { m_chooseColour = std::move(chooser); }
    // Why minimizing to the tray cannot work on this desktop (empty where
    // it can), asked at each showing: the dialog says it under the box.
    void setTrayNote(std::function<QString()> note) { m_trayNote = std::move(note); }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildUi(const QString &exampleFamily);
    [[nodiscard]] QWidget *buildTabsPage();
    [[nodiscard]] QWidget *buildAlignPage();
    [[nodiscard]] QWidget *buildColorPage(const QString &exampleFamily);
    [[nodiscard]] QWidget *buildMiscPage();

    void FormCreate(const TConfigRecord &config);
    void FormShow();
    void ShapeTextColorMouseDown();
    void ShapeBkgColorMouseDown();
    void ButtonSwapClick();
    void ButtonOKClick();
    void ButtonCancelClick();

    // The three switches and the alignment buttons as config has them.
    void loadSwitches(const TConfigRecord &config);
    void setTextColour(std::uint32_t value);
    void setBackColour(std::uint32_t value);
    [[nodiscard]] std::optional<std::uint32_t> chooseColour(const QString &dialogName, std::uint32_t current);

    TConfigRecord m_record;
    ColourChooser m_chooseColour;
    std::function<QString()> m_trayNote;
    // The colours Cancel and Esc put back.
    std::uint32_t PrevTextColor = 0;
    std::uint32_t PrevBackColor = 0;

    QTabWidget *TabPage = nullptr;
    QCheckBox *CheckBoxSel = nullptr;
    QCheckBox *CheckBoxZoom = nullptr;
    QCheckBox *CheckBoxCharMap = nullptr;
    QCheckBox *CheckBoxInfo = nullptr;
    AlignPicture *Image4 = nullptr;
    AlignPicture *Image5 = nullptr;
    QRadioButton *RadioButton4 = nullptr;
    QRadioButton *RadioButton5 = nullptr;
    ColorShape *ShapeTextColor = nullptr;
    ColorShape *ShapeBkgColor = nullptr;
    ColorShape *ShapeExample = nullptr;
    QPushButton *ButtonSwap = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *CheckBoxTray = nullptr;
    QLabel *LabelNoTray = nullptr;
    QCheckBox *CheckBoxMaximize = nullptr;
    QCheckBox *CheckBoxColumnHeaders = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;
};

} // namespace quillmere
