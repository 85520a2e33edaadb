/*
 * Builds the options dialog in code and moves values between its widgets and m_record, a private
 * copy of the settings. The constructor builds the pages and then loads colours, switches and
 * alignment; each showing loads the tab boxes and the tray note and notes the colours to go back
 * to. Edits live in the widgets alone until OK writes them to m_record and accepts. Cancel and Esc
 * reload the widgets from the noted colours and the untouched record. Colour values travel as raw
 * record integers, so one that nobody picked anew keeps all its bits.
 */
#include "ui/windows/TOptionsForm.h"

#include "ui/application/TrayController.h"
#include "ui/painting/Icons.h"
#include "ui/windows/OptionsWidgets.h"
#include "views/SampleStyle.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillmere {

namespace {

// Returns the widget with its own type, so that making, naming and storing it fit in one
// expression.
template<typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox *checkBox(const char *name, const char *caption)
{
    return named(new QCheckBox(QString::fromUtf8(caption)), name);
}

// A record colour: red in the low byte, then green and blue, high byte 0.
std::uint32_t recordColour(const QColor &colour)
{
    // Red 255, green 128, blue 0 gives 0x000080FF. Alpha is dropped, so a picked colour has a zero
    // high byte.
    const QColor rgb = colour.toRgb();
    return std::uint32_t(rgb.red()) | std::uint32_t(rgb.green()) << 8 | std::uint32_t(rgb.blue()) << 16;
}

std::optional<QColor> runColorDialog(QWidget *parent, const QString &name, const QColor &initial)
{
    // On the heap and watched: a dialog on the stack would be deleted twice
    // if its parent went while it was open.
    QPointer<QColorDialog> dialog = new QColorDialog(initial, parent);
    dialog->setObjectName(name);
    const bool confirmed = dialog->exec() == QDialog::Accepted;
    // exec() runs its own event loop, in which the parent may be deleted and take the dialog with
    // it. The QPointer is then null, and neither the colour nor the delete below may touch it.
    if (!dialog)
        return std::nullopt;
    const QColor chosen = dialog->selectedColor();
    delete dialog;
    if (!confirmed || !chosen.isValid())
        return std::nullopt;
    return chosen;
}

// A flag as the record should hold it: its old byte while the box still
// says what that byte meant (any non-zero byte is on), else 0 or 1.
template<typename Setter>
void storeFlag(std::uint8_t old, bool checked, Setter set)
{
    // With an old byte of 255 and the box ticked, both sides are true and the byte stays 255;
    // unticking it calls set(false). An old 0 with the box ticked calls set(true).
    if ((old != 0) != checked)
        set(checked);
}

} // namespace

