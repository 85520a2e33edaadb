/*
 * The frame that the tabs share: switching to a tab sets the window's commands, then runs that
 * tab's own shown() in a guarded loop, and helpers build its layout, views and status panels.
 * showPage() is the way in when a tab is shown; followCurrentFont() adds a second way into the
 * same loop, through the cursor's change signal. Both depend on the font recorded just before
 * shown() runs, which tells whether the tab still matches the cursor.
 */
#include "ui/pages/Page.h"

#include "fontlist/FontCursor.h"
#include "ui/mainwindow/ActionList.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quillmere {

QString statusName(const std::string &family)
{
    return QLatin1Char(' ') + QString::fromStdString(family);
}

Page::Page(const QString &objectName, const PageContext &context, const PageCommands &commands)
    : m_context(context)
    , m_commands(commands)
{
    setObjectName(objectName);
}

void Page::showPage()
{
    const ActionList1 &a = m_context.actions;
    m_context.showBand(m_commands.band);
    a.IncFontSize->setEnabled(m_commands.sizes);
    a.DecFontSize->setEnabled(m_commands.sizes);
    for (QAction *action : {a.CopyCharacter, a.LeftChar, a.RightChar, a.UpChar, a.DownChar})
        action->setEnabled(m_commands.character);
    a.ShowInfo->setEnabled(m_commands.info);
    updateStepCommands();
    // Last, so that shown() can override a command set above: the repertoire tab has character
    // off, yet enables CopyCharacter itself once a cell is selected.
    rebuild();
}

void Page::rebuild()
{
    const FontCursor &cursor = m_context.cursor;
    // A few passes at most: fonts still being copied in could otherwise
    // move the font on every pass; the next change rebuilds the tab again.
    constexpr int MaxPasses = 3;
    // While this is set, a change signal raised inside shown() only asks for another pass;
    // otherwise it would enter rebuild() again from within itself.
    m_rebuilding = true;
    int passes = 0;
    do {
        m_rebuildAgain = false;
        // Recorded before shown(), so a move during it is noticed: if A is recorded and shown()
        // moves the cursor to B, the handler sets m_rebuildAgain and the next pass records B.
        // shown() runs three times at most.
        m_shownFont = cursor.CurrentFontName();
        m_shownHasFont = cursor.hasFont();
        shown();
    } while (m_rebuildAgain && ++passes < MaxPasses);
    m_rebuilding = false;
}

bool Page::showsCurrentFont() const
{
    const FontCursor &cursor = m_context.cursor;
    // Without a font on both sides the names don't matter, so an empty list counts as already
    // shown.
    return m_shownHasFont == cursor.hasFont() && (!m_shownHasFont || m_shownFont == cursor.CurrentFontName());
}

void Page::followCurrentFont()
{
    connect(&m_context.cursor, &FontCursor::changed, this, [this](FontCursor::Change change) {
        // The tab shown, even while the window waits in the notification area.
        if (!isVisibleTo(window()) || change == FontCursor::Change::Step)
            return;
        if (m_rebuilding) {
            // Once set, the request lasts for the pass: moving from A to B and back to A still
            // costs another one.
            m_rebuildAgain = m_rebuildAgain || !showsCurrentFont();
            return;
        }
        // Another font, or the same name in faces that may have changed.
        if (change == FontCursor::Change::Catalogue || !showsCurrentFont())
            rebuild();
    });
}

void Page::updateStepCommands() const
{
    const FontCursor &cursor = m_context.cursor;
    m_context.actions.PreviousFont->setEnabled(m_commands.steps && cursor.canStepBack());
    m_context.actions.NextFont->setEnabled(m_commands.steps && cursor.canStepForward());
}

void Page::setContent(std::initializer_list<QWidget *> children)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout makes the page the parent of each child, which were created without one.
    for (QWidget *child : children)
        layout->addWidget(child, qobject_cast<QStatusBar *>(child) ? 0 : 1);
}

QTextEdit *Page::makeTextView(const QString &name)
{
    auto *edit = new QTextEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setAcceptRichText(false);
    edit->setCursorWidth(0); // a read-only view shows no caret
    edit->setContextMenuPolicy(Qt::PreventContextMenu);
    return edit;
}

void Page::setOwnColours(QTextEdit *view, const QColor &page, const QColor &text)
{
    QPalette palette = view->palette();
    // All three groups, or the colours would change when the window loses the focus or the view is
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, page);
        palette.setColor(group, QPalette::Text, text);
    }
    view->setPalette(palette); // nothing happens when it is the same
}

void Page::showCurrentFontIn(QLabel *sourcePanel, QLabel *namePanel)
{
    // Steps are followed too, unlike in followCurrentFont(); the panels stay blank until the first
    // change signal.
    connect(&m_context.cursor, &FontCursor::changed, this, [this, sourcePanel, namePanel] {
        const FontCursor &cursor = m_context.cursor;
        sourcePanel->setText(cursor.CurrentFromAll()      ? QStringLiteral(" List: All")
                             : cursor.CurrentFromOpened() ? QStringLiteral(" List: Files")
                                                          : QStringLiteral(" List: Selected"));
        namePanel->setText(statusName(cursor.CurrentFontName()));
    });
}

QStatusBar *Page::newStatusBar(const QString &name)
{
    auto *bar = new QStatusBar;
    bar->setObjectName(name);
    bar->setSizeGripEnabled(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    return bar;
}

QLabel *Page::addPanel(QStatusBar *bar, const QString &name, int index, int width, bool centred, bool last)
{
    auto *panel = new QLabel(bar);
    panel->setObjectName(name + QStringLiteral("Panel%1").arg(index));
    panel->setTextFormat(Qt::PlainText); // font names are outside text
    panel->setMinimumWidth(width);
    panel->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    bar->addWidget(panel, last ? 1 : 0);
    return panel;
}

} // namespace quillmere
