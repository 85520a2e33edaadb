/*
 * Draws the sample text of the cursor's current font into a read-out that is rebuilt from nothing
 * each time. The shown method gathers font, style flags, colours and text into a ZoomSource, makes
 * a ZoomDocument from it, and lets that fill the view's document. The constructor must have set up
 * the view and status panels first.
 */
#include "ui/ZoomPage.h"

#include "fontlist/FontCursor.h"
#include "settings/TConfigRecord.h"
#include "views/FaceNames.h"
#include "views/SampleStyle.h"
#include "views/SampleText.h"
#include "views/ZoomDocument.h"

#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextEdit>

namespace quillmere {

ZoomPage::ZoomPage(const PageContext &context)
    : Page(QStringLiteral("TabSheetScal"), context, PageCommands{.band = 3, .steps = true})
    , m_view(makeTextView(QStringLiteral("RichEditScal")))
{
    // Long lines run on and are reached by scrolling sideways instead of being folded.
    m_view->setLineWrapMode(QTextEdit::NoWrap);
    // Rebuilt whole each time: nothing to undo.
    m_view->document()->setUndoRedoEnabled(false);
    setContent({m_view, makeStatusBar(QStringLiteral("StatusBarZoom"), m_panels, {75, 50})});
    showCurrentFontIn(m_panels[0], m_panels[1]);
}

void ZoomPage::takeFocus()
{
    m_view->setFocus();
}

void ZoomPage::shown()
{
    const FontCursor &cursor = m_context.cursor;
    const TConfigRecord &config = m_context.config;
    FaceNames &names = m_context.faceNames;
    // Without a current font the family is empty, but the other fields are still filled and the
    // document is built all the same.
    const ZoomSource source{
        .hasFont = cursor.hasFont(),
        .family = cursor.hasFont() ? names.family(cursor.CurrentFontName()) : QString(),
        .labelFamily = names.design("Arial"),
        .uiFamily = names.ui(),
        .flags = config.FontStyle(),
        .textColor = config.TextColor(),
        .sampleText = QString::fromUtf8(SampleText.data(), qsizetype(SampleText.size())),
    };
    const ZoomDocument document(source);

    // Painting stays off until the rebuild is finished, so the emptied or half-styled view is not
    // seen.
    m_view->setUpdatesEnabled(false);
    // Emptied first, so that the new default font lays out nothing.
    m_view->clear();
    // The view draws its own colours: the background they assume is the
    // record's, whatever the desktop's theme.
    QPalette palette = m_view->palette();
    // All three groups are set, so the colours stay the same when the window loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, SampleStyle::colour(config.BackColor()));
        palette.setColor(group, QPalette::Text, ZoomDocument::ViewColour);
    }
    m_view->setPalette(palette);
    m_view->setFont(document.viewFont());
    m_panels[1]->setText(source.hasFont ? statusName(cursor.CurrentFontName()) : QString::fromLatin1(SelectedListEmpty));
    document.build(*m_view->document());
    m_view->verticalScrollBar()->setValue(0);
    m_view->horizontalScrollBar()->setValue(0);
    m_view->setUpdatesEnabled(true);
    m_view->setFocus();
}

} // namespace quillmere
