#include "ui/pages/CharMapPage.h"

#include "base/CharacterQuery.h"
#include "fontlist/FontCursor.h"
#include "settings/TConfigRecord.h"
#include "ui/mainwindow/ActionList.h"
#include "ui/painting/CharMapWidget.h"
#include "views/CharGrid.h"
#include "views/FaceNames.h"
#include "views/RtfClip.h"
#include "views/SampleStyle.h"
#include "base/SampleText.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>

namespace quillmere {

namespace {

// The map is a picture to a screen reader; this says which cell is selected
// and how to type it ("Selected: A, Alt+0065"). The character is the one
// Alt+0nnn types, also for a symbol font, whose own glyphs have no names.
QString selectionForReaders(int code)
{
    if (code < 0)
        return QStringLiteral("No character selected; an arrow key selects one");
    QString character = CharMapRules::character(code, false);
    if (character.trimmed().isEmpty())
        character = code == 0xA0 ? QStringLiteral("no-break space") : QStringLiteral("space");
    return QStringLiteral("Selected: %1, Alt+%2").arg(character).arg(code, 4, 10, QLatin1Char('0'));
}

} // namespace

CharMapPage::CharMapPage(const PageContext &context)
    : Page(QStringLiteral("TabSheetCharMap"), context, PageCommands{.band = 1, .character = true, .steps = true})
    , m_paintBox(new CharMapWidget)
{
    setFocusPolicy(Qt::StrongFocus);
    setContent({m_paintBox, makeStatusBar(QStringLiteral("StatusBarCharMap"), m_panels, {75, 85, 50},
                                          {"Source list", "Alt key", "Current font"})});
    showCurrentFontIn(m_panels[0], m_panels[2]);
    connect(m_paintBox, &CharMapWidget::imageNeeded, this, &CharMapPage::CreateCharMapCanvas);
    connect(m_paintBox, &CharMapWidget::pressed, this, &CharMapPage::PaintBox1MouseDown);
    // A font change while the map is shown (fonts installed meanwhile) shows at once.
    connect(&context.cursor, &FontCursor::changed, this, [this](FontCursor::Change change) {
        if (change == FontCursor::Change::Catalogue) {
            m_painter.forgetSizes();
            m_painted = {};
        }
        if (isVisible())
            CreateCharMapCanvas();
    });
}

void CharMapPage::shown()
{
    setFocus();
    CreateCharMapCanvas();
}

CharMapScene CharMapPage::scene() const
{
    const TConfigRecord &config = m_context.config;
    const FontCursor &cursor = m_context.cursor;
    FaceNames &names = m_context.faceNames;
    CharMapScene scene;
    scene.size = m_paintBox->size();
    scene.devicePixelRatio = m_paintBox->devicePixelRatioF();
    scene.text = SampleStyle::colour(config.TextColor());
    scene.back = SampleStyle::colour(config.BackColor());
    scene.empty = !cursor.hasFont();
    if (scene.empty) {
        scene.noticeFamily = names.ui();
        return scene;
    }
    scene.family = names.family(cursor.CurrentFontName());
    scene.symbol = names.symbolCodes(cursor.CurrentFontName());
    scene.styleName = names.styleName(cursor.CurrentFontName(), config.FontStyle() & 1, config.FontStyle() & 2);
    scene.labelFamily = names.design("Times New Roman");
    scene.style = config.FontStyle();
    scene.numberMode = config.NumberMode();
    scene.selected = CharMapRules::selectedCode(config.CurrentChar());
    return scene;
}

void CharMapPage::CreateCharMapCanvas()
{
    const CharMapScene next = scene();
    QAction *copy = m_context.actions.CopyCharacter;
    if (next.empty) {
        // No current font: nothing to copy.
        m_panels[2]->setText(QString::fromLatin1(SelectedListEmpty));
        copy->setEnabled(false);
        m_paintBox->setAccessibleDescription(QStringLiteral("No font to show"));
    } else {
        m_panels[1]->setText(CharMapRules::altKeyHint(next.selected));
        copy->setEnabled(next.selected >= 0);
        m_panels[2]->setText(statusName(m_context.cursor.CurrentFontName()));
        m_paintBox->setAccessibleDescription(selectionForReaders(next.selected));
    }
    // The same scene gives the same picture: it is painted once.
    if (next == m_painted && !m_paintBox->image().isNull())
        return;
    m_painted = next;
    m_paintBox->setImage(m_painter.paint(next));
}

void CharMapPage::PaintBox1MouseDown(QPointF at, Qt::MouseButton button)
{
    // A right click clears the selection wherever it lands, also on the
    // empty-list notice; with no map shown there is no cell to press.
    if (button == Qt::RightButton) {
        selectCode(-1);
        return;
    }
    if (!m_context.cursor.hasFont())
        return;
    const int code = CharGrid(m_paintBox->width(), m_paintBox->height()).hitTest(at.x(), at.y());
    if (code == -1)
        return; // outside every cell
    selectCode(code);
}

void CharMapPage::selectCode(int code)
{
    // A press on the selected cell changes nothing, not even the picture.
    if (code == m_context.config.CurrentChar())
        return;
    m_context.config.setCurrentChar(std::int16_t(code));
    CreateCharMapCanvas();
}

void CharMapPage::moveSelection(CharMapRules::Arrow arrow)
{
    const int current = m_context.config.CurrentChar();
    const int next = CharMapRules::move(current, arrow);
    if (next != current)
        selectCode(next);
}

void CharMapPage::setNumberMode(int mode)
{
    m_context.config.setNumberMode(std::uint8_t(mode));
    CreateCharMapCanvas();
}

void CharMapPage::ToolButtonNumberClick()
{
    setNumberMode(CharMapRules::nextNumberMode(m_context.config.NumberMode()));
}

QString CharMapPage::filterText() const
{
    const int code = CharMapRules::selectedCode(m_context.config.CurrentChar());
    if (code < 0 || !m_context.cursor.hasFont())
        return {};
    const SymbolCodes symbol = m_context.faceNames.symbolCodes(m_context.cursor.CurrentFontName());
    return QString::fromStdString(queryTextOf(CharMapRules::character(code, symbol).toUcs4().value(0)));
}

void CharMapPage::CopyCharacterExecute()
{
    const int code = CharMapRules::selectedCode(m_context.config.CurrentChar());
    if (code < 0 || !m_context.cursor.hasFont())
        return;
    // The plain text is the character the cell draws.
    const SymbolCodes symbol = m_context.faceNames.symbolCodes(m_context.cursor.CurrentFontName());
    const QString character = CharMapRules::character(code, symbol);
    // The clipboard data is built directly: the keyboard focus stays where it is.
    // The document names the face the map draws ("Default" is the default family).
    std::unique_ptr<QMimeData> clip =
        characterClip(m_context.faceNames.document(m_context.cursor.CurrentFontName()), character.toUcs4().value(0));
    QGuiApplication::clipboard()->setMimeData(clip.release());
}

} // namespace quillmere
