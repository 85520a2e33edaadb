/*
 * Builds the character map tab from a paint area and a three-panel status bar, and gives it
 * keyboard focus by click or Tab.
 */
#include "ui/CharMapPage.h"

#include <QStatusBar>

namespace quillmere {

CharMapPage::CharMapPage(const PageContext &context)
    : Page(QStringLiteral("TabSheetCharMap"), context, PageCommands{.band = 1, .character = true, .steps = true})
    , m_paintBox(new QWidget)
{
    m_paintBox->setObjectName(QStringLiteral("PaintBox1"));
    m_paintBox->setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    setContent({m_paintBox, makeStatusBar(QStringLiteral("StatusBarCharMap"), m_panels, {75, 85, 50})});
    showCurrentFontIn(m_panels[0], m_panels[2]);
}

void CharMapPage::refresh()
{
    // Only schedules a repaint, so several calls in a row are merged into one.
    m_paintBox->update();
}

} // namespace quillmere
