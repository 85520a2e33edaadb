#pragma once

#include <functional>

class QWidget;

namespace quillmere {

struct RunHooks
{
    // Called once, right after the main window's first paint has reached
    // the screen (the start-up benchmark times this).
    std::function<void()> firstPaint;
    // The first paint leaves samples whose fonts are slow to open to the
    // paint after it (the benchmark turns this off to time a full paint).
    bool quickFirstPaint = true;
    // Called once the main window is shown, before the event loop runs
    // (benchmarks drive the window from here).
    std::function<void(QWidget &)> started;
};

// The program: single-instance rule, the main window, the event loop.
// Returns the process's exit code.
int runQuillmere(int argc, char **argv, const RunHooks &hooks = {});

} // namespace quillmere
