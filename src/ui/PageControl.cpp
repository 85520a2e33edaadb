/*
 * Gives a tab widget a strip of its own, whose hidden tabs hand the style neither text nor icon.
 */
#include "ui/PageControl.h"

#include <QStyleOptionTab>
#include <QTabBar>

namespace quillmere {

namespace {

class PageTabBar final : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    void initStyleOption(QStyleOptionTab *option, int tabIndex) const override
    {
        QTabBar::initStyleOption(option, tabIndex);
        if (!isTabVisible(tabIndex)) {
            option->text.clear();
            option->icon = QIcon();
        }
    }
};

} // namespace

PageControl::PageControl(QWidget *parent)
    : QTabWidget(parent)
{
    auto *strip = new PageTabBar(this);
    strip->setObjectName(QStringLiteral("qt_tabwidget_tabbar")); // the name Qt gives its own strip
    // Qt requires the strip to be set before any tab is added, hence in the constructor.
    setTabBar(strip);
}

} // namespace quillmere
