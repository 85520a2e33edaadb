#pragma once

namespace quillmere {

// Whether the window system applies a top-level window's opacity: the
// desktop compositor on X11 (a window manager alone leaves windows opaque),
// always on Windows and macOS. Wayland has no protocol for it in Qt 6, and
// the offscreen and minimal platforms draw nothing.
[[nodiscard]] bool windowSystemAppliesOpacity();

} // namespace quillmere
