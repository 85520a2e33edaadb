// Scrolling the Installed list: the time to paint one screen of rows whose
// families were never drawn before (cold) and the same screen again (warm),
// screen after screen through the whole catalogue, then the peak resident
// memory. Fonts: whatever FONTCONFIG_FILE selects (bench/scroll.sh runs it
// with the fixture fonts and with the machine's fonts).
//
//   bench_scroll [--rows 30] [--idle-ms 0]
// --idle-ms: time the event loop runs between screens, as a user's pause
// while reading, in which the rows about to be shown may be prepared.
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "ui/mainwindow/TFormDrumo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {


struct Stats
{
    std::vector<double> ms;
    void print(const char *label)
    {
        if (ms.empty())
            return;
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (double v : ms)
            sum += v;
        std::printf("%-6s screens %3zu  median %7.2f ms  mean %7.2f ms  p90 %7.2f ms  max %7.2f ms\n", label, ms.size(),
                    ms[ms.size() / 2], sum / double(ms.size()), ms[ms.size() * 9 / 10], ms.back());
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rows = 30;
    int idleMs = 0;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt();
        if (args[i] == QLatin1String("--idle-ms"))
            idleMs = args[i + 1].toInt();
    }

    quillmere::bench::BenchWindow bench;
    quillmere::TFormDrumo &form = *bench.form;
    auto *view = form.findChild<QTableView *>(QStringLiteral("ListView1"));
    const int rowHeight = view->verticalHeader()->defaultSectionSize();
    // As the program starts: the first screen, then the rows ahead and the
    // languages' letters prepared while the person looks.
    form.showAtStart();
    // A viewport exactly `rows` rows high.
    form.resize(form.width(), form.height() - view->viewport()->height() + rows * rowHeight);
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QTest::qWait(1000);

    const int count = view->model()->rowCount();
    Stats cold, warm;
    QElapsedTimer timer;
    // Screen 0 was drawn by the first show; every later screen is new.
    for (int top = rows; top + rows <= count; top += rows) {
        if (idleMs > 0)
            QTest::qWait(idleMs);
        view->verticalScrollBar()->setValue(top);
        timer.start();
        view->viewport()->repaint();
        cold.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        view->viewport()->repaint();
        warm.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("families %d, %d rows a screen, row height %d px, idle %d ms between screens\n", count, rows,
                rowHeight, idleMs);
    cold.print("cold");
    warm.print("warm");
    std::printf("peak RSS %ld kB\n", quillmere::bench::statusKiB("VmHWM"));
    form.requestClose();
    return 0;
}
