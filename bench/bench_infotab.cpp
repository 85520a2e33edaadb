// Showing the Info tab in the real window, the family chosen on the
// Installed list: the tab's show (the check for changed fonts, the family's
// files read, the report written into the view) and the window's paint that
// follows, against a bare baseline in the same run: a plain QTextEdit of
// the view's size given the same report as plain text, then painted. Fonts:
// whatever FONTCONFIG_FILE selects.
//
//   bench_infotab --family NAME [--runs 20] [--cold]
// --cold: the page cache dropped before each showing (root).

#include "BenchSupport.h"
#include "BenchWindow.h"
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using quillmere::bench::median;

namespace {

double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    quillmere::bench::InfoBench info(app.arguments(), "bench_infotab");
    if (!info.view)
        return 1;
    const QString &family = info.options.family;
    const int runs = info.options.runs;
    const bool cold = info.options.cold;
    quillmere::TFormDrumo &form = *info.bench.form;
    QTabWidget *tabs = info.tabs;
    QTextEdit *view = info.view;
    tabs->setCurrentIndex(4);
    QTest::qWait(200);
    const QString report = view->toPlainText();

    QTextEdit bare;
    bare.setReadOnly(true);
    bare.resize(view->size());
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        return 1;
    std::vector<double> base;
    for (int i = 0; i < runs; ++i) {
        bare.clear();
        QTest::qWait(10);
        base.push_back(msOf([&] {
            bare.setPlainText(report);
            bare.repaint();
        }));
    }
    bare.hide();

    std::vector<double> show, paint;
    for (int i = 0; i < runs; ++i) {
        tabs->setCurrentIndex(0);
        QTest::qWait(20);
        if (cold && !quillmere::bench::dropPageCache("bench_infotab"))
            return 1;
        show.push_back(msOf([&] { tabs->setCurrentIndex(4); }));
        paint.push_back(msOf([&] { form.repaint(); }));
    }
    std::vector<double> frame(show.size());
    std::transform(show.begin(), show.end(), paint.begin(), frame.begin(), std::plus<>());
    std::printf("Info tab, \"%s\"%s (%lld report lines, %d families installed): show %.2f ms + paint %.2f ms = "
                "%.2f ms, max %.2f ms (x%.1f baseline %.2f ms; median of %d)\n",
                qPrintable(family), cold ? " cold" : "", static_cast<long long>(report.count(u'\n') + 1),
                form.installedFamilies().count(), median(show), median(paint), median(frame),
                *std::max_element(frame.begin(), frame.end()), median(frame) / median(base), median(base), runs);
    return 0;
}
