#include "ui/pages/ZoomPage.h"

#include "fontlist/FontCursor.h"
#include "settings/TConfigRecord.h"
#include "views/FaceNames.h"
#include "views/SampleStyle.h"
#include "ui/application/SampleTextStore.h"
#include "base/SampleText.h"
#include "views/ZoomDocument.h"
#include "views/ZoomPreloader.h"
#include "platform/session/IdleSteps.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>

namespace quillmere {

ZoomPage::ZoomPage(const PageContext &context)
    : Page(QStringLiteral("TabSheetScal"), context, PageCommands{.band = 3, .steps = true})
    , m_view(makeTextView(QStringLiteral("RichEditScal")))
    , m_preloader(new ZoomPreloader(this))
    , m_preloading(new IdleSteps([this] { return m_preloader->step(); }, this))
{
    m_view->setLineWrapMode(QTextEdit::NoWrap);
    // Both scroll bars stay, needed or not: the view keeps its size as fonts
    // and samples change.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setAccessibleName(QStringLiteral("Zoom"));
    m_view->setAccessibleDescription(QStringLiteral("The current font at a range of sizes."));
    setContent({m_view, makeStatusBar(QStringLiteral("StatusBarZoom"), m_panels, {75, 50},
                                      {"Source list", "Current font"})});
    showCurrentFontIn(m_panels[0], m_panels[1]);
    followCurrentFont();
    connect(&context.sampleText, &SampleTextStore::sampleChanged, this, [this] {
        if (isVisible())
            shown();
    });
}

void ZoomPage::takeFocus()
{
    m_view->setFocus();
}

ZoomSource ZoomPage::sourceFor(const std::string &family, bool hasFont) const
{
    FaceNames &names = m_context.faceNames;
    const std::uint8_t flags = m_context.config.FontStyle();
    const bool bold = flags & 1, italic = flags & 2;
    // The program's own sample gives way to one the face can draw; the
    // person's own text is drawn as typed.
    QString sample = m_context.sampleText.sample();
    if (hasFont && sample == SampleTextStore::defaultSample())
        if (QString own = names.sample(family, bold, italic); !own.isEmpty())
            sample = std::move(own);
    return ZoomSource{
        .hasFont = hasFont,
        .family = hasFont ? names.family(family) : QString(),
        .styleName = hasFont ? names.styleName(family, bold, italic) : QString(),
        .labelFamily = names.design("Arial"),
        .uiFamily = names.ui(),
        .flags = flags,
        .textColor = m_context.config.TextColor(),
        .sampleText = sample,
    };
}

void ZoomPage::shown()
{
    const FontCursor &cursor = m_context.cursor;
    const ZoomDocument zoom(sourceFor(cursor.CurrentFontName(), cursor.hasFont()));
    // Nothing is painted before control returns to the event loop, so the
    // view is never seen half built. A new document replaces the old one
    // whole and is laid out once; emptying the old one first would lay it
    // out empty, hide the scroll bars and repaint the whole view around it.
    QTextDocument *old = m_view->document();
    auto *document = new QTextDocument(m_view);
    document->setUndoRedoEnabled(false);
    document->setDefaultTextOption(old->defaultTextOption());
    // The view's own font: the format of all that is not formatted
    // explicitly (set on the document alone, so that the frame and the
    // scroll bars need no repaint for it).
    document->setDefaultFont(zoom.viewFont().resolve(m_view->font()));
    zoom.build(*document);
    // The view draws its own colours: the background they assume is the
    // record's, whatever the desktop's theme.
    setOwnColours(m_view, SampleStyle::colour(m_context.config.BackColor()), ZoomDocument::ViewColour);
    m_panels[1]->setText(cursor.hasFont() ? statusName(cursor.CurrentFontName()) : QString::fromLatin1(SelectedListEmpty));
    // The view deletes the document it made itself; the earlier ones are ours.
    const bool ours = old->parent() == m_view;
    m_view->setDocument(document);
    if (ours)
        delete old;
    // The caret's width belongs to the document's layout.
    m_view->setCursorWidth(0);
    m_view->verticalScrollBar()->setValue(0);
    m_view->horizontalScrollBar()->setValue(0);
    m_view->setFocus();
    prepareNeighbours();
}

void ZoomPage::changeEvent(QEvent *event)
{
    // The view sets its document in the desktop's font when that changes:
    // the view's own font is restored by a rebuild.
    if (event->type() == QEvent::ApplicationFontChange && isVisible())
        QMetaObject::invokeMethod(this, &ZoomPage::shown, Qt::QueuedConnection);
    Page::changeEvent(event);
}

void ZoomPage::prepareNeighbours()
{
    const FontCursor &cursor = m_context.cursor;
    std::vector<ZoomDocument> documents;
    if (cursor.hasFont()) {
        // Page Down first: stepping on is the common way through the list.
        for (const int by : {+1, -1})
            if (const std::string name = cursor.neighbourName(by); !name.empty())
                documents.emplace_back(sourceFor(name, true));
    }
    m_preloader->schedule(std::move(documents), m_view->font(), m_view->viewport()->size(),
                          m_view->devicePixelRatioF());
    m_preloading->start();
}

void ZoomPage::hideEvent(QHideEvent *event)
{
    m_preloader->stop();
    m_preloading->stop();
    Page::hideEvent(event);
}

} // namespace quillmere
