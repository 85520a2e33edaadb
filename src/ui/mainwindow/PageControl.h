#pragma once

#include <QTabWidget>

namespace quillmere {

// The main window's tabs. A page may be shown while its tab is hidden (its
// command still shows it); Qt then draws that tab as the selected one in an
// empty rectangle, leaving clipped pieces of its caption over the strip.
// Here a hidden tab draws neither caption nor icon.
// Only those commands reach a page whose tab is hidden: Ctrl+Tab and
// Ctrl+Shift+Tab, the wheel over the strip and its arrow keys go from tab
// to tab as the strip shows them, passing over the hidden ones (Qt's own
// handling looks only at whether a tab is enabled).
class PageControl final : public QTabWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageControl)

public:
    explicit PageControl(QWidget *parent = nullptr);

    // The nearest tab from `from` in the direction of step (+1 or -1) that
    // is visible and enabled; -1 when there is none. With wrap, the search
    // goes round the strip's end (and never returns `from` itself).
    [[nodiscard]] static int nextShownTab(const QTabBar &strip, int from, int step, bool wrap);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace quillmere
