#pragma once

#include "ui/Page.h"

#include <array>

class QLabel;
class QTextEdit;

namespace quillmere {

// The Zoom tab: the sample text of the current font at nine sizes, rebuilt
// whole each time the tab is shown or the font or its style changes.
class ZoomPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZoomPage)

public:
    explicit ZoomPage(const PageContext &context);
    void refresh() override { showPage(); } // the view is rebuilt whole
    void takeFocus() override;

protected:
    void shown() override;

private:
    QTextEdit *m_view;
    std::array<QLabel *, 2> m_panels{};
};

} // namespace quillmere
