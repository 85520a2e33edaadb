#include "ui/pages/RepertoirePage.h"
#include "ui/application/TextInput.h"

#include "base/CharacterQuery.h"
#include "fontlist/FontCursor.h"
#include "settings/TConfigRecord.h"
#include "ui/mainwindow/ActionList.h"
#include "ui/painting/AlternatesStrip.h"
#include "ui/painting/RepertoireView.h"
#include "fontfiles/OpenedFontFile.h"
#include "shaping/ShapingFace.h"
#include "platform/session/IdleSteps.h"
#include "views/ShapedLadder.h"
#include "unicode/CharacterLookup.h"
#include "views/FaceNames.h"
#include "views/RtfClip.h"
#include "views/SampleStyle.h"
#include "base/SampleText.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

namespace quillmere {

namespace {

QString blockLabel(const BlockCoverage &block)
{
    return QStringLiteral("%1 %2 of %3")
        .arg(QString::fromStdString(block.block.name))
        .arg(block.covered)
        .arg(block.block.size());
}

// The longest texts the two fields take: a code, a character, or a few words.
constexpr int MostTyped = 200;
// Qt's font cache sheds unused engines on a timer of its own (every ten
// seconds or so, over a few rounds): the freed heap is handed back that
// many times after the tab is left.
constexpr int ReleaseRounds = 4;

} // namespace

RepertoirePage::RepertoirePage(const PageContext &context, FaceCharacters faceCharacters)
    : Page(QStringLiteral("TabSheetRepertoire"), context,
           PageCommands{.band = 4, .sizes = true, .character = false, .steps = true})
    , m_faceCharacters(std::move(faceCharacters))
    , m_goTo(new QLineEdit)
    , m_find(new QLineEdit)
    , m_message(new QLabel)
    , m_blockList(new QListWidget)
    , m_splitter(new QSplitter)
    , m_view(new RepertoireView)
    , m_details(new QLabel)
    , m_alternates(new AlternatesStrip)
    , m_release(new QTimer(this))
    , m_shapingSteps(new IdleSteps(
          [this] {
              if (isVisible())
                  readShaping();
              return false;
          },
          this))
{
    m_release->setInterval(ReleaseEveryMs);
    connect(m_release, &QTimer::timeout, this, [this] {
        if (isVisible() || !m_releaseGlyphs || --m_releasesLeft < 0) {
            m_release->stop();
            return;
        }
        m_releaseGlyphs();
    });
    m_goTo->setObjectName(QStringLiteral("EditGoTo"));
    m_goTo->setPlaceholderText(QStringLiteral("U+20AC, 20AC or €"));
    m_goTo->setMaxLength(MostTyped);
    m_goTo->setAccessibleName(QStringLiteral("Go to a character"));
    m_goTo->setAccessibleDescription(QStringLiteral("Type a code (U+20AC or 20AC) or paste a character"));
    m_find->setObjectName(QStringLiteral("EditFindName"));
    m_find->setPlaceholderText(QStringLiteral("arrow, check mark"));
    m_find->setMaxLength(MostTyped);
    m_find->setClearButtonEnabled(true);
    m_find->setAccessibleName(QStringLiteral("Find characters by name"));
    m_find->setAccessibleDescription(QStringLiteral("Shows only the characters of this font whose names have every word"));
    m_message->setObjectName(QStringLiteral("LabelRepertoireMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->hide();
    auto *goToLabel = new QLabel(QStringLiteral("&Go to:"));
    goToLabel->setBuddy(m_goTo);
    auto *findLabel = new QLabel(QStringLiteral("&Find by name:"));
    findLabel->setBuddy(m_find);
    auto *fields = new QWidget;
    fields->setObjectName(QStringLiteral("PanelRepertoireFields"));
    auto *row = new QHBoxLayout(fields);
    row->setContentsMargins(4, 2, 4, 2);
    // The fields keep their widths whatever the message says: the go-to
    // field is as wide as what it takes, and the message has a place of its
    // own beside the name field, kept while it is empty.
    m_goTo->setSizePolicy(QSizePolicy::Fixed, m_goTo->sizePolicy().verticalPolicy());
    m_goTo->setMinimumWidth(m_goTo->fontMetrics().horizontalAdvance(m_goTo->placeholderText() + QStringLiteral("MM")));
    QSizePolicy messagePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    messagePolicy.setHorizontalStretch(1);
    messagePolicy.setRetainSizeWhenHidden(true);
    m_message->setSizePolicy(messagePolicy);
    // A long message takes two lines of the row, whose height stays: the
    // cells below never move.
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QSizePolicy findPolicy = m_find->sizePolicy();
    findPolicy.setHorizontalPolicy(QSizePolicy::Ignored);
    findPolicy.setHorizontalStretch(1);
    m_find->setSizePolicy(findPolicy);
    m_find->setMinimumWidth(m_find->fontMetrics().horizontalAdvance(m_find->placeholderText() + QStringLiteral("MMM")));
    row->addWidget(goToLabel);
    row->addWidget(m_goTo);
    row->addWidget(findLabel);
    row->addWidget(m_find);
    row->addWidget(m_message);

    m_blockList->setObjectName(QStringLiteral("ListBlocks"));
    m_blockList->setAccessibleName(QStringLiteral("Blocks of the font"));
    // The list is made wide enough for its names (fitBlockList); narrowed by
    // hand, a name gives way in its middle and the count stays.
    m_blockList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_blockList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_blockList->setTextElideMode(Qt::ElideMiddle);
    m_splitter->setObjectName(QStringLiteral("SplitterRepertoire"));
    m_splitter->addWidget(m_blockList);
    m_splitter->addWidget(m_view);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    m_splitter->setSizes({200, 560});
    m_details->setObjectName(QStringLiteral("LabelCharacterDetails"));
    m_details->setTextFormat(Qt::PlainText);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->setContentsMargins(6, 2, 6, 2);
    // The cells take the room; the fields and the details line keep their height.
    const QMargins margins = row->contentsMargins();
    fields->setFixedHeight(std::max(m_goTo->sizeHint().height(), 2 * m_message->fontMetrics().lineSpacing())
                           + margins.top() + margins.bottom());
    m_details->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setContent({fields, m_splitter, m_details, m_alternates,
                makeStatusBar(QStringLiteral("StatusBarRepertoire"), m_panels, {75, 50}, {"Source list", "Current font"})});
    showCurrentFontIn(m_panels[0], m_panels[1]);
    // Installed fonts taken in again: the face's characters are read anew
    // (connected before the rebuild that follows the current font).
    connect(&context.cursor, &FontCursor::changed, this, [this](FontCursor::Change change) {
        if (change == FontCursor::Change::Catalogue)
            m_family.clear();
    });
    followCurrentFont();

    connect(m_view, &RepertoireView::selectionChanged, this, &RepertoirePage::selectionChanged);
    connect(m_goTo, &QLineEdit::textEdited, this, &RepertoirePage::goTo);
    connect(m_goTo, &QLineEdit::returnPressed, this, [this] {
        goTo(m_goTo->text());
        m_view->setFocus();
    });
    connect(m_find, &QLineEdit::textChanged, this, &RepertoirePage::search);
    connect(m_blockList, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        blockChosen(m_blockList->row(item));
    });
    connect(m_blockList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        blockChosen(m_blockList->row(item));
    });
    selectionChanged(-1);
}

RepertoirePage::~RepertoirePage() = default;

void RepertoirePage::setGlyphRelease(std::function<void()> release, long afterGlyphs, int everyMs)
{
    m_releaseGlyphs = std::move(release);
    m_releaseAfter = afterGlyphs;
    m_release->setInterval(everyMs);
}

void RepertoirePage::shown()
{
    m_release->stop();
    rebuild(false);
    updateCopyCommand();
    m_view->setFocus();
}

void RepertoirePage::hideEvent(QHideEvent *event)
{
    Page::hideEvent(event);
    // Another tab took the window (a minimised window keeps what it has):
    // the names are read again at the next search, and Qt may let go of the
    // face's engine and the glyphs it drew. Qt is not made to forget all its
    // fonts at once: every row of the lists would then be opened again at
    // their next paint, a wait of tens of milliseconds.
    if (event->spontaneous())
        return;
    m_names.reset();
    m_view->releaseFont();
    // A few screens of a Latin face keep their glyphs (about a kilobyte
    // each); a CJK face scrolled through does not.
    if (m_view->glyphsDrawn() >= m_releaseAfter) {
        m_view->resetGlyphsDrawn();
        m_releasesLeft = ReleaseRounds;
        m_release->start();
    }
}

void RepertoirePage::takeFocus()
{
    // Back from another application, the arrows move through the cells again.
    m_view->setFocus(Qt::ActiveWindowFocusReason);
}

void RepertoirePage::refresh()
{
    rebuild(false);
}

void RepertoirePage::rebuild(bool force)
{
    const FontCursor &cursor = m_context.cursor;
    const TConfigRecord &config = m_context.config;
    setCellSize();
    m_view->setColours(SampleStyle::colour(config.TextColor()), SampleStyle::colour(config.BackColor()));
    if (!cursor.hasFont()) {
        m_panels[1]->setText(QString::fromLatin1(SelectedListEmpty));
        m_family.clear();
        m_face = {};
        m_blocks.clear();
        m_names.reset();
        m_blockList->clear();
        showSections();
        return;
    }
    m_panels[1]->setText(statusName(cursor.CurrentFontName()));
    const QString family = m_context.faceNames.family(cursor.CurrentFontName());
    const int style = config.FontStyle() & 3; // bold and italic choose the face
    if (!force && family == m_family && style == m_style)
        return;
    m_family = family;
    m_style = style;
    m_shaping.reset();
    m_shapingRead = false;
    m_shapingSteps->start();
    m_face = m_faceCharacters(family.toStdString(), (style & 1) != 0, (style & 2) != 0);
    m_blocks = blockCoverage(m_face);
    m_names.reset();
    m_blockList->clear();
    for (const BlockCoverage &block : m_blocks)
        m_blockList->addItem(blockLabel(block));
    fitBlockList();
    showSections();
    // A new face starts on its first character, ready to copy.
    if (!m_view->selected() && !m_face.empty())
        m_view->select(m_face.ranges().front().first);
}

void RepertoirePage::fitBlockList()
{
    // Wide enough for the longest name with its count, without taking more
    // than half the room from the cells; never narrowed here, so a list
    // widened by hand stays so.
    const int needed = m_blockList->sizeHintForColumn(0) + 2 * m_blockList->frameWidth()
                       + m_blockList->verticalScrollBar()->sizeHint().width() + 2 * m_blockList->spacing() + 4;
    QList<int> sizes = m_splitter->sizes();
    if (sizes.size() != 2 || sizes[0] >= needed)
        return;
    const int total = sizes[0] + sizes[1];
    const int list = total > 0 ? std::max(sizes[0], std::min(needed, total / 2)) : needed;
    m_splitter->setSizes({list, std::max(0, total - list)});
}

void RepertoirePage::setCellSize()
{
    // The cells grow and shrink with the lists' size commands: the glyph is
    // drawn at twice the list size in points, the cell twice the glyph.
    const int points = std::max<int>(SampleStyle::MinListSize, m_context.config.FontSize());
    m_view->setCellSize(points * 8 / 3);
}

void RepertoirePage::showSections()
{
    std::vector<RepertoireGrid::Section> sections;
    QStringList titles;
    m_sectionBlocks.clear();
    const std::optional<char32_t> before = m_view->selected();
    const std::string words = m_find->text().toStdString();
    if (m_find->text().trimmed().isEmpty()) {
        for (std::size_t i = 0; i < m_blocks.size(); ++i) {
            sections.push_back({m_blocks[i].block.first, m_blocks[i].block.last, {}});
            titles << blockLabel(m_blocks[i]);
            m_sectionBlocks.push_back(int(i));
        }
        setMessage({});
    } else {
        if (!m_names)
            m_names = std::make_unique<CharacterNameIndex>(m_face);
        const std::vector<char32_t> found = m_names->search(words);
        // The characters found, by block, in code order.
        std::size_t block = 0;
        for (const char32_t code : found) {
            while (block < m_blocks.size() && m_blocks[block].block.last < code)
                ++block;
            if (block == m_blocks.size())
                break;
            if (m_sectionBlocks.empty() || m_sectionBlocks.back() != int(block)) {
                sections.push_back({code, code, {}});
                titles << QString::fromStdString(m_blocks[block].block.name);
                m_sectionBlocks.push_back(int(block));
            }
            sections.back().codes.push_back(code);
        }
        setMessage(found.empty() ? QStringLiteral("No character of this font has those words in its name")
                           : found.size() == 1 ? QStringLiteral("1 character")
                                               : QStringLiteral("%1 characters").arg(found.size()));
    }
    // Bold and italic choose the face, as they chose its characters.
    QFont face(m_family.isEmpty() ? m_context.faceNames.ui() : m_family);
    face.setBold((m_style & 1) != 0);
    face.setItalic((m_style & 2) != 0);
    m_view->setContent(std::move(sections), titles, m_face, face);
    // The selected character stays where the new cells have it.
    if (before && m_view->grid().contains(*before))
        m_view->select(before);
}

void RepertoirePage::selectionChanged(int code)
{
    if (code < 0) {
        m_details->setText(QStringLiteral("No character selected"));
        m_view->setAccessibleDescription(m_details->text());
        m_alternates->setAlternates({}, 1000, 800, -200, {}, {});
    } else {
        const auto c = char32_t(code);
        QString text = QString::fromStdString(codeAndName(c)) + QStringLiteral("  ·  ")
                       + QString::fromStdString(blockOf(c).name) + QStringLiteral("  ·  ")
                       + QString::fromStdString(categoryName(c)) + QStringLiteral("  ·  UTF-8: ")
                       + QString::fromStdString(utf8Bytes(c));
        if (!m_face.contains(c))
            text += QStringLiteral("  ·  not in this font");
        m_details->setText(text);
        showAlternates(c);
        // A screen reader reads the cell by its code and name.
        m_view->setAccessibleDescription(QString::fromStdString(codeAndName(c))
                                         + (m_face.contains(c) ? QString() : QStringLiteral(", not in this font")));
        // The block list follows the selection.
        for (std::size_t i = 0; i < m_blocks.size(); ++i) {
            if (m_blocks[i].block.first <= c && c <= m_blocks[i].block.last) {
                const QSignalBlocker blocker(m_blockList);
                m_blockList->setCurrentRow(int(i));
                break;
            }
        }
    }
    QAccessibleEvent event(m_view, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    updateCopyCommand();
}

void RepertoirePage::setMessage(const QString &text)
{
    // An empty message is no control to a screen reader: it is hidden.
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void RepertoirePage::updateCopyCommand()
{
    // The command is this tab's only while it is shown.
    if (isVisible())
        m_context.actions.CopyCharacter->setEnabled(m_view->selected().has_value());
}

void RepertoirePage::goTo(const QString &text)
{
    if (text.isEmpty()) {
        setMessage({});
        return;
    }
    const GoToTarget target = parseGoTo(codePoints(text));
    if (!target.ok()) {
        setMessage(QString::fromStdString(target.error));
        return;
    }
    // A code hidden by a search is shown with its block again.
    if (!m_view->grid().contains(target.code) && !m_find->text().isEmpty())
        m_find->clear();
    const QString name = QString::fromStdString(codeAndName(target.code));
    if (!m_view->select(target.code)) {
        const std::string block = blockOf(target.code).name;
        setMessage(block.empty() ? name + QStringLiteral(": in no block")
                                         : name + QStringLiteral(": this font has nothing in ")
                                               + QString::fromStdString(block));
        return;
    }
    setMessage(m_face.contains(target.code) ? QString() : name + QStringLiteral(" is not in this font"));
}

void RepertoirePage::search(const QString &)
{
    showSections();
    // The first character found is selected, so that copying takes it.
    if (!m_find->text().trimmed().isEmpty() && m_view->grid().sectionCount() > 0)
        m_view->select(m_view->grid().section(0).at(0));
}

void RepertoirePage::blockChosen(int row)
{
    if (row < 0 || std::size_t(row) >= m_blocks.size())
        return;
    for (std::size_t section = 0; section < m_sectionBlocks.size(); ++section) {
        if (m_sectionBlocks[section] != row)
            continue;
        // The block's first character the face has.
        const RepertoireGrid::Section &cells = m_view->grid().section(int(section));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (m_face.contains(cells.at(i))) {
                m_view->select(cells.at(i));
                break;
            }
        }
        m_view->scrollToSection(int(section));
        return;
    }
}

bool RepertoirePage::isTextField(const QObject *object)
{
    return object && (object->objectName() == QLatin1String("EditGoTo")
                      || object->objectName() == QLatin1String("EditFindName"))
           && object->parent() && object->parent()->objectName() == QLatin1String("PanelRepertoireFields");
}

void RepertoirePage::readShaping()
{
    if (m_shapingRead || !m_faceFiles || m_family.isEmpty())
        return;
    m_shapingRead = true;
    const FaceFile file = m_faceFiles(m_family.toStdString(), (m_style & 1) != 0, (m_style & 2) != 0);
    if (file.problem.isEmpty())
        m_shaping = ShapingFace::open(file.holder(), bytesOf(file.bytes), file.index);
}

void RepertoirePage::showAlternates(char32_t code)
{
    std::vector<AlternatesStrip::Alternate> found;
    readShaping();
    // Colour and bitmap glyphs are not drawn from outlines: none shown.
    if (m_shaping && m_shaping->canPreview() && m_face.contains(code)) {
        if (const std::uint32_t glyph = m_shaping->glyphOf(code); glyph != 0) {
            for (const GlyphAlternate &alternate : m_shaping->alternates(glyph)) {
                found.push_back({pathOf(m_shaping->outline(alternate.glyph, {})),
                                 QString::fromStdString(alternate.feature)});
                if (found.size() == 64) // a row's worth; aalt may list hundreds
                    break;
            }
        }
    }
    const FaceMetrics metrics = m_shaping ? m_shaping->metrics({}) : FaceMetrics();
    const TConfigRecord &config = m_context.config;
    m_alternates->setAlternates(std::move(found), m_shaping ? m_shaping->unitsPerEm() : 1000, metrics.ascender,
                                metrics.descender, SampleStyle::colour(config.TextColor()),
                                SampleStyle::colour(config.BackColor()));
}

std::optional<char32_t> RepertoirePage::selected() const
{
    return m_view->selected();
}

QString RepertoirePage::filterText() const
{
    const std::optional<char32_t> code = m_view->selected();
    return code ? QString::fromStdString(queryTextOf(*code)) : QString();
}

void RepertoirePage::CopyCharacterExecute()
{
    const std::optional<char32_t> code = m_view->selected();
    if (!code || m_family.isEmpty())
        return;
    // The clipboard data is built directly: the keyboard focus stays where it is.
    QGuiApplication::clipboard()->setMimeData(characterClip(m_context.faceNames.document(m_context.cursor.CurrentFontName()), *code).release());
}

} // namespace quillmere
