#include "platform/session/DisplayCheck.h"

#include <QList>
#include <QtGlobal>

#include <cstring>
#include <optional>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#define QUILLMERE_DISPLAY_SERVERS
#endif
#ifdef QUILLMERE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace quillmere {

namespace {

#ifdef QUILLMERE_DISPLAY_SERVERS

// Opens the same connection Qt makes, authorisation included; connection
// is left null where the build has no Xlib.
bool x11Reachable(const QByteArray &name, void **connection)
{
    if (name.isEmpty())
        return false;
#ifdef QUILLMERE_HAVE_X11
    Display *display = XOpenDisplay(name.constData());
    if (!display)
        return false;
    *connection = display;
#else
    Q_UNUSED(connection)
#endif
    return true;
}

// Where libwayland looks: WAYLAND_DISPLAY ("wayland-0" when unset), under
// the runtime folder unless it is a full path.
bool waylandReachable()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true; // a connection handed over by the parent
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty())
        path = "wayland-0";
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

#endif

} // namespace

DisplayProbe::DisplayProbe(int argc, char **argv)
{
    m_reachable = true;
#ifdef QUILLMERE_DISPLAY_SERVERS
    // Qt takes "-platform" and "--platform" (and "-display" likewise), each
    // followed by its value; the last one counts.
    std::optional<QByteArray> platform, x11Display;
    for (int i = 1; i + 1 < argc; ++i) {
        const char *option = argv[i][0] == '-' && argv[i][1] == '-' ? argv[i] + 1 : argv[i];
        if (std::strcmp(option, "-platform") == 0)
            platform = argv[++i];
        else if (std::strcmp(option, "-display") == 0)
            x11Display = argv[++i];
    }
    if (!platform)
        platform = qgetenv("QT_QPA_PLATFORM");
    if (!x11Display)
        x11Display = qgetenv("DISPLAY");

    // A list "wayland;xcb" is tried in turn; "xcb:option" carries options.
    bool x11 = platform->isEmpty();
    bool wayland = platform->isEmpty();
    for (const QByteArray &entry : platform->split(';')) {
        const qsizetype colon = entry.indexOf(':');
        const QByteArray name = (colon < 0 ? entry : entry.left(colon)).trimmed();
        if (name == "xcb")
            x11 = true;
        else if (name.startsWith("wayland"))
            wayland = true;
        else if (!name.isEmpty())
            return; // needs no display server that we know of
    }
    m_reachable = (x11 && x11Reachable(*x11Display, &m_x11)) || (wayland && waylandReachable());
#else
    Q_UNUSED(argc)
    Q_UNUSED(argv)
#endif
}

DisplayProbe::~DisplayProbe()
{
#ifdef QUILLMERE_HAVE_X11
    if (m_x11)
        XCloseDisplay(static_cast<Display *>(m_x11));
#endif
}

} // namespace quillmere
