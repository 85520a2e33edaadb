/*
 * Swaps the program's visible windows for a tray icon on minimise and brings the main window back
 * on request. windowMinimized() records the window state, hides the windows and shows the icon;
 * both RestoreMainForm() overloads undo this through showAgain() and differ in how they bring the
 * window forward. m_hidden links the two halves: it is set while the program sits in the tray and
 * tells showAgain() whether m_former applies.
 */
#include "ui/application/TrayController.h"

#include "platform/session/WindowActivation.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace quillmere {

TrayController::TrayController(QWidget *window, QMenu *menu, std::function<bool()> wanted, QObject *parent)
    : QObject(parent)
    , trayAvailable(&QSystemTrayIcon::isSystemTrayAvailable)
    , m_window(window)
    , m_menu(menu)
    , m_wanted(std::move(wanted))
{
}

QString TrayController::whyNotToTray(QStringView platformName, bool trayAvailable)
{
    // Qt asks a Wayland compositor to minimise a window but never hears back
    // that it did (the protocol has no such state), so no minimise is seen.
    if (platformName.startsWith(u"wayland"))
        return QStringLiteral("On Wayland, programs are not told when their window is minimized: "
                              "the window minimizes as usual.");
    if (!trayAvailable)
        return QStringLiteral("This desktop has no system tray: the window minimizes as usual.");
    return {};
}

TrayController::~TrayController()
{
    DeleteTrayIcon();
}

bool TrayController::windowMinimized()
{
    // The m_hidden test keeps a repeated report from overwriting m_former while the windows are
    // already hidden.
    if (m_hidden || !m_wanted() || !trayAvailable())
        return false;
    // The minimised bit is dropped so that restoring doesn't minimise again: Maximized|Minimized
    // is kept as Maximized.
    m_former = m_window->windowState() & ~Qt::WindowMinimized;
    m_hidden = true;
    // Every window of the program goes, not only the main one.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<QMenu *>(widget))
            widget->hide();
    }
    CreateTrayIcon();
    return true;
}

void TrayController::CreateTrayIcon()
{
    // Made at the first minimise, then hidden and shown again, so the signal is connected once.
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(m_window->windowIcon(), this);
        m_icon->setObjectName(QStringLiteral("TrayIcon"));
        m_icon->setToolTip(QStringLiteral("Quillmere 2.0"));
        m_icon->setContextMenu(m_menu); // the right button
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                RestoreMainForm();
        });
    }
    m_icon->show();
}

void TrayController::DeleteTrayIcon()
{
    if (m_icon)
        m_icon->hide();
}

void TrayController::RestoreMainForm()
{
    showAgain();
    m_window->raise();
    m_window->activateWindow();
}

void TrayController::RestoreMainForm(const QByteArray &activationToken)
{
    showAgain();
    comeForward(m_window->windowHandle(), activationToken);
}

void TrayController::showAgain()
{
    if (m_hidden) {
        m_hidden = false;
        m_window->setWindowState(m_former);
    } else if (m_window->isMinimized()) {
        // An ordinary minimise left m_former unset or stale, so the current state is used, less
        // its minimised bit.
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    }
    // Shown after the state is set, so the window appears directly in its former state.
    m_window->show();
    DeleteTrayIcon();
}

} // namespace quillmere
