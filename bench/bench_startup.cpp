// The real program with one addition: when the main window's first paint
// has reached the screen, it prints the wall-clock time (CLOCK_REALTIME, in
// nanoseconds) and quits. bench/startup.sh subtracts the moment it started
// the process. With --full-paint the first paint also draws every sample of
// the first screen, however long its fonts take to open.
#include "ui/application/QuillmereApp.h"

#include <QCoreApplication>

#include <cstdio>
#include <ctime>
#include <string_view>

int main(int argc, char **argv)
{
    quillmere::RunHooks hooks;
    // --full-paint: the first paint draws every sample (no font budget). The
    // program refuses options it does not know, so this one is taken out.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--full-paint")
            hooks.quickFirstPaint = false;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    hooks.firstPaint = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    };
    return quillmere::runQuillmere(argc, argv, hooks);
}
