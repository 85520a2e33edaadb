#include "ui/ZoomPage.h"

#include <QStatusBar>
#include <QTextEdit>

namespace quillmere {

ZoomPage::ZoomPage(const PageContext &context)
    : Page(QStringLiteral("TabSheetScal"), context, PageCommands{.band = 3, .steps = true})
    , m_view(makeTextView(QStringLiteral("RichEditScal")))
{
    m_view->setLineWrapMode(QTextEdit::NoWrap);
    setContent({m_view, makeStatusBar(QStringLiteral("StatusBarZoom"), m_panels, {75, 50})});
    showCurrentFontIn(m_panels[0], m_panels[1]);
}

void ZoomPage::takeFocus()
{
    m_view->setFocus();
}

} // namespace quillmere
