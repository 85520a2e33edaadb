#include "ui/InfoPage.h"

#include "fontinfo/FontFileIndex.h"
#include "fontinfo/InfoReport.h"
#include "fontlist/FontCursor.h"
#include "platform/FontconfigSource.h"
#include "platform/PreadSource.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

namespace quillmere {

namespace {

QTextCharFormat formatOf(InfoStyle style)
{
    QTextCharFormat format;
    if (style == InfoStyle::Plain)
        return format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(style == InfoStyle::HeadingNavy ? QColor(0, 0, 128) : QColor(Qt::black));
    return format;
}

// Each line as plain text (a family may be named "<img src=...>") in its
// style; the document is rebuilt whole.
void writeLines(QTextEdit *view, const InfoLines &lines)
{
    QTextCursor cursor(view->document());
    cursor.beginEditBlock();
    bool first = true;
    for (const InfoLine &line : lines) {
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first = false;
        cursor.insertText(QString::fromStdString(line.text), formatOf(line.style));
    }
    cursor.endEditBlock();
}

} // namespace

InfoPage::InfoPage(const PageContext &context,
                   std::function<std::vector<FaceInfo>(const std::string &)> facesOfFamily)
    : Page(QStringLiteral("TabSheetInfo"), context, PageCommands{.band = 2, .info = false})
    , m_view(makeTextView(QStringLiteral("RichEditInfo")))
    , m_facesOfFamily(std::move(facesOfFamily))
{
    // The report draws navy and black headings: they assume a white page,
    // whatever the desktop's theme.
    setOwnColours(m_view, Qt::white, Qt::black);
    m_view->setAccessibleName(QStringLiteral("Font information"));
    m_view->setAccessibleDescription(QStringLiteral("The naming records of the current family's font files."));
    setContent({m_view});
    followCurrentFont();
}

void InfoPage::takeFocus()
{
    m_view->setFocus();
}

void InfoPage::shown()
{
    m_view->setUpdatesEnabled(false);
    m_view->clear();
    InfoLines lines;
    const FontCursor &cursor = m_context.cursor;
    // Bringing the installed fonts up to date may move the current font:
    // the page is then rebuilt for the new one.
    const std::string family = cursor.CurrentFontName();
    if (!cursor.hasFont()) {
        lines = InfoReport::selectedListEmpty();
    } else {
        // Only the files fontconfig lists under the family's name are read,
        // anew each time, so a font copied in since the last showing is
        // found. They come whole, and the report's own rule (name ID 1 or
        // the listed name) picks its entries among them: the same as over
        // every installed file, since fontconfig's names of a face include
        // its name ID 1 and it compares names without case and spaces.
        std::vector<FontFileRef> files;
        for (FaceInfo &face : m_facesOfFamily(family))
            files.push_back(FontFileRef{std::move(face.path), face.faceIndex, std::nullopt, std::move(face.englishFamily)});
        const FontFileIndex index = ScanFontFolder(files, &PreadSource::open);
        lines = InfoReport::forFamily(family, index, &PreadSource::open);
    }
    writeLines(m_view, lines);
    m_view->setUpdatesEnabled(true);
    m_view->moveCursor(QTextCursor::Start);
    m_view->verticalScrollBar()->setValue(0);
    m_view->setFocus();
}

} // namespace quillmere
