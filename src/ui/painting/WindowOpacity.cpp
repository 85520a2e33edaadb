#include "ui/painting/WindowOpacity.h"

#include <QByteArray>
#include <QGuiApplication>

#ifdef QUILLMERE_HAVE_X11
// Xlib's macros (None, Bool, Status, ...) stay in this file, after Qt's headers.
#include <X11/Xlib.h>
#endif

namespace quillmere {

namespace {

#ifdef QUILLMERE_HAVE_X11
// A compositing manager owns the selection _NET_WM_CM_Sn of screen n
// (Extended Window Manager Hints, "Compositing Managers").
bool x11CompositorRunning()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.constData(), False);
    return selection != None && XGetSelectionOwner(display, selection) != None;
}
#endif

} // namespace

bool windowSystemAppliesOpacity()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("windows") || platform == QLatin1String("cocoa"))
        return true;
#ifdef QUILLMERE_HAVE_X11
    if (platform == QLatin1String("xcb"))
        return x11CompositorRunning();
#endif
    return false;
}

} // namespace quillmere
