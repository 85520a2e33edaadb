// Typing into the sample text field of the Installed page: the time from a
// keystroke to the list painted with the new text, against a bare repaint
// of the same screen with nothing changed (the floor), and against a model
// reset per keystroke (what the lists never do: it also moves the selection
// and the scroll position). Also: how much of the list each keystroke
// repaints. Fonts: whatever FONTCONFIG_FILE selects (bench/sampletext.sh
// runs it over a generated set of 1,500 families).
//
//   bench_sampletext [--rows 30] [--keys 200]
#include "BenchWindow.h"
#include "fontlist/FamilyListModel.h"
#include "ui/mainwindow/TFormDrumo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Stats
{
    std::vector<double> ms;
    [[nodiscard]] double median()
    {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[ms.size() / 2];
    }
    void print(const char *label)
    {
        if (ms.empty())
            return;
        std::sort(ms.begin(), ms.end());
        std::printf("%-28s n %4zu  median %7.3f ms  p90 %7.3f ms  max %7.3f ms\n", label, ms.size(), ms[ms.size() / 2],
                    ms[ms.size() * 9 / 10], ms.back());
    }
};

// Counts the rows painted: the height of each paint event's region.
class PaintCounter final : public QObject
{
public:
    int pixels = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            pixels += static_cast<QPaintEvent *>(event)->region().boundingRect().height();
        }
        return false;
    }
};

// One step, then the event loop until the list has painted.
double timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rows = 30;
    int keys = 200;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt();
        if (args[i] == QLatin1String("--keys"))
            keys = args[i + 1].toInt();
    }

    quillmere::bench::BenchWindow bench;
    quillmere::TFormDrumo &form = *bench.form;
    auto *view = form.findChild<QTableView *>(QStringLiteral("ListView1"));
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("EditSampleTextAll"));
    auto *model = qobject_cast<quillmere::FamilyListModel *>(view->model());
    const int rowHeight = view->verticalHeader()->defaultSectionSize();
    form.show();
    form.resize(form.width(), form.height() - view->viewport()->height() + rows * rowHeight);
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    // A screen in the middle of the list, every font on it opened.
    const int middle = view->model()->rowCount() / 2;
    view->verticalScrollBar()->setValue(middle);
    for (int i = 0; i < 3; ++i) {
        view->viewport()->repaint();
        QTest::qWait(100);
    }
    edit->setFocus();
    QTest::qWait(50);

    PaintCounter counter;
    view->viewport()->installEventFilter(&counter);
    const QString phrase = QStringLiteral("Sphinx of black quartz, judge my vow. ");
    Stats bare, typed, reset;
    for (int i = 0; i < keys; ++i) {
        if (edit->text().size() >= 60)
            edit->clear(); // not timed
        QCoreApplication::processEvents();
        bare.ms.push_back(timed([&] { view->viewport()->update(); }));
        const int before = counter.pixels;
        const QChar c = phrase.at(i % phrase.size());
        typed.ms.push_back(timed([&] { QTest::keyClick(edit, c.toLatin1()); }));
        if (i == 0)
            std::printf("one keystroke repaints %d px of a %d px viewport (%d rows of %d)\n", counter.pixels - before,
                        view->viewport()->height(), (counter.pixels - before + rowHeight - 1) / rowHeight,
                        view->model()->rowCount());
        reset.ms.push_back(timed([&] { model->reload(); }));
        view->verticalScrollBar()->setValue(middle); // the reset went to the top
        QCoreApplication::processEvents();
    }
    std::printf("families %d, %d rows a screen, row height %d px, %d keystrokes\n", view->model()->rowCount(), rows,
                rowHeight, keys);
    const double floor = bare.median();
    const double key = typed.median();
    const double whole = reset.median();
    bare.print("bare repaint (floor)");
    typed.print("keystroke to painted list");
    reset.print("model reset (not used)");
    std::printf("keystroke / floor %.2f;  model reset / floor %.2f\n", key / floor, whole / floor);
    form.requestClose();
    return 0;
}
