#pragma once

#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>

class QColor;
class QLabel;
class QStatusBar;
class QTextEdit;

namespace quillmere {

class FaceNames;
class FontCursor;
class SampleTextStore;
class TConfigRecord;
struct ActionList1;

// What every tab works with: the state the main window holds and the
// window's commands.
struct PageContext
{
    TConfigRecord &config;
    FontCursor &cursor;
    const ActionList1 &actions;
    FaceNames &faceNames; // the families handed to Qt
    std::function<void(int band)> showBand; // makes exactly one tool-bar band visible
    SampleTextStore &sampleText; // the text every sample draws
};

// The commands that make sense on a tab; its show handler sets them.
struct PageCommands
{
    int band = 0;          // the visible tool-bar band
    bool sizes = false;    // IncFontSize, DecFontSize
    bool character = false; // CopyCharacter and the four arrow commands
    bool info = true;      // ShowInfo
    bool steps = false;    // PreviousFont and NextFont, by the current font's rule
};

// One tab of the main window. It owns its widgets and status panels, its
// show handler and its refresh.
class Page : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Page)

public:
    Page(const QString &objectName, const PageContext &context, const PageCommands &commands);

    // The tab's show handler: its tool-bar band and commands, then what the
    // page itself does on showing (select its row, rebuild its view).
    void showPage();
    // Redraws the page after a change of the sample's style.
    virtual void refresh() {}
    // The application became active again with this tab shown.
    virtual void takeFocus() { setFocus(); }
    // Previous and next font by the current font's rule, where the tab
    // allows stepping; off elsewhere.
    void updateStepCommands() const;
    [[nodiscard]] const PageCommands &commands() const { return m_commands; }

protected:
    virtual void shown() {}
    // Lays the page out: the views take the room, status bars their height.
    void setContent(std::initializer_list<QWidget *> children);
    // A status bar of plain-text panels named "<name>Panel<i>", each at
    // least its width and wider where the desktop's font needs it (the
    // widths were made for a smaller font); the last one takes the rest.
    // A screen reader reads a panel's text as its name, and what the panel
    // shows ("Current font") as its description: a name of its own would
    // hide the text.
    template<std::size_t N>
    static QStatusBar *makeStatusBar(const QString &name, std::array<QLabel *, N> &panels,
                                     const std::array<int, N> &widths,
                                     const std::array<const char *, N> &descriptions, int centred = 0)
    {
        QStatusBar *bar = newStatusBar(name);
        for (std::size_t i = 0; i < N; ++i) {
            panels[i] = addPanel(bar, name, int(i), widths[i], int(i) < centred, i + 1 == N);
            panels[i]->setAccessibleDescription(QString::fromUtf8(descriptions[i]));
        }
        return bar;
    }

    // A read-only text view that never shows a caret.
    [[nodiscard]] static QTextEdit *makeTextView(const QString &name);
    // A text view that draws its own colours gets the page colour they
    // assume, whatever the desktop's theme (a dark one included).
    static void setOwnColours(QTextEdit *view, const QColor &page, const QColor &text);
    // Keeps two status panels on the current font: its source list
    // (" List: All" or " List: Selected") and its name.
    void showCurrentFontIn(QLabel *sourcePanel, QLabel *namePanel);
    // Keeps a detail tab on the current font: while it is the shown tab, a
    // change of the installed fonts, or the current font moving other than
    // by a step (the step commands refresh the tab), rebuilds it.
    void followCurrentFont();

    PageContext m_context;

private:
    static QStatusBar *newStatusBar(const QString &name);
    static QLabel *addPanel(QStatusBar *bar, const QString &name, int index, int width, bool centred, bool last);
    // Runs shown() until what it showed is the current font: a rebuild may
    // itself move it (the Info report brings the installed fonts up to date).
    void rebuild();
    [[nodiscard]] bool showsCurrentFont() const;

    PageCommands m_commands;
    std::string m_shownFont; // the current font as the last rebuild found it
    bool m_shownHasFont = false;
    bool m_rebuilding = false;
    bool m_rebuildAgain = false;
};

// " " followed by the name: how the status panels show a family.
[[nodiscard]] QString statusName(const std::string &family);

} // namespace quillmere
