// Stepping through the families with Page Down on the Zoom tab: per step the
// rebuild (the key handled: the current font moved and the view rebuilt
// whole) and the paint of the window's dirty regions that follows, the two
// together a frame. Families seen for the first time (cold) apart from
// families seen before (warm: after the last family the bench goes back to
// the first), and the process's CPU time for the frame (Qt fills large
// areas on a pool of threads). Against a bare baseline in the same run: a
// plain QTextEdit of the same size refilled with the same nine lines and
// empty lines in one fixed font, then painted; and the floor, a plain
// QTextEdit taking the very documents the Zoom view showed (their fonts
// opened once before; Qt may have let go of some since). Fonts: whatever
// FONTCONFIG_FILE selects.
//
//   bench_zoom [--steps 50] [--idle-ms 0]
// --idle-ms: time the event loop runs between key presses (a held key
// repeats every 30 to 40 ms), in which the families a step away may be
// prepared.
#include "BenchWindow.h"
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "ui/mainwindow/TFormDrumo.h"
#include "base/SampleText.h"
#include "views/ZoomDocument.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

struct Stats
{
    std::vector<double> ms;
    [[nodiscard]] double median() const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    [[nodiscard]] double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

struct Step
{
    Stats rebuild, paint, frame, cpu;
    void add(double rebuildMs, double paintMs, double cpuMs)
    {
        rebuild.ms.push_back(rebuildMs);
        paint.ms.push_back(paintMs);
        frame.ms.push_back(rebuildMs + paintMs);
        cpu.ms.push_back(cpuMs);
    }
    void print(const char *label, const Step &base) const
    {
        if (frame.ms.empty())
            return;
        std::printf("%-9s steps %3zu  rebuild median %6.2f max %6.2f  paint median %6.2f max %6.2f  "
                    "frame median %6.2f max %6.2f ms  (frame x%.1f baseline median)  cpu median %6.2f max %6.2f\n",
                    label, frame.ms.size(), rebuild.median(), rebuild.max(), paint.median(), paint.max(),
                    frame.median(), frame.max(), frame.median() / base.frame.median(), cpu.median(), cpu.max());
    }
};

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// CPU time of all the process's threads: what a frame costs apart from
// waiting for a busy machine.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Times one step: what `change` does, then the paint of what it left dirty.
void timeStep(Step &into, QWidget *window, const std::function<void()> &change)
{
    const double cpuStart = cpuMs();
    QElapsedTimer timer;
    timer.start();
    change();
    const double rebuild = msSince(timer);
    timer.start();
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
    const double paint = msSince(timer);
    into.add(rebuild, paint, cpuMs() - cpuStart);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int steps = 50;
    int idleMs = 0;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--steps"))
            steps = args[i + 1].toInt();
        if (args[i] == QLatin1String("--idle-ms"))
            idleMs = args[i + 1].toInt();
    }

    quillmere::bench::BenchWindow bench;
    quillmere::TFormDrumo &form = *bench.form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    auto *view = form.findChild<QTextEdit *>(QStringLiteral("RichEditScal"));
    QTest::qWait(200);

    // The baseline: the same lines in one font, in a window of the view's size.
    const QString sample = QString::fromUtf8(quillmere::SampleText.data(), qsizetype(quillmere::SampleText.size()));
    QTextEdit bare;
    bare.setReadOnly(true);
    bare.setLineWrapMode(QTextEdit::NoWrap);
    bare.resize(view->size());
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        return 1;
    // One installed family (the size labels'), never a name Qt lacks.
    QTextCharFormat fixed = view->document()->firstBlock().begin().fragment().charFormat();
    fixed.setFontPointSize(24);
    Step base;
    for (int i = 0; i < steps; ++i) {
        timeStep(base, &bare, [&] {
            bare.clear();
            QTextCursor cursor(bare.document());
            cursor.beginEditBlock();
            for (const int size : quillmere::ZoomSizes) {
                if (size != quillmere::ZoomSizes.front())
                    cursor.insertBlock();
                cursor.insertText(quillmere::zoomLabel(size) + sample, fixed);
                cursor.insertBlock();
            }
            cursor.endEditBlock();
        });
    }
    bare.hide();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return 1;

    QSet<std::string> seen{form.cursor().CurrentFontName()};
    Step cold, warm, all;
    std::vector<QTextDocument *> shown;
    for (int i = 0; i < steps; ++i) {
        if (!form.actions().NextFont->isEnabled()) {
            // Back to the first family, untimed; the families are warm now.
            form.cursor().selectInstalled(0);
            form.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
            QTest::qWait(20);
        }
        if (idleMs > 0)
            QTest::qWait(idleMs);
        Step one;
        const std::string before = form.cursor().CurrentFontName();
        timeStep(one, &form, [&] { QTest::keyClick(view, Qt::Key_PageDown); });
        if (form.cursor().CurrentFontName() == before) {
            std::fprintf(stderr, "Page Down did not move the font\n");
            return 1;
        }
        const bool isNew = !seen.contains(form.cursor().CurrentFontName());
        seen.insert(form.cursor().CurrentFontName());
        if (qEnvironmentVariableIsSet("BENCH_ZOOM_VERBOSE"))
            std::printf("  %-5s %7.2f %7.2f  %s\n", isNew ? "cold" : "warm", one.rebuild.ms[0], one.paint.ms[0],
                        form.cursor().CurrentFontName().c_str());
        for (Step *s : {isNew ? &cold : &warm, &all})
            s->add(one.rebuild.ms[0], one.paint.ms[0], one.cpu.ms[0]);
        shown.push_back(view->document()->clone());
    }

    // The floor: the same documents, fonts open, taken by a plain text view.
    bare.setPalette(view->palette());
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        return 1;
    Step floor;
    for (QTextDocument *document : shown)
        timeStep(floor, &bare, [&] { bare.setDocument(document); });
    std::printf("families %d (%lld shown), window %dx%d, view %dx%d, device pixel ratio %.1f, idle %d ms\n",
                int(form.installedFamilies().count()), static_cast<long long>(seen.size()), form.width(),
                form.height(), view->width(), view->height(), view->devicePixelRatioF(), idleMs);
    base.print("baseline", base);
    cold.print("cold", base);
    warm.print("warm", base);
    all.print("all", base);
    floor.print("same docs", base);
    qDeleteAll(shown);
    form.requestClose();
    return 0;
}
