/*
 * Builds the main window's actions from one table, so that names, captions, hints, icons and keys
 * stand side by side. create() walks the rows, makes a QAction for each, registers it with the
 * window and stores it in the matching member of ActionList1. What few actions need, being
 * checkable or hidden, is set after the loop through those members. Code that uses the members has
 * to run after create().
 */
#include "ui/mainwindow/ActionList.h"

#include "ui/painting/Icons.h"

#include <QAction>
#include <QWidget>

namespace quillmere {

namespace {

// One row of the table in create(). The texts are plain literals, turned into QString when the
// action is made.
struct ActionEntry
{
    // A pointer to member, so the loop can fill a different field of ActionList1 for each row. A
    // new action needs both the field and a row here; without the row, create() leaves the field
    // untouched.
    QAction *ActionList1::*member;
    const char *name;
    const char *category;
    const char *caption;
    const char *hint;
    const char *icon; // a glyph drawn as the tool-button picture, or null
    // The first key is the main one, shown in menus and tips; later ones work as well. Some rows
    // list two because the same press can be reported under either name, such as Period or Greater
    // with Shift held, or Return and the keypad's Enter. An empty list means no shortcut.
    std::initializer_list<QKeySequence> keys;
};

} // namespace

// Meant to run once per window. A second call would add a second set of actions with the same
// keys, and Qt treats a key shared by two active actions as ambiguous and triggers neither.
void ActionList1::create(QWidget *window)
{
    using K = QKeySequence;
    // The keypad plus and minus (with or without Ctrl) are caught by the
    // window's key filter: Qt never matches a sequence with the keypad
    // modifier.
    const ActionEntry entries[] = {
        {&ActionList1::Help, "Help", "", "Help", "Help", "?", {K(Qt::Key_F1)}},
        {&ActionList1::Bold, "Bold", "Style", "Bold", "Bold", "B", {K(Qt::CTRL | Qt::Key_B)}},
        {&ActionList1::Italic, "Italic", "Style", "Italic", "Italic", "I", {K(Qt::CTRL | Qt::Key_I)}},
        {&ActionList1::UnderLine, "UnderLine", "Style", "UnderLine", "Underline", "U", {K(Qt::CTRL | Qt::Key_U)}},
        {&ActionList1::StrikeOut, "StrikeOut", "Style", "StrikeOut", "Strike out", "S", {K(Qt::CTRL | Qt::Key_S)}},
        {&ActionList1::ClearStyle, "ClearStyle", "Style", "ClearStyle", "", nullptr, {K(Qt::CTRL | Qt::Key_Q)}},
        {&ActionList1::OptionsDialog, "OptionsDialog", "", "OptionsDialog", "Options", "{options}",
         {K(Qt::ALT | Qt::Key_O), K(Qt::SHIFT | Qt::CTRL | Qt::Key_F11)}},
        {&ActionList1::About, "About", "", "About", "", nullptr, {}},
        {&ActionList1::TextRefresh, "TextRefresh", "", "TextRefresh", "", nullptr, {}},
        {&ActionList1::SearchDialog, "SearchDialog", "", "SearchDialog", "", nullptr, {K(Qt::CTRL | Qt::Key_F)}},
        {&ActionList1::FilterCharacters, "FilterCharacters", "", "Filter by characters", "Fonts with this character",
         "U+", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}},
        {&ActionList1::SampleTextEdit, "SampleTextEdit", "", "Sample text", "Your own sample text", nullptr,
         {K(Qt::CTRL | Qt::Key_T)}},
        {&ActionList1::CopyCharacter, "CopyCharacter", "", "CopyCharacter", "Copy character", "{copy}",
         {K(Qt::CTRL | Qt::Key_Insert), K(Qt::CTRL | Qt::Key_C)}},
        {&ActionList1::NextFont, "NextFont", "", "NextZoom", "Next font", "{next}", {K(Qt::Key_PageDown)}},
        {&ActionList1::PreviousFont, "PreviousFont", "", "PreviousZoom", "Previous font", "{previous}",
         {K(Qt::Key_PageUp)}},
        {&ActionList1::IncFontSize, "IncFontSize", "Size", "IncFontSize", "Increase size of fonts", "A+",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Period), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Greater)}},
        {&ActionList1::DecFontSize, "DecFontSize", "Size", "DecFontSize", "Decrease size of fonts", "A-",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Less)}},
        {&ActionList1::ShowSelected, "ShowSelected", "Tabs", "ShowSelected", "", nullptr, {K(Qt::CTRL | Qt::Key_E)}},
        {&ActionList1::ShowZoom, "ShowZoom", "Tabs", "Zoom", "", nullptr, {K(Qt::CTRL | Qt::Key_Z)}},
        {&ActionList1::ShowCharMap, "ShowCharMap", "Tabs", "Character Map", "", nullptr, {K(Qt::CTRL | Qt::Key_M)}},
        {&ActionList1::ShowInfo, "ShowInfo", "Tabs", "Info", "", nullptr,
         {K(Qt::ALT | Qt::Key_Return), K(Qt::ALT | Qt::Key_Enter)}},
        {&ActionList1::ShowRepertoire, "ShowRepertoire", "Tabs", "All characters", "Every character of the font",
         "\u03A9", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_M)}},
        {&ActionList1::LeftChar, "LeftChar", "CharMap", "LeftChar", "", nullptr, {K(Qt::Key_Left)}},
        {&ActionList1::RightChar, "RightChar", "CharMap", "RightChar", "", nullptr, {K(Qt::Key_Right)}},
        {&ActionList1::UpChar, "UpChar", "CharMap", "UpChar", "", nullptr, {K(Qt::Key_Up)}},
        {&ActionList1::DownChar, "DownChar", "CharMap", "DownChar", "", nullptr, {K(Qt::Key_Down)}},
        {&ActionList1::ExportSelected, "ExportSelected", "Selected", "Export Selected List\u2026",
         "Save the Selected list as a text file", nullptr, {K(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}},
        {&ActionList1::ImportSelected, "ImportSelected", "Selected", "Import into Selected List\u2026",
         "Add the family names of a text file to the Selected list", nullptr, {K(Qt::CTRL | Qt::SHIFT | Qt::Key_I)}},
        {&ActionList1::Proof, "Proof", "", "Print Proof\u2026",
         "Print a proof or save it as PDF", nullptr, {K(Qt::CTRL | Qt::Key_P)}},
        {&ActionList1::Promo1, "Promo1", "", "Quillmere Sketch", "Quillmere Sketch", "{star}", {}},
        {&ActionList1::Promo2, "Promo2", "", "Quillmere Press", "Quillmere Press", "{star}", {}},
    };
    for (const ActionEntry &entry : entries) {
        auto *action = new QAction(QString::fromUtf8(entry.caption), window);
        action->setObjectName(QString::fromLatin1(entry.name));
        // An empty hint leaves the status tip empty, while for the tool tip QAction falls back to
        // the caption.
        const QString hint = QString::fromUtf8(entry.hint);
        action->setStatusTip(hint);
        action->setProperty("category", QString::fromLatin1(entry.category));
        // Has to come before the tool tip is built, which reads shortcut(), the first key of the
        // list. CopyCharacter thus gets "Copy character (Ctrl+Ins)" on Windows or Linux, though
        // Ctrl+C works too; Promo1 has no key and gets its bare hint.
        action->setShortcuts(QList<QKeySequence>(entry.keys));
        // A tool button's tip names the key too, the one its menu items show.
        if (!hint.isEmpty() && !action->shortcut().isEmpty())
            action->setToolTip(hint + QStringLiteral(" (") + action->shortcut().toString(QKeySequence::NativeText)
                               + QLatin1Char(')'));
        else
            action->setToolTip(hint);
        // The keys work wherever the focus is inside the window, but not while another window of
        // the program is active.
        action->setShortcutContext(Qt::WindowShortcut);
        if (entry.icon)
            action->setIcon(glyphIcon(QString::fromUtf8(entry.icon)));
        // Being the parent isn't enough: Qt matches an action's shortcuts only once the action has
        // been added to a widget.
        window->addAction(action);
        this->*entry.member = action;
    }
    // These need the members the loop has filled, so they can't move above it. Checkable actions
    // toggle at each trigger and carry the on or off state of their style.
    for (QAction *style : {Bold, Italic, UnderLine, StrikeOut})
        style->setCheckable(true);
    // Both start hidden: a menu or tool bar that holds them leaves them out until setVisible(true)
    // is called.
    Promo1->setVisible(false);
    Promo2->setVisible(false);
}

} // namespace quillmere
