// Keys as a person presses them: real key events sent to a real program
// through the X server (XTest), each timed to the last paint it causes,
// as the server sees it (the DAMAGE extension on the root window).
//
//   bench_keys [--title TEXT] [--quiet MS] [--settle MS] SCRIPT -- COMMAND [ARG...]
//
// Starts COMMAND, waits for a mapped window whose title holds TEXT and for
// the screen to stay unchanged for --settle ms (default 1500), then runs the
// SCRIPT: one step a line,
//
//   LABEL KEY [KEY...]    each KEY pressed and released, timed under LABEL
//   wait MS               nothing for MS ms
//   # ...                 a comment
//
// A KEY is an X key name with modifiers, as xdotool writes them: Next, End,
// ctrl+z, alt+Return, ctrl+shift+m, N (shift+n), space. A key's time runs
// from its press to the last change of the screen before the screen stays
// unchanged for --quiet ms (default 250); a key that changes nothing counts 0.
// Prints one line per label: count, median, 90th percentile and max (ms),
// then the times, and ends COMMAND. Only COMMAND should draw on the display
// (bench/keys.sh starts an Xvfb of its own).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct ScreenChanges
{
    Display *display = nullptr;
    int eventBase = 0;
    ::Damage damage = 0;

    // Waits for events until `until`; true when the screen changed.
    bool changedBefore(double until)
    {
        bool changed = false;
        for (;;) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == eventBase + XDamageNotify) {
                    XDamageSubtract(display, damage, None, None);
                    changed = true;
                }
            }
            if (changed)
                return true;
            const double left = until - nowMs();
            if (left <= 0)
                return false;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, std::max(1, int(left)));
        }
    }

    // The last change within a stretch of `quiet` ms without one, counted
    // from `since`; -1 when nothing changed, -2 when it never went quiet.
    double lastChange(double since, double quiet, double limit = 10000)
    {
        double last = -1;
        double quietFrom = since;
        while (changedBefore(quietFrom + quiet)) {
            last = nowMs() - since;
            quietFrom = nowMs();
            if (last > limit)
                return -2;
        }
        return last;
    }
};

std::string windowTitle(Display *display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data) {
        title.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
    }
    return title;
}

// A viewable window at most two levels below the root (a window manager's
// frame between) whose title holds `text`.
Window findWindow(Display *display, Window parent, const std::string &text, int depth = 0)
{
    Window root = 0;
    Window up = 0;
    Window *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (windowTitle(display, children[i]).find(text) != std::string::npos)
            found = children[i];
        else if (depth < 2)
            found = findWindow(display, children[i], text, depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

// Presses and releases a key with its modifiers; false for an unknown name.
bool sendKey(Display *display, const std::string &keyName)
{
    std::vector<std::string> parts;
    std::stringstream split(keyName);
    for (std::string part; std::getline(split, part, '+');)
        parts.push_back(part);
    if (parts.empty())
        return false;
    std::string name = parts.back();
    parts.pop_back();
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        parts.push_back("shift");
        name[0] = char(name[0] - 'A' + 'a');
    }
    static const std::map<std::string, std::string> modifiers = {
        {"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"}, {"super", "Super_L"}};
    std::vector<KeyCode> held;
    for (const std::string &modifier : parts) {
        const auto known = modifiers.find(modifier);
        if (known == modifiers.end())
            return false;
        held.push_back(XKeysymToKeycode(display, XStringToKeysym(known->second.c_str())));
    }
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (!code)
        return false;
    for (const KeyCode modifier : held)
        XTestFakeKeyEvent(display, modifier, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
        XTestFakeKeyEvent(display, *modifier, False, CurrentTime);
    XFlush(display);
    return true;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    std::string title = "Quillmere";
    double quiet = 250;
    double settle = 1500;
    int at = 1;
    for (; at + 1 < argc && argv[at][0] == '-' && std::strcmp(argv[at], "--") != 0; at += 2) {
        if (!std::strcmp(argv[at], "--title"))
            title = argv[at + 1];
        else if (!std::strcmp(argv[at], "--quiet"))
            quiet = std::atof(argv[at + 1]);
        else if (!std::strcmp(argv[at], "--settle"))
            settle = std::atof(argv[at + 1]);
    }
    if (at + 2 >= argc || std::strcmp(argv[at + 1], "--") != 0) {
        std::fprintf(stderr, "usage: bench_keys [--title TEXT] [--quiet MS] [--settle MS] SCRIPT -- COMMAND [ARG...]\n");
        return 2;
    }
    std::ifstream script(argv[at]);
    if (!script) {
        std::fprintf(stderr, "bench_keys: cannot read %s\n", argv[at]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    int damageError = 0;
    int xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    ScreenChanges damage{display};
    if (!display || !XDamageQueryExtension(display, &damage.eventBase, &damageError)
        || !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "bench_keys: needs an X display with the XTEST and DAMAGE extensions\n");
        return 2;
    }
    damage.damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);

    const double started = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[at + 2], argv + at + 2);
        std::perror("bench_keys: exec");
        _exit(127);
    }
    Window window = 0;
    while (!(window = findWindow(display, DefaultRootWindow(display), title))) {
        if (nowMs() - started > 60000 || waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "bench_keys: no window titled \"%s\" appeared\n", title.c_str());
            kill(child, SIGKILL);
            return 1;
        }
        damage.changedBefore(nowMs() + 20);
    }
    // The start's own paints (and its work after the first paint) are over.
    damage.lastChange(nowMs(), settle, 60000);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    damage.lastChange(nowMs(), quiet);

    std::map<std::string, std::vector<double>> times;
    std::vector<std::string> order;
    int status = 0;
    for (std::string line; std::getline(script, line);) {
        std::stringstream words(line);
        std::string label;
        if (!(words >> label) || label[0] == '#')
            continue;
        if (label == "wait") {
            double ms = 0;
            words >> ms;
            damage.lastChange(nowMs(), ms);
            continue;
        }
        if (!times.count(label))
            order.push_back(label);
        auto &list = times[label];
        for (std::string key; words >> key;) {
            const double pressed = nowMs();
            if (!sendKey(display, key)) {
                std::fprintf(stderr, "bench_keys: unknown key %s\n", key.c_str());
                status = 2;
                continue;
            }
            const double last = damage.lastChange(pressed, quiet);
            if (last == -2) {
                std::fprintf(stderr, "bench_keys: %s %s: the screen never went quiet\n", label.c_str(), key.c_str());
                status = 1;
            }
            list.push_back(std::max(0.0, last));
        }
    }
    for (const std::string &label : order) {
        const auto &list = times[label];
        std::printf("%-14s n=%zu median=%.1f p90=%.1f max=%.1f  [", label.c_str(), list.size(), percentile(list, 0.5),
                    percentile(list, 0.9), list.empty() ? 0.0 : *std::max_element(list.begin(), list.end()));
        for (std::size_t i = 0; i < list.size(); ++i)
            std::printf("%s%.0f", i ? " " : "", list[i]);
        std::printf("]\n");
    }
    std::fflush(stdout);
    kill(child, SIGTERM);
    for (int i = 0; i < 100 && waitpid(child, nullptr, WNOHANG) != child; ++i)
        usleep(50000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return status;
}
