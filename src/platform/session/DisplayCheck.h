#pragma once

namespace quillmere {

// Whether the window system Qt is to start on can be reached: an X server
// for xcb ("-display", else DISPLAY), a compositor (WAYLAND_DISPLAY) for
// wayland, either for Qt's default. The platform is the last "-platform" of
// the command line, else QT_QPA_PLATFORM. Platforms that need no display
// server (offscreen, minimal, a framebuffer) are left to Qt. Qt ends in an
// abort where the display is missing; the program says so in one line.
class DisplayProbe final
{
public:
    DisplayProbe(int argc, char **argv);
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe &) = delete;
    DisplayProbe &operator=(const DisplayProbe &) = delete;

    [[nodiscard]] bool reachable() const { return m_reachable; }

private:
    bool m_reachable = false;
    // The X connection the probe made, kept open until the probe goes (once
    // Qt has its own): an X server left with no client resets itself, and
    // Qt's connection would wait for that (about 70 ms under Xvfb).
    void *m_x11 = nullptr;
};

} // namespace quillmere
