#pragma once

#include "ui/pages/Page.h"

#include <array>
#include <string>

class QLabel;
class QTextEdit;

namespace quillmere {

class IdleSteps;
class ZoomPreloader;
struct ZoomSource;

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
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // What the view shows for a family of the lists (hasFont false: the
    // empty-Selected-list notice).
    [[nodiscard]] ZoomSource sourceFor(const std::string &family, bool hasFont) const;
    // Opens the fonts of the families Page Up and Page Down lead to.
    void prepareNeighbours();

    QTextEdit *m_view;
    std::array<QLabel *, 2> m_panels{};
    ZoomPreloader *m_preloader;
    IdleSteps *m_preloading;
};

} // namespace quillmere
