#pragma once

#include <QTabWidget>

namespace quillmere {

// The main window's tabs. A page may be shown while its tab is hidden (its
// command still shows it); Qt then draws that tab as the selected one in an
// empty rectangle, leaving clipped pieces of its caption over the strip.
// Here a hidden tab draws neither caption nor icon.
class PageControl final : public QTabWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageControl)

public:
    explicit PageControl(QWidget *parent = nullptr);
};

} // namespace quillmere
