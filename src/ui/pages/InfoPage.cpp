#include "ui/pages/InfoPage.h"

#include "fontinfo/FactsReport.h"
#include "fontinfo/FontFileIndex.h"
#include "fontinfo/InfoReport.h"
#include "fontlist/FontCursor.h"
#include "platform/files/FileManager.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "platform/files/LocalPath.h"
#include "platform/files/PreadSource.h"
#include "ui/painting/Icons.h"
#include "ui/application/UserPrompts.h"
#include "unicode/UnicodeFacts.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <set>

namespace quillmere {

namespace {

// Blocks listed by name before the rest are only counted.
constexpr std::size_t kListedBlocks = 5;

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
// style; the document is made anew. It is written before the view has it:
// written into the view's own, each line would be laid out as it comes (a
// report of hundreds of lines took three times as long), and the clearing
// and the undo steps of a read-only view are work for nothing.
void writeLines(QTextEdit *view, const InfoLines &lines)
{
    QTextDocument *old = view->document();
    auto *document = new QTextDocument(view);
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(old->defaultFont());
    document->setDefaultTextOption(old->defaultTextOption());
    document->setDocumentMargin(old->documentMargin());
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    bool first = true;
    for (const InfoLine &line : lines) {
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first = false;
        cursor.insertText(QString::fromStdString(line.text), formatOf(line.style));
    }
    cursor.endEditBlock();
    // The view deletes the document it made itself; one of ours goes here.
    const bool ours = old->parent() == view;
    view->setDocument(document);
    if (ours)
        delete old;
}

} // namespace

InfoLines coverageLines(const FaceCoverage &coverage)
{
    InfoLines lines;
    lines.push_back({"Languages", InfoStyle::HeadingBlack});
    std::set<std::string> names;
    for (const std::string &code : coverage.languages)
        names.insert(languageName(code));
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    if (!coverage.known)
        text = "Not listed by fontconfig";
    lines.push_back({text.empty() ? "None" : text, InfoStyle::Plain});
    lines.push_back({});
    lines.push_back({"Unicode blocks", InfoStyle::HeadingBlack});
    const std::vector<BlockCount> blocks = blockCounts(coverage.characters);
    for (std::size_t i = 0; i < blocks.size() && i < kListedBlocks; ++i)
        lines.push_back({blocks[i].name + " - " + std::to_string(blocks[i].count), InfoStyle::Plain});
    if (blocks.size() > kListedBlocks)
        lines.push_back({"and " + std::to_string(blocks.size() - kListedBlocks) + " more", InfoStyle::Plain});
    if (blocks.empty())
        lines.push_back({"None", InfoStyle::Plain});
    lines.push_back({});
    return lines;
}

InfoPage::InfoPage(const PageContext &context,
                   std::function<std::vector<FaceInfo>(const std::string &)> facesOfFamily)
    : Page(QStringLiteral("TabSheetInfo"), context, PageCommands{.band = 2, .info = false})
    , m_view(makeTextView(QStringLiteral("RichEditInfo")))
    , m_facesOfFamily(std::move(facesOfFamily))
    , m_showFileIn([](const QString &path, std::function<void()> unreachable) {
        FileManager::showFile(path, std::move(unreachable));
    })
    , m_showFile(new QAction(glyphIcon(QStringLiteral("{folder}")), QStringLiteral("Show in File Manager"), this))
    , m_copyPath(new QAction(glyphIcon(QStringLiteral("{copy}")), QStringLiteral("Copy Path"), this))
{
    // The report draws navy and black headings: they assume a white page,
    // whatever the desktop's theme.
    setOwnColours(m_view, Qt::white, Qt::black);
    m_view->setAccessibleName(QStringLiteral("Font information"));
    m_view->setAccessibleDescription(
        QStringLiteral("The naming records of the current family's font files, then what each font is."));
    m_showFile->setObjectName(QStringLiteral("ShowFileInFileManager"));
    m_showFile->setToolTip(QStringLiteral("Show the file in the file manager"));
    m_copyPath->setObjectName(QStringLiteral("CopyFilePath"));
    m_copyPath->setToolTip(QStringLiteral("Copy the file's path"));
    for (QAction *action : {m_showFile, m_copyPath})
        action->setEnabled(false);
    connect(m_showFile, &QAction::triggered, this, [this] {
        if (const QString path = currentFilePath(); !path.isEmpty()) {
            // The answer may come after the page is gone.
            m_showFileIn(path, [page = QPointer<InfoPage>(this), path] {
                if (page)
                    page->fileManagerUnreachable(path);
            });
        }
    });
    connect(m_copyPath, &QAction::triggered, this, [this] {
        if (const QString path = currentFilePath(); !path.isEmpty())
            QGuiApplication::clipboard()->setText(LocalPath::forDisplay(path));
    });
    setContent({m_view});
    followCurrentFont();
}

void InfoPage::setFaceCoverage(std::function<FaceCoverage(const std::string &, const std::string &, int)> coverage)
{
    m_coverage = std::move(coverage);
}

void InfoPage::setFileShower(FileShower show)
{
    m_showFileIn = std::move(show);
}

void InfoPage::fileManagerUnreachable(const QString &path)
{
    // Without a file manager the path is what the person can still use.
    if (m_prompts && m_prompts->copyPathInstead(this, path))
        QGuiApplication::clipboard()->setText(LocalPath::forDisplay(path));
}

void InfoPage::takeFocus()
{
    m_view->setFocus();
}

QString InfoPage::currentFilePath() const
{
    if (m_fileAt.empty())
        return {};
    const int block = m_view->textCursor().blockNumber();
    auto after = std::upper_bound(m_fileAt.begin(), m_fileAt.end(), block,
                                  [](int b, const std::pair<int, QString> &start) { return b < start.first; });
    return after == m_fileAt.begin() ? m_fileAt.front().second : std::prev(after)->second;
}

InfoLines InfoPage::report() const
{
    QString ownPath;
    return reportLines(&ownPath);
}

InfoLines InfoPage::reportLines(QString *ownPath) const
{
    const FontCursor &cursor = m_context.cursor;
    // Bringing the installed fonts up to date may move the current font:
    // the page is then rebuilt for the new one.
    const std::string family = cursor.CurrentFontName();
    std::optional<OwnReport> own = m_ownReport && cursor.hasFont() ? m_ownReport(family) : std::nullopt;
    if (!cursor.hasFont())
        return InfoReport::selectedListEmpty();
    if (own) {
        // The report is of one file: its path as opened, with any bytes
        // that are no UTF-8, which the report's own lines could not keep.
        *ownPath = own->path;
        return std::move(own->lines);
    }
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
    InfoLines lines = InfoReport::forFamily(family, index, &PreadSource::open);
    if (m_showsFacts) {
        FactsReport::FaceExtras extras;
        if (m_coverage) {
            extras = [this, &family](const FontFileEntry &entry) {
                return coverageLines(m_coverage(family, entry.path, int(entry.faceIndex)));
            };
        }
        const InfoLines facts = FactsReport::forFamily(family, index, &PreadSource::open, extras);
        lines.insert(lines.end(), facts.begin(), facts.end());
    }
    return lines;
}

void InfoPage::shown()
{
    m_view->setUpdatesEnabled(false);
    m_fileAt.clear();
    QString ownPath;
    const InfoLines lines = reportLines(&ownPath);
    if (!ownPath.isEmpty()) {
        m_fileAt.emplace_back(0, ownPath);
    } else {
        for (std::size_t line = 0; line < lines.size(); ++line) {
            if (!lines[line].file.empty())
                m_fileAt.emplace_back(int(line), QString::fromStdString(lines[line].file));
        }
    }
    for (QAction *action : {m_showFile, m_copyPath})
        action->setEnabled(!m_fileAt.empty());
    writeLines(m_view, lines);
    m_view->setUpdatesEnabled(true);
    m_view->moveCursor(QTextCursor::Start);
    m_view->verticalScrollBar()->setValue(0);
    m_view->setFocus();
}

} // namespace quillmere
