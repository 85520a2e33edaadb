// Start-up, scrolling, typing and the Info tab of the real program, against
// a bare Qt window that lists every family in its own face, in one run.
//
//   bench_instant program|bare [--t0 NS] [--full-paint] [--pages N] [--start-only]
//   bench_instant bare --stay
//
// --pages: screens to scroll (default: to the end of the list).
// --start-only: end after the first 2 s (map, paint, complete, maxev2s,
// rss2s and the resident memory's parts at 2 s), or once the window has
// been up for a second when it maps later.
// --stay: the bare list alone, shown until it is closed, for bench_keys.
//
// --t0: the wall-clock moment (CLOCK_REALTIME, ns) the caller started the
// process; times are counted from it. Prints one line of key=value figures
// (ms, KiB). bench/instant.sh runs it with the usual fonts and with a
// generated set of 10,000 families.
//
//   map        the window mapped: its first expose event
//   paint      first paint of the window on the screen
//   complete   last paint of the list in the first second: every visible
//              sample drawn
//   maxev2s    the longest the event loop was busy in one go in the first 2 s
//   rss2s      peak resident memory after 2 s
//   anon2s     of the resident memory at 2 s, the program's own (heap,
//              stacks); the rest is mapped files: libraries, fontconfig's
//              caches
//   page       median / max time of a Page Down to a screen never drawn
//              before (the key, the paint and what the program does meanwhile)
//   maxevscr   the longest busy stretch while scrolling
//   rssend     peak resident memory after scrolling through every family
//              (a page over 50 ms names its first row on stderr)
//   key        median / max time of one keystroke in the type-to-find box
//   info       showing the Info tab, warm and with the page cache dropped
#include "BenchSupport.h"
#include "ui/application/QuillmereApp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <unistd.h>
#include <string_view>
#include <thread>
#include <vector>

