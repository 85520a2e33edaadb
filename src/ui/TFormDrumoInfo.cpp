// The Info tab: the report on the current family's font files.
#include "ui/TFormDrumo.h"

#include "fontinfo/FontFileIndex.h"
#include "fontinfo/InfoReport.h"
#include "platform/PreadSource.h"

#include <QAction>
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

void TFormDrumo::TabSheetInfoShow()
{
    showBand(2);
    setDetailCommands(false);
    for (QAction *action : {m_actions.ShowInfo, m_actions.PreviousFont, m_actions.NextFont, m_actions.IncFontSize,
                            m_actions.DecFontSize})
        action->setEnabled(false);

    RichEditInfo->setUpdatesEnabled(false);
    RichEditInfo->clear();
    InfoLines lines;
    if (!CurrentFromAll && m_selectedFonts.count() == 0) {
        lines = InfoReport::selectedListEmpty();
    } else {
        // The files are scanned anew each time: fontconfig (and with it the
        // catalogue) is brought up to date first, so a font copied in since
        // the last scan is found.
        refreshInstalledFamilies();
        std::vector<FontFileRef> files;
        for (FaceInfo &face : m_fontconfig->faces())
            files.push_back(FontFileRef{std::move(face.path), face.faceIndex, std::nullopt, std::move(face.englishFamily)});
        const FontFileIndex index = ScanFontFolder(files, &PreadSource::open);
        lines = InfoReport::forFamily(CurrentFontName, index, &PreadSource::open);
    }
    writeLines(RichEditInfo, lines);
    RichEditInfo->setUpdatesEnabled(true);
    RichEditInfo->moveCursor(QTextCursor::Start);
    RichEditInfo->verticalScrollBar()->setValue(0);
    RichEditInfo->setFocus();
}

} // namespace quillmere
