// Showing the Info tab in the real window with the faces' sections after
// the report (format, figures, axes, layout, languages, Unicode blocks)
// against the report alone, alternately in the same run, the family chosen
// on the Installed list. Each showing is the tab's show (the check for
// changed fonts, the family's files read, the lines written into the view)
// and the window's paint that follows. Fonts: whatever FONTCONFIG_FILE selects.
//
//   bench_infofacts --family NAME [--runs 20] [--cold]
// --cold: the page cache dropped before each showing (root).

#include "BenchSupport.h"
#include "BenchWindow.h"
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "ui/pages/InfoPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

using quillmere::bench::median;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    quillmere::bench::InfoBench info(app.arguments(), "bench_infofacts");
    if (!info.view)
        return 1;
    const QString &family = info.options.family;
    const int runs = info.options.runs;
    const bool cold = info.options.cold;
    quillmere::TFormDrumo &form = *info.bench.form;
    QTabWidget *tabs = info.tabs;
    QTextEdit *view = info.view;
    auto *page = form.findChild<quillmere::InfoPage *>(QStringLiteral("TabSheetInfo"));

    // One showing of the tab, in ms; lines: the view's line count.
    const auto showOnce = [&](bool facts, qsizetype &lines) {
        page->setShowsFaceFacts(facts);
        tabs->setCurrentIndex(0);
        QTest::qWait(20);
        if (cold && !quillmere::bench::dropPageCache("bench_infofacts"))
            return -1.0;
        QElapsedTimer timer;
        timer.start();
        tabs->setCurrentIndex(4);
        form.repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        lines = view->document()->blockCount();
        return ms;
    };
    std::vector<double> with, without;
    qsizetype withLines = 0, withoutLines = 0;
    for (int i = 0; i < runs; ++i) {
        const double a = showOnce(false, withoutLines);
        const double b = showOnce(true, withLines);
        if (a < 0 || b < 0)
            return 1;
        without.push_back(a);
        with.push_back(b);
    }
    std::printf("Info tab with the faces' sections, \"%s\"%s (%lld lines, %d families installed): %.2f ms, "
                "max %.2f ms; the report alone (%lld lines): %.2f ms (median of %d)\n",
                qPrintable(family), cold ? " cold" : "", static_cast<long long>(withLines),
                form.installedFamilies().count(), median(with), *std::max_element(with.begin(), with.end()),
                static_cast<long long>(withoutLines), median(without), runs);
    return 0;
}