namespace {

long long nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long g_t0 = 0;

double sinceStart()
{
    return double(nowNs() - g_t0) / 1e6;
}


// How long the event loop stays busy: a thread posts a call every 2 ms and
// the user-interface thread reports how late it runs.
class BusyProbe
{
public:
    void start(QObject *target)
    {
        m_thread = std::thread([this, target] {
            while (!m_stop) {
                const long long posted = nowNs();
                QMetaObject::invokeMethod(target, [this, posted] {
                    const double late = double(nowNs() - posted) / 1e6;
                    m_max = std::max(m_max.load(), late);
                }, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    double takeMax() { return m_max.exchange(0); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    ~BusyProbe() { stop(); }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_max{0};
};

struct Stats
{
    std::vector<double> ms;
    [[nodiscard]] double median() const { return quillmere::bench::median(ms); }
    [[nodiscard]] double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Runs events until nothing is left for now: what a paint and the work the
// program queues after it cost.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct Figures
{
    double map = 0;
    double paint = 0;
    double complete = 0;
    double maxEvent2s = 0;
    long rss2s = 0;
    long anon2s = 0;
    Stats page;
    double maxEventScroll = 0;
    long rssEnd = 0;
    Stats key;
    double infoWarm = -1;
    double infoCold = -1;
    int families = 0;

    void print(const char *what) const
    {
        std::printf("%s families=%d map=%.1f paint=%.1f complete=%.1f maxev2s=%.1f rss2s=%ld anon2s=%ld page=%.2f/%.2f maxevscr=%.1f "
                    "rssend=%ld key=%.2f/%.2f info=%.1f infocold=%.1f\n",
                    what, families, map, paint, complete, maxEvent2s, rss2s, anon2s, page.median(), page.max(), maxEventScroll, rssEnd,
                    key.median(), key.max(), infoWarm, infoCold);
        std::fflush(stdout);
    }
};

// Watches the window's first expose (mapped) and first paint, and the
// list's last paint in the first second.
class PaintWatch final : public QObject
{
public:
    PaintWatch(QWidget *window, QWidget *list, Figures &figures)
        : m_window(window), m_list(list), m_figures(figures)
    {
        window->installEventFilter(this);
        list->installEventFilter(this);
        window->winId(); // the native window exists to be watched
        window->windowHandle()->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window->windowHandle() && m_figures.map == 0)
            m_figures.map = sinceStart();
        if (event->type() != QEvent::Paint)
            return false;
        // Reported once the paint is over.
        QTimer::singleShot(0, this, [this, watched] {
            const double t = sinceStart();
            if (watched == m_window && m_figures.paint == 0)
                m_figures.paint = t;
            if (watched == m_list && t < m_figures.paint + 1000)
                m_figures.complete = t;
        });
        return false;
    }

private:
    QWidget *m_window;
    QWidget *m_list;
    Figures &m_figures;
};

int g_pages = 0; // screens to scroll; 0: to the end
bool g_startOnly = false;
bool g_stay = false;

// Scrolls a screen at a time with `step` until the list moves no more.
template<typename View>
void scrollAll(View *view, Figures &figures, BusyProbe &probe, const std::function<void()> &step)
{
    QElapsedTimer timer;
    probe.takeMax();
    view->setFocus();
    int last = -1;
    while (view->verticalScrollBar()->value() != last && (g_pages == 0 || int(figures.page.ms.size()) <= g_pages)) {
        last = view->verticalScrollBar()->value();
        timer.start();
        step();
        settle();
        figures.page.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        // A slow page names its rows: what the cost is made of.
        if (figures.page.ms.back() > 50 && view->model()) {
            const QModelIndex top = view->indexAt(QPoint(0, 0));
            std::fprintf(stderr, "slow page %zu: %.1f ms from \"%s\"\n", figures.page.ms.size(), figures.page.ms.back(),
                         qPrintable(top.data().toString()));
        }
    }
    figures.page.ms.pop_back(); // the last step scrolls no more
    figures.maxEventScroll = probe.takeMax();
    figures.rssEnd = quillmere::bench::statusKiB("VmHWM");
    // What the memory is made of: the program's own, and the files mapped.
    std::fprintf(stderr, "after scrolling: RssAnon %ld KiB, RssFile %ld KiB\n", quillmere::bench::statusKiB("RssAnon"),
                 quillmere::bench::statusKiB("RssFile"));
}

// The figures of the first 2 s.
void takeStart(Figures &figures, BusyProbe &probe)
{
    figures.maxEvent2s = probe.takeMax();
    figures.rss2s = quillmere::bench::statusKiB("VmHWM");
    figures.anon2s = quillmere::bench::statusKiB("RssAnon");
}

// step runs 2 s after the start, or with --start-only the figures of the
// start are printed then and the run ends.
void afterStart(std::function<void()> step, Figures &figures, BusyProbe &probe, const char *what)
{
    if (g_startOnly) {
        QTimer::singleShot(std::max(0, int(2000 - sinceStart())), qApp, [&figures, &probe, what] {
            takeStart(figures, probe);
            probe.stop();
            // A window that is not up yet (the bare list of tens of
            // thousands of families) is waited for, and its first second.
            auto *wait = new QTimer(qApp);
            QObject::connect(wait, &QTimer::timeout, qApp, [&figures, what, wait] {
                if ((figures.paint == 0 || sinceStart() < figures.paint + 1000) && sinceStart() < 120000)
                    return;
                wait->stop();
                figures.print(what);
                QCoreApplication::exit(0);
            });
            wait->start(50);
        });
        return;
    }
    QTimer::singleShot(std::max(0, int(2000 - sinceStart())), qApp, [&figures, &probe, step = std::move(step)] {
        takeStart(figures, probe);
        step();
    });
}

int runBare(int argc, char **argv)
{
    QApplication app(argc, argv);
    BusyProbe probe;
    probe.start(&app);
    Figures figures;
    QListWidget list;
    // Rows of one height: the list measures one row, not every family.
    list.setUniformItemSizes(true);
    const QStringList families = QFontDatabase::families();
    figures.families = int(families.size());
    for (const QString &family : families) {
        auto *item = new QListWidgetItem(family + QStringLiteral("  AaBbCcDdEeFfGgHhIi 1234567890"), &list);
        QFont font(family, 18);
        font.setStyleStrategy(QFont::NoFontMerging);
        item->setFont(font);
    }
    list.resize(784, 564);
    list.setWindowTitle(QStringLiteral("Bare Qt list"));
    PaintWatch watch(&list, list.viewport(), figures);
    list.show();
    if (g_stay) {
        probe.stop();
        return QApplication::exec();
    }
    afterStart([&] {
        scrollAll(&list, figures, probe,
                  [&list] { list.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); });
        probe.stop();
        figures.print("bare");
        QCoreApplication::exit(0);
    }, figures, probe, "bare");
    return QApplication::exec();
}

int runProgram(int argc, char **argv, bool fullPaint)
{
    Figures figures;
    BusyProbe probe;
    quillmere::RunHooks hooks;
    hooks.quickFirstPaint = !fullPaint;
    std::unique_ptr<PaintWatch> watch;
    hooks.started = [&](QWidget &window) {
        probe.start(qApp);
        // The probe posts to the application: it stops before that goes,
        // however the run ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&probe] { probe.stop(); });
        auto *view = window.findChild<QTableView *>(QStringLiteral("ListView1"));
        watch = std::make_unique<PaintWatch>(&window, view->viewport(), figures);
        figures.families = view->model()->rowCount();
        afterStart([&, view, window = &window] {
            // A person's Page Down: the current row moves and the list follows.
            scrollAll(view, figures, probe, [view] { QTest::keyClick(view, Qt::Key_PageDown); });
            // Type-to-find from the top: letters the generated names begin with.
            QTest::keyClick(view, Qt::Key_Home);
            settle();
            QElapsedTimer timer;
            for (const char c : std::string_view("aurelgrotmnbvcxzqwe")) {
                timer.start();
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : view, c);
                settle();
                figures.key.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : view, Qt::Key_Escape);
            settle();
            auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
            for (double *info : {&figures.infoWarm, &figures.infoCold}) {
                tabs->setCurrentIndex(0);
                settle();
                if (info == &figures.infoCold && !quillmere::bench::dropPageCache("bench_instant"))
                    break;
                timer.start();
                tabs->setCurrentIndex(4);
                settle();
                *info = double(timer.nsecsElapsed()) / 1e6;
            }
            probe.stop();
            figures.print("program");
            QCoreApplication::exit(0);
        }, figures, probe, "program");
    };
    return quillmere::runQuillmere(argc, argv, hooks);
}

} // namespace

int main(int argc, char **argv)
{
    g_t0 = nowNs();
    bool bare = false;
    bool fullPaint = false;
    // The bench's own arguments are taken out; the rest goes to Qt.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "bare")
            bare = true;
        else if (arg == "program")
            bare = false;
        else if (arg == "--start-only")
            g_startOnly = true;
        else if (arg == "--stay")
            g_stay = true;
        else if (arg == "--full-paint")
            fullPaint = true;
        else if (arg == "--pages" && i + 1 < argc)
            g_pages = std::atoi(argv[++i]);
        else if (arg == "--t0" && i + 1 < argc)
            g_t0 = std::atoll(argv[++i]);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return bare ? runBare(argc, argv) : runProgram(argc, argv, fullPaint);
}
