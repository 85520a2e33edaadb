// The real program with one addition: when the main window's first paint
// has reached the screen, it prints the wall-clock time (CLOCK_REALTIME, in
// nanoseconds) and quits. bench/startup.sh subtracts the moment it started
// the process.
#include "ui/QuillmereApp.h"

#include <QCoreApplication>

#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    quillmere::RunHooks hooks;
    hooks.firstPaint = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    };
    return quillmere::runQuillmere(argc, argv, hooks);
}
