/*
 * Moves the current tab by keyboard and wheel. Ctrl+Tab is handled by the tab widget, the arrow
 * keys and the wheel by its strip, and both take their target from nextShownTab, where -1 leaves
 * the current tab as it is. Only Ctrl+Tab goes round the ends.
 */
#include "ui/mainwindow/PageControl.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QWheelEvent>

#include <cstdlib>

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
        // The base call fills in caption and icon, so they can only be cleared after it.
        if (!isTabVisible(tabIndex)) {
            option->text.clear();
            option->icon = QIcon();
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // An ignored key travels on to the parent widget, which is how Ctrl+Tab pressed on the
        // strip can reach PageControl.
        if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
            event->ignore();
            return;
        }
        // In a right-to-left layout the strip runs from the right, so the Right key leads to the
        // lower index.
        const bool back = event->key() == (isRightToLeft() ? Qt::Key_Right : Qt::Key_Left);
        moveBy(back ? -1 : +1);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (!style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, this)) {
            QTabBar::wheelEvent(event);
            return;
        }
        // One tab per notch of the wheel; a touch pad's small deltas add up
        // to a notch first.
        const QPoint delta = event->angleDelta();
        // The larger axis counts, the vertical one on a tie. With a notch of 120, three deltas of
        // 40 make one step; a single delta of 240 also makes one, as the rest is dropped.
        m_wheel += std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
        constexpr int Notch = QWheelEvent::DefaultDeltasPerStep;
        if (std::abs(m_wheel) < Notch) {
            event->accept();
            return;
        }
        const int step = m_wheel > 0 ? -1 : +1;
        m_wheel = 0;
        moveBy(step);
        event->accept();
    }

private:
    // Never round the end: the wheel and the arrows stop at the last tab.
    void moveBy(int step)
    {
        const int to = PageControl::nextShownTab(*this, currentIndex(), step, false);
        if (to >= 0)
            setCurrentIndex(to);
    }

    int m_wheel = 0; // the wheel's turn not yet made a step
};

} // namespace

PageControl::PageControl(QWidget *parent)
    : QTabWidget(parent)
{
    auto *strip = new PageTabBar(this);
    strip->setObjectName(QStringLiteral("qt_tabwidget_tabbar")); // the name Qt gives its own strip
    // Qt wants the strip replaced before any tab is added.
    setTabBar(strip);
}

int PageControl::nextShownTab(const QTabBar &strip, int from, int step, bool wrap)
{
    const int count = strip.count();
    int index = from;
    // The bound ends the search even when from is -1 (no current tab), which index never equals
    // again.
    for (int passes = 0; passes < count; ++passes) {
        index += step;
        if (index < 0 || index >= count) {
            if (!wrap)
                return -1;
            // With 6 tabs, 6 becomes 0 and -1 becomes 5.
            index = (index + count) % count;
        }
        if (index == from)
            return -1;
        if (strip.isTabVisible(index) && strip.isTabEnabled(index))
            return index;
    }
    return -1;
}

void PageControl::keyPressEvent(QKeyEvent *event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab || !(event->modifiers() & Qt::ControlModifier)) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    // Qt usually reports Shift+Tab as Key_Backtab.
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    const int to = nextShownTab(*tabBar(), currentIndex(), back ? -1 : +1, true);
    if (to >= 0)
        setCurrentIndex(to);
    event->accept();
}

} // namespace quillmere