TOptionsForm::TOptionsForm(const TConfigRecord &config, const QString &exampleFamily, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
    , m_record(config)
{
    setObjectName(QStringLiteral("TOptionsForm"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowIcon(glyphIcon(QStringLiteral("{options}")));
    m_chooseColour = [this](const QString &name, const QColor &initial) { return runColorDialog(this, name, initial); };
    // Both questions are asked inside the function, not here, so each call sees the tray as it is
    // then.
    m_trayNote = [] {
        return TrayController::whyNotToTray(QGuiApplication::platformName(), QSystemTrayIcon::isSystemTrayAvailable());
    };
    // The order matters: FormCreate writes to the shapes, the label and the boxes, which are null
    // until buildUi has made them.
    buildUi(exampleFamily);
    FormCreate(config);
}

void TOptionsForm::buildUi(const QString &exampleFamily)
{
    TabPage = named(new QTabWidget, "TabPage");
    TabPage->setAccessibleName(QStringLiteral("Option pages"));
    TabPage->addTab(buildTabsPage(), QStringLiteral("Tabs"));
    TabPage->addTab(buildAlignPage(), QStringLiteral("Align"));
    TabPage->addTab(buildColorPage(exampleFamily), QStringLiteral("Color"));
    TabPage->addTab(buildMiscPage(), QStringLiteral("Misc"));
    // The names derive from the captions, such as "Tabs page", so a renamed tab needs no second
    // change here.
    for (int i = 0; i < TabPage->count(); ++i)
        TabPage->widget(i)->setAccessibleName(TabPage->tabText(i) + QStringLiteral(" page"));

    ButtonOK = named(new QPushButton(QStringLiteral("OK")), "ButtonOK");
    ButtonCancel = named(new QPushButton(QStringLiteral("Cancel")), "ButtonCancel");
    // Enter anywhere but on another button means OK, as in any dialog.
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &TOptionsForm::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TOptionsForm::ButtonCancelClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(TabPage, 1);
    layout->addLayout(buttons);
    // The design's size, or more where the desktop's font needs it.
    setFixedSize(sizeHint().expandedTo(QSize(321, 269)));
}

QWidget *TOptionsForm::buildTabsPage()
{
    // Widgets are made without a parent on this and the other pages. Adding them to the page's
    // layout makes them children of the page, and addTab hands the page to TabPage, so Qt deletes
    // them all with the dialog.
    auto *page = named(new QWidget, "TabSheetTabs");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(named(new QLabel(QStringLiteral("Visible tabs:")), "Label4"));
    CheckBoxSel = checkBox("CheckBoxSel", "Selected list");
    CheckBoxZoom = checkBox("CheckBoxZoom", "Zoom");
    CheckBoxCharMap = checkBox("CheckBoxCharMap", "Character map");
    CheckBoxInfo = checkBox("CheckBoxInfo", "Info");
    for (QCheckBox *box : {CheckBoxSel, CheckBoxZoom, CheckBoxCharMap, CheckBoxInfo})
        layout->addWidget(box);
    layout->addStretch();
    return page;
}

QWidget *TOptionsForm::buildAlignPage()
{
    auto *page = named(new QWidget, "TabSheetAlign");
    auto *layout = new QGridLayout(page);
    Image4 = new AlignPicture(QStringLiteral("Image4"), false);
    Image4->setToolTip(QStringLiteral("Justify text to left"));
    Image4->setAccessibleName(QStringLiteral("Left alignment"));
    Image5 = new AlignPicture(QStringLiteral("Image5"), true);
    Image5->setToolTip(QStringLiteral("Justify text to center"));
    Image5->setAccessibleName(QStringLiteral("Center alignment"));
    RadioButton4 = named(new QRadioButton(QStringLiteral("Left")), "RadioButton4");
    RadioButton5 = named(new QRadioButton(QStringLiteral("Center")), "RadioButton5");
    int column = 0;
    for (auto [panelName, image, radio] : {std::tuple{"Panel7", Image4, RadioButton4}, std::tuple{"Panel8", Image5, RadioButton5}}) {
        auto *panel = named(new QFrame, panelName);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto *inner = new QVBoxLayout(panel);
        inner->setContentsMargins(2, 2, 2, 2);
        inner->addWidget(image);
        // The radio button is the context object, so the connection ends with it. Checking one
        // button unchecks the other through auto-exclusion; the picture itself holds no choice.
        connect(image, &AlignPicture::clicked, radio, [radio] { radio->setChecked(true); }); // Image4Click, Image5Click
        layout->addWidget(panel, 0, column, Qt::AlignHCenter);
        // The button goes in the page's layout, beside the panel and not in it. Auto-exclusion
        // works among buttons with the same parent, so inside their own panels both could be on at
        // once.
        layout->addWidget(radio, 1, column, Qt::AlignHCenter);
        ++column;
    }
    layout->setRowStretch(2, 1);
    return page;
}

QWidget *TOptionsForm::buildColorPage(const QString &exampleFamily)
{
    auto *page = named(new QWidget, "TabSheetColor");
    auto *layout = new QGridLayout(page);
    layout->addWidget(named(new QLabel(QStringLiteral("Text")), "Label5"), 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(named(new QLabel(QStringLiteral("Background")), "Label6"), 0, 2, Qt::AlignLeft | Qt::AlignBottom);

    ShapeTextColor = new ColorShape(QStringLiteral("ShapeTextColor"), QSize(100, 25));
    ShapeTextColor->setToolTip(QStringLiteral("Click this to specify text color"));
    ShapeTextColor->setAccessibleName(QStringLiteral("Text color"));
    ShapeBkgColor = new ColorShape(QStringLiteral("ShapeBkgColor"), QSize(100, 25));
    ShapeBkgColor->setToolTip(QStringLiteral("Click this to specify background color"));
    ShapeBkgColor->setAccessibleName(QStringLiteral("Background color"));
    for (ColorShape *shape : {ShapeTextColor, ShapeBkgColor})
        shape->setCursor(Qt::PointingHandCursor);
    // The signal comes on the press, not the release, so the colour dialog opens while the mouse
    // button may still be down.
    connect(ShapeTextColor, &ColorShape::pressed, this, &TOptionsForm::ShapeTextColorMouseDown);
    connect(ShapeBkgColor, &ColorShape::pressed, this, &TOptionsForm::ShapeBkgColorMouseDown);
    ButtonSwap = named(new QPushButton(QStringLiteral("<=>")), "ButtonSwap");
    ButtonSwap->setFixedSize(41, 25);
    ButtonSwap->setToolTip(QStringLiteral("Click to swap colors"));
    ButtonSwap->setAccessibleName(QStringLiteral("Swap colors")); // its caption is "<=>"
    connect(ButtonSwap, &QPushButton::clicked, this, &TOptionsForm::ButtonSwapClick);
    layout->addWidget(ShapeTextColor, 1, 0);
    layout->addWidget(ButtonSwap, 1, 1);
    layout->addWidget(ShapeBkgColor, 1, 2);

    // The example reuses ColorShape for its background, but its pressed signal is left
    // unconnected, so clicking it changes nothing.
    ShapeExample = new ColorShape(QStringLiteral("ShapeExample"), QSize(256, 47));
    ShapeExample->setAccessibleName(QStringLiteral("Example of the colors"));
    Label1 = named(new QLabel(QStringLiteral("Example")), "Label1");
    QFont font = Label1->font();
    // With no family given, the label keeps its default face and takes only the size and weight
    // below.
    if (!exampleFamily.isEmpty())
        font.setFamilies({exampleFamily});
    font.setPixelSize(27);
    font.setBold(true);
    Label1->setFont(font);
    // The layout makes Label1 a child of the shape, so the text is drawn over the fill and the two
    // show the chosen pair together.
    auto *onShape = new QHBoxLayout(ShapeExample);
    onShape->setContentsMargins(0, 0, 0, 0);
    onShape->addWidget(Label1, 0, Qt::AlignCenter);
    layout->addWidget(ShapeExample, 2, 0, 1, 3, Qt::AlignHCenter);
    layout->setRowStretch(3, 1);
    return page;
}

QWidget *TOptionsForm::buildMiscPage()
{
    auto *page = named(new QWidget, "TabSheetMisc");
    auto *layout = new QVBoxLayout(page);
    CheckBoxTray = checkBox("CheckBoxTray", "Move icon to system tray when minimized");
    CheckBoxMaximize = checkBox("CheckBoxMaximize", "Maximize to Full Screen at start");
    CheckBoxColumnHeaders = checkBox("CheckBoxColumnHeaders", "Show column headers (Font, Text)");
    // The setting stays one to choose (it applies again in a session where
    // it can), but the dialog says plainly when it cannot apply now.
    LabelNoTray = named(new QLabel, "LabelNoTray");
    LabelNoTray->setWordWrap(true);
    // The indent is the width of the tick box plus the gap after it, so the note lines up with the
    // caption above rather than with the box.
    LabelNoTray->setIndent(CheckBoxTray->style()->pixelMetric(QStyle::PM_IndicatorWidth)
                           + CheckBoxTray->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));
    // The label stays hidden until FormShow finds a note to put in it.
    LabelNoTray->hide();
    layout->addWidget(CheckBoxTray);
    layout->addWidget(LabelNoTray);
    for (QCheckBox *box : {CheckBoxMaximize, CheckBoxColumnHeaders})
        layout->addWidget(box);
    layout->addStretch();
    return page;
}

// The tab boxes are not set here; FormShow loads them before the dialog is seen.
void TOptionsForm::FormCreate(const TConfigRecord &config)
{
    setTextColour(config.TextColor());
    setBackColour(config.BackColor());
    PrevTextColor = config.TextColor();
    PrevBackColor = config.BackColor();
    loadSwitches(config);
}

void TOptionsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored.
    // Running FormShow then would overwrite tab boxes changed but not yet confirmed and would move
    // the window.
    if (!event->spontaneous())
        FormShow();
}

void TOptionsForm::FormShow()
{
    // Taken from the shapes and not from m_record: Cancel goes back to the colours on display when
    // this showing began.
    PrevTextColor = ShapeTextColor->value();
    PrevBackColor = ShapeBkgColor->value();
    // The tab flags change outside the dialog too (the tab strip's menu).
    CheckBoxSel->setChecked(m_record.TabSelectedVisible() != 0);
    CheckBoxZoom->setChecked(m_record.TabZoomVisible() != 0);
    CheckBoxCharMap->setChecked(m_record.TabCharMapVisible() != 0);
    CheckBoxInfo->setChecked(m_record.TabInfoVisible() != 0);
    // A tray host can come and go while the program runs (a desktop
    // extension turned on or off).
    const QString note = m_trayNote ? m_trayNote() : QString();
    // An empty note hides the label, and also clears a description left on the box by an earlier
    // showing.
    LabelNoTray->setText(note);
    LabelNoTray->setVisible(!note.isEmpty());
    CheckBoxTray->setAccessibleDescription(note);
    // Centred on the desktop the window is on.
    if (QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TOptionsForm::loadSwitches(const TConfigRecord &config)
{
    CheckBoxTray->setChecked(config.MinimizeToTray() != 0);
    CheckBoxMaximize->setChecked(config.MaximizeAtStart() != 0);
    CheckBoxColumnHeaders->setChecked(config.ColumnHeaders() != 0);
    // Any other alignment (1, right, is never offered) checks neither
    // button, so that OK keeps it.
    for (QRadioButton *radio : {RadioButton4, RadioButton5})
        radio->setAutoExclusive(false);
    // Qt refuses to uncheck the checked button of an exclusive group. Were exclusion still on,
    // going from alignment 0 to 1 would leave "Left" checked, and OK would then write 0 over the
    // 1.
    RadioButton4->setChecked(config.TextAlign() == 0);
    RadioButton5->setChecked(config.TextAlign() == 2);
    // Exclusion comes back for the person's clicks; turning it on does not check a button, so
    // "neither" survives.
    for (QRadioButton *radio : {RadioButton4, RadioButton5})
        radio->setAutoExclusive(true);
}

// Keeps the swatch and the example's text in step, so text colour changes should go through here.
// QLabel draws plain text in the palette's WindowText colour.
void TOptionsForm::setTextColour(std::uint32_t value)
{
    ShapeTextColor->setValue(value);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, SampleStyle::colour(value));
    Label1->setPalette(palette);
}

// The swatch and the example's background both take the raw value, so they cannot drift apart.
void TOptionsForm::setBackColour(std::uint32_t value)
{
    ShapeBkgColor->setValue(value);
    ShapeExample->setValue(value);
}

std::optional<std::uint32_t> TOptionsForm::chooseColour(const QString &dialogName, std::uint32_t current)
{
    // The chooser may run an event loop in which this form is deleted. After it returns, self is
    // tested before anything else, and an empty result tells the callers to leave the members
    // alone.
    const QPointer<TOptionsForm> self(this);
    const std::optional<QColor> chosen = m_chooseColour(dialogName, SampleStyle::colour(current));
    if (!self || !chosen || !chosen->isValid())
        return std::nullopt;
    // Only a confirmed choice is converted. A cancelled one returns nothing, so the caller keeps
    // the old value with its high byte, which a round trip through QColor would lose.
    return recordColour(*chosen);
}

void TOptionsForm::ShapeTextColorMouseDown()
{
    if (const auto colour = chooseColour(QStringLiteral("TextColorDialog"), ShapeTextColor->value()))
        setTextColour(*colour);
}

void TOptionsForm::ShapeBkgColorMouseDown()
{
    if (const auto colour = chooseColour(QStringLiteral("BkgColorDialog"), ShapeBkgColor->value()))
        setBackColour(*colour);
}

void TOptionsForm::ButtonSwapClick()
{
    // The text value is saved first, because setTextColour overwrites the shape it is read from.
    // Raw values are swapped, so two swaps restore both exactly.
    const std::uint32_t text = ShapeTextColor->value();
    setTextColour(ShapeBkgColor->value());
    setBackColour(text);
}

void TOptionsForm::ButtonOKClick()
{
    m_record.setTextColor(ShapeTextColor->value());
    m_record.setBackColor(ShapeBkgColor->value());
    PrevTextColor = ShapeTextColor->value();
    PrevBackColor = ShapeBkgColor->value();
    // The setters below capture this reference and run at once within storeFlag, so it outlives
    // their use.
    TConfigRecord &r = m_record;
    storeFlag(r.MinimizeToTray(), CheckBoxTray->isChecked(), [&r](bool v) { r.setMinimizeToTray(v); });
    storeFlag(r.MaximizeAtStart(), CheckBoxMaximize->isChecked(), [&r](bool v) { r.setMaximizeAtStart(v); });
    storeFlag(r.ColumnHeaders(), CheckBoxColumnHeaders->isChecked(), [&r](bool v) { r.setColumnHeaders(v); });
    // With neither button on, the alignment stays as it was.
    if (RadioButton4->isChecked())
        r.setTextAlign(0);
    if (RadioButton5->isChecked())
        r.setTextAlign(2);
    // The order of this array decides which flag each box writes: page 1 takes tabs[0],
    // CheckBoxSel, and page 4 takes tabs[3], CheckBoxInfo. A new box needs its place here and a
    // new upper bound in the loop.
    const QCheckBox *tabs[] = {CheckBoxSel, CheckBoxZoom, CheckBoxCharMap, CheckBoxInfo};
    for (int page = 1; page <= 4; ++page)
        storeFlag(r.tabVisible(page), tabs[page - 1]->isChecked(), [&r, page](bool v) { r.setTabVisible(page, v); });
    // Comes last, so that the record is complete by the time accept() ends the dialog and its
    // opener can read record().
    accept();
}

void TOptionsForm::ButtonCancelClick()
{
    setTextColour(PrevTextColor);
    setBackColour(PrevBackColor);
    // m_record still holds the values from before the edits, since the dialog's own controls write
    // to it only on OK.
    loadSwitches(m_record);
    // The tab boxes are reloaded by the next showing.
    reject();
}

void TOptionsForm::keyPressEvent(QKeyEvent *event)
{
    // Esc is Cancel; the close box (QDialog's closeEvent) only rejects.
    if (event->key() == Qt::Key_Escape) {
        // Returning here matters: QDialog's own handling of Esc calls reject() straight away,
        // which would close the dialog without putting the displays back.
        event->accept();
        ButtonCancelClick();
        return;
    }
    // Other keys need the base class, which among other things makes Enter press the default
    // button.
    QDialog::keyPressEvent(event);
}

} // namespace quillmere
