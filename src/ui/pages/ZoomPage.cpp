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
#include "fontfiles/OpenedFontFile.h"
#include "shaping/ShapingFace.h"
#include "ui/painting/Icons.h"
#include "ui/painting/ShapedZoomView.h"
#include "ui/pages/FeaturesPanel.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>

namespace quillmere {

ZoomPage::ZoomPage(const PageContext &context)
    : Page(QStringLiteral("TabSheetScal"), context, PageCommands{.band = 3, .steps = true})
    , m_view(makeTextView(QStringLiteral("RichEditScal")))
    , m_shaped(new ShapedZoomView)
    , m_panel(new FeaturesPanel)
    , m_featuresAction(new QAction(glyphIcon(QStringLiteral("fi")), QStringLiteral("Features and axes"), this))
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
    // The view, the program's own drawing in its place, and the panel, side
    // by side; the two last hidden until asked.
    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    rowLayout->addWidget(m_view, 1);
    rowLayout->addWidget(m_shaped, 1);
    rowLayout->addWidget(m_panel, 0);
    m_shaped->hide();
    m_panel->hide();
    setContent({row, makeStatusBar(QStringLiteral("StatusBarZoom"), m_panels, {75, 50},
                                   {"Source list", "Current font"})});
    m_featuresAction->setObjectName(QStringLiteral("ShowFeatures"));
    m_featuresAction->setCheckable(true);
    m_featuresAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    m_featuresAction->setStatusTip(QStringLiteral("Features and axes"));
    m_featuresAction->setToolTip(QStringLiteral("Features and axes (")
                                 + m_featuresAction->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
    connect(m_featuresAction, &QAction::toggled, this, [this](bool on) {
        m_panel->setVisible(on);
        if (on)
            loadFace(m_shown);
        drawWithSettings();
    });
    connect(m_panel, &FeaturesPanel::settingsChanged, this, [this] {
        m_settings.set(m_faceKey, m_panel->settings());
        drawWithSettings();
    });
    showCurrentFontIn(m_panels[0], m_panels[1]);
    followCurrentFont();
    connect(&context.sampleText, &SampleTextStore::sampleChanged, this, [this] {
        if (isVisible())
            shown();
    });
}

ZoomPage::~ZoomPage() = default;

void ZoomPage::takeFocus()
{
    if (m_shaped->isVisible())
        m_shaped->setFocus();
    else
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
    m_shown = sourceFor(cursor.CurrentFontName(), cursor.hasFont());
    const ZoomDocument zoom(m_shown);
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
    if (m_featuresAction->isChecked())
        loadFace(m_shown);
    drawWithSettings();
    takeFocus();
    prepareNeighbours();
}

void ZoomPage::loadFace(const ZoomSource &source)
{
    const FontCursor &cursor = m_context.cursor;
    if (!cursor.hasFont() || !m_faceFiles) {
        m_face.reset();
        m_faceKey.clear();
        m_panel->showFace(nullptr, {}, QStringLiteral("No font"), {}, QStringLiteral("No font is shown."));
        return;
    }
    const std::string family = cursor.CurrentFontName();
    const FaceFile file = m_faceFiles(family, source.flags & 1, source.flags & 2);
    const QString caption = statusName(family).trimmed();
    if (!file.problem.isEmpty() || file.key.empty()) {
        m_face.reset();
        m_faceKey.clear();
        m_panel->showFace(nullptr, {}, caption, {},
                          QStringLiteral("The face's file cannot be read: ") + file.problem);
        return;
    }
    if (file.key == m_faceKey && m_face)
        return;
    m_faceKey = file.key;
    m_face = ShapingFace::open(file.holder(), bytesOf(file.bytes), file.index);
    const std::u16string_view text(reinterpret_cast<const char16_t *>(source.sampleText.utf16()),
                                   std::size_t(source.sampleText.size()));
    QString notice;
    if (!m_face)
        notice = QStringLiteral("HarfBuzz cannot read this face, so its features and axes cannot be shown.");
    else if (!m_face->canPreview())
        notice = m_face->hasColourGlyphs()
                     ? QStringLiteral("This face draws colour or bitmap glyphs: its features and axes cannot be "
                                      "previewed here. The ladder shows it as the text view draws it.")
                     : QStringLiteral("This face has no outlines (bitmaps only): its features and axes cannot be "
                                      "previewed here.");
    m_panel->showFace(m_face.get(), m_settings.of(m_faceKey), caption, m_face ? m_face->scriptOf(text) : std::string(),
                      notice);
}

void ZoomPage::drawWithSettings()
{
    const FaceSettings &settings = m_settings.of(m_faceKey);
    const bool own = m_featuresAction->isChecked() && m_face && m_face->canPreview() && m_shown.hasFont
                     && !settings.isDefault();
    if (own) {
        ShapedLadderStyle style;
        style.labelFont = SampleStyle{.pointSize = 8}.font(m_shown.labelFamily);
        style.textColour = SampleStyle::colour(m_shown.textColor);
        style.labelColour = style.textColour;
        style.flags = m_shown.flags;
        style.sampleFont = SampleStyle{.pointSize = 8, .flags = m_shown.flags}.font(m_shown.family, m_shown.styleName);
        style.useSampleFont = true;
        const QString description = QStringLiteral("The current font at a range of sizes, with its chosen features "
                                                   "and axes: ") + m_shown.sampleText;
        m_shaped->setLadder(std::make_unique<ShapedLadder>(*m_face, settings, m_shown.sampleText), style,
                            SampleStyle::colour(m_context.config.BackColor()), description, !m_shaped->isVisible());
    }
    const bool focused = m_view->hasFocus() || m_shaped->hasFocus();
    m_shaped->setVisible(own);
    m_view->setVisible(!own);
    if (focused)
        takeFocus();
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
