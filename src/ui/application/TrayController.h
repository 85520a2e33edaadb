#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace quillmere {

// Minimising to the notification area: while the setting asks for it and
// the desktop has a notification area, a minimise hides the program's
// windows and shows an icon instead; a left click on the icon brings the
// window back as it was, a right click opens the icon's menu. Without a
// notification area a minimise stays an ordinary one, so the window can
// never become unreachable.
class TrayController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayController)

public:
    // window: the main window; menu: the icon's menu; wanted: whether the
    // settings ask for it, read at each minimise.
    TrayController(QWidget *window, QMenu *menu, std::function<bool()> wanted, QObject *parent = nullptr);
    ~TrayController() override;

    // The main window was minimised. True when it went to the notification area.
    bool windowMinimized();
    // Shows the main window again in its former state, removes the icon and
    // brings the window forward (a click on the icon: the user asked).
    void RestoreMainForm();
    // The same for a later start of the program, which asks for the window
    // with the desktop's activation token, if it had one: the window comes
    // forward as far as the desktop allows (see WindowActivation).
    void RestoreMainForm(const QByteArray &activationToken);
    // Removes the icon; nothing when there is none.
    void DeleteTrayIcon();
    [[nodiscard]] bool isHidden() const { return m_hidden; }
    [[nodiscard]] QSystemTrayIcon *icon() const { return m_icon; }

    // Whether a notification area is there to hold the icon (tests replace it).
    std::function<bool()> trayAvailable;

    // Why a minimise cannot go to the notification area on this desktop
    // (platformName: QGuiApplication::platformName()), or empty where it
    // can: without a notification area, or on Wayland, where programs are
    // not told of a minimise, the window minimises as usual.
    [[nodiscard]] static QString whyNotToTray(QStringView platformName, bool trayAvailable);

private:
    void CreateTrayIcon();
    void showAgain();

    QWidget *m_window;
    QMenu *m_menu;
    std::function<bool()> m_wanted;
    QSystemTrayIcon *m_icon = nullptr;
    Qt::WindowStates m_former; // the window's state before it was hidden
    bool m_hidden = false;
};

} // namespace quillmere
