#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

class QWindow;

namespace quillmere {

// An activation token as desktops hand them out (XDG_ACTIVATION_TOKEN on
// Wayland, DESKTOP_STARTUP_ID on X11): 1-256 printable ASCII bytes without
// spaces. Anything else is outside input that could split or pad a request,
// and is never passed on or used.
[[nodiscard]] bool isValidActivationToken(QByteArrayView token);

// How a window comes forward when the user started the program again.
enum class ComeForward {
    // X11 and the rest: raise and ask for the focus, the window manager
    // decides (its focus-stealing rules apply).
    RaiseAndActivate,
    // Wayland with the desktop's token: the compositor lets the window take
    // the focus (xdg-activation).
    ActivateWithToken,
    // Wayland without a token: the compositor would refuse an activation;
    // the window only asks for attention (the task bar marks it).
    AskForAttention,
};

// platformName: QGuiApplication::platformName(); token: the one handed over
// (empty where there was none).
[[nodiscard]] ComeForward comeForwardHow(QStringView platformName, QByteArrayView token);

// Brings the shown window forward as comeForwardHow says. Qt's Wayland
// plugin reads the token from XDG_ACTIVATION_TOKEN when the window asks to
// be activated; it is set for that call only, so that no program this one
// starts later inherits a used token (the program takes its own launch
// token out of its environment at start, see takeLaunchToken).
void comeForward(QWindow *window, const QByteArray &token);

// The token the desktop launched this program with (XDG_ACTIVATION_TOKEN),
// removed from the environment; empty where there is none or it is not
// valid. Call once, at start: the first window uses it.
[[nodiscard]] QByteArray takeLaunchToken();

} // namespace quillmere
