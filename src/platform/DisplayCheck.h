#pragma once

namespace quillmere {

// Whether the window system Qt is to start on can be reached: an X server
// for xcb ("-display", else DISPLAY), a compositor (WAYLAND_DISPLAY) for
// wayland, either for Qt's default. The platform is the last "-platform" of
// the command line, else QT_QPA_PLATFORM. Platforms that need no display
// server (offscreen, minimal, a framebuffer) are left to Qt. Qt ends in an
// abort where the display is missing; the program says so in one line.
[[nodiscard]] bool displayReachable(int argc, char **argv);

} // namespace quillmere
