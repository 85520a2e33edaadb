// The Characters tab over a large face: opening it, each scroll frame, the
// memory it adds (and what stays once it is left: up to 45 s), switching
// faces, and one keystroke of the name search,
// each against a bare baseline measured in the same run (a plain widget
// painting the same screen of cells in the same font; a plain scan of as
// many bytes as the face's names take).
//
//   QT_QPA_PLATFORM=offscreen build/bench_repertoire [--family NAME] [--runs N]
//
// The face is Noto Sans CJK JP when it is installed, else NAME, else the
// installed family with the most characters; the benchmark says which.
#include "BenchSupport.h"
#include "BenchWindow.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "ui/painting/RepertoireView.h"
#include "unicode/CharacterInfo.h"
#include "unicode/CharacterLookup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace quillmere;
using quillmere::bench::median;
using quillmere::bench::statusKiB;

namespace {

using Clock = std::chrono::steady_clock;

template<typename F>
double msOf(F &&work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The floor of a paint: one screen of cells, each a rectangle and one
// character in the face, nothing else known about them.
class BareCells final : public QWidget
{
public:
    BareCells(QFont font, int cell, std::vector<char32_t> codes)
        : m_font(std::move(font))
        , m_cell(cell)
        , m_codes(std::move(codes))
    {
        m_font.setStyleStrategy(QFont::NoFontMerging);
        m_font.setPixelSize(cell / 2);
    }
    std::size_t first = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setFont(m_font);
        const int columns = std::max(1, width() / m_cell);
        const int rows = height() / m_cell + 1;
        for (int i = 0; i < columns * rows && !m_codes.empty(); ++i) {
            const QRect r(i % columns * m_cell, i / columns * m_cell, m_cell, m_cell);
            const char32_t c = m_codes[(first + std::size_t(i)) % m_codes.size()];
            painter.setPen(Qt::gray);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            painter.setPen(Qt::black);
            painter.drawText(r, Qt::AlignCenter, QString::fromUcs4(&c, 1));
        }
    }

private:
    QFont m_font;
    int m_cell;
    std::vector<char32_t> m_codes;
};

void report(const char *what, const std::vector<double> &times, double bare, double target)
{
    std::printf("  %-34s median %7.2f ms, max %7.2f ms  (x%.1f bare %.2f ms; target %.0f ms)\n", what, median(times),
                *std::max_element(times.begin(), times.end()), bare > 0 ? median(times) / bare : 0.0, bare, target);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString asked;
    int runs = 15;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--family"))
            asked = args[i + 1];
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(3, args[i + 1].toInt());
    }

    quillmere::bench::BenchWindow bench;
    TFormDrumo &form = *bench.form;
    form.resize(1280, 900);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    const FamilyCatalogue &catalogue = form.installedFamilies();

    // The face: Noto Sans CJK JP, else the one asked for, else the largest.
    std::string family = "Noto Sans CJK JP";
    const char *why = "installed";
    if (catalogue.indexOf(family) < 0) {
        family = asked.toStdString();
        why = "asked for";
        if (asked.isEmpty() || catalogue.indexOf(family) < 0) {
            why = "the largest installed face (Noto Sans CJK is not installed)";
            std::size_t most = 0;
            for (int row = 0; row < catalogue.count(); ++row) {
                const std::size_t size = bench.fonts.matchedCoverage(catalogue.name(row), false, false).characters.size();
                if (size > most) {
                    most = size;
                    family = catalogue.name(row);
                }
            }
        }
    }
    const CodePointSet face = bench.fonts.matchedCoverage(family, false, false).characters;
    const int row = catalogue.indexOf(family);
    // Another face to switch to and back: the row before or after.
    const int other = row > 0 ? row - 1 : row + 1;
    std::printf("Characters tab: \"%s\" (%s), %zu characters; %d families installed\n", family.c_str(), why,
                face.size(), catalogue.count());

    auto *tabs = form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    auto *view = form.findChild<RepertoireView *>(QStringLiteral("RepertoireView"));
    auto *find = form.findChild<QLineEdit *>(QStringLiteral("EditFindName"));
    form.cursor().selectInstalled(row);
    tabs->setCurrentIndex(0);
    QTest::qWait(50);

    // Opening: the tab shown for the face, and its first paint.
    const long rssBefore = statusKiB("VmRSS");
    const double open = msOf([&] {
        form.actions().ShowRepertoire->trigger();
        view->viewport()->repaint();
    });
    const long rssOpen = statusKiB("VmRSS");

    // The floor: a plain widget painting the same screen in the same face.
    std::vector<char32_t> codes;
    for (const auto &range : face.ranges())
        for (char32_t c = range.first; c <= range.last && codes.size() < 200000; ++c)
            codes.push_back(c);
    BareCells bare(view->font().family() == QString() ? QFont() : QFont(QString::fromStdString(family)),
                   view->cellSize(), codes);
    bare.resize(view->viewport()->size());
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        return 1;
    std::vector<double> bareFrames;
    for (int i = 0; i < runs * 4; ++i) {
        bare.first += std::size_t(3 * std::max(1, bare.width() / view->cellSize()));
        bareFrames.push_back(msOf([&] { bare.repaint(); }));
    }
    bare.hide();
    const double bareFrame = median(bareFrames);

    // Its floor: the bare widget's first paint in a face of the same kind
    // that nothing drew before (Qt opens the font and draws its glyphs).
    double bareOpen = 0;
    std::string coldFamily;
    for (const char *candidate : {"Noto Serif CJK JP", "Noto Sans CJK KR", "Noto Serif CJK KR"}) {
        if (catalogue.indexOf(candidate) >= 0 && candidate != family) {
            coldFamily = candidate;
            break;
        }
    }
    if (!coldFamily.empty()) {
        BareCells cold(QFont(QString::fromStdString(coldFamily)), view->cellSize(), codes);
        cold.resize(view->viewport()->size());
        cold.show();
        if (!QTest::qWaitForWindowExposed(&cold))
            return 1;
        // The expose painted it once already: that paint is the cold one.
        cold.hide();
        BareCells colder(QFont(QString::fromStdString(coldFamily)), view->cellSize(), codes);
        colder.first = codes.size() / 2; // glyphs not drawn by the expose
        colder.resize(view->viewport()->size());
        colder.setAttribute(Qt::WA_DontShowOnScreen);
        colder.show();
        bareOpen = msOf([&] { colder.repaint(); });
    }
    std::printf("  %-34s %7.2f ms  (x%.1f bare warm paint %.2f ms; target 50 ms)\n", "open (first showing)", open,
                open / bareFrame, bareFrame);
    if (bareOpen > 0)
        std::printf("  %-34s %7.2f ms  (a first paint of new glyphs in %s: x%.1f)\n", "bare cold paint", bareOpen,
                    coldFamily.c_str(), open / bareOpen);
    std::vector<double> charset, blocks;
    for (int i = 0; i < runs; ++i) {
        CodePointSet read;
        charset.push_back(msOf([&] { read = bench.fonts.matchedCoverage(family, false, false).characters; }));
        blocks.push_back(msOf([&] { (void)blockCoverage(read).size(); }));
    }
    std::printf("  %-34s %7.2f ms, its blocks %.2f ms\n", "of which: fontconfig's character set", median(charset),
                median(blocks));

    // Switching faces while the tab is shown: away and back.
    std::vector<double> toOther, back;
    for (int i = 0; i < runs; ++i) {
        toOther.push_back(msOf([&] {
            form.cursor().selectInstalled(other);
            view->viewport()->repaint();
        }));
        back.push_back(msOf([&] {
            form.cursor().selectInstalled(row);
            view->viewport()->repaint();
        }));
    }
    report("switch to the face again", back, bareFrame, 50);
    report("switch to its neighbour", toOther, bareFrame, 50);

    // Scrolling: three rows a frame through the face.
    QScrollBar *bar = view->verticalScrollBar();
    std::vector<double> frames;
    for (int value = 0; value <= bar->maximum() && frames.size() < 2000; value += 3 * view->cellSize())
        frames.push_back(msOf([&] {
            bar->setValue(value);
            view->viewport()->repaint();
        }));
    report("scroll frame (3 rows)", frames, bareFrame, 16);
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  %-34s 90%% within %.2f ms, 99%% within %.2f ms (%zu frames; the slow ones draw glyphs Qt "
                "has not drawn before)\n",
                "", sorted[sorted.size() * 9 / 10], sorted[sorted.size() * 99 / 100], sorted.size());
    std::vector<double> again;
    for (int value = 0; value <= bar->maximum() && again.size() < 200; value += 3 * view->cellSize())
        again.push_back(msOf([&] {
            bar->setValue(value);
            view->viewport()->repaint();
        }));
    report("scroll frame, glyphs drawn before", again, bareFrame, 16);
    const long rssScrolled = statusKiB("VmRSS");

    // The name search, key by key; the first key reads the face's names.
    std::vector<double> keys;
    double firstKey = 0;
    for (const char *words : {"arrow", "check mark", "cjk ideograph", "hiragana letter", "a"}) {
        find->clear();
        QString typed;
        for (const char *c = words; *c; ++c) {
            typed += QLatin1Char(*c);
            const double ms = msOf([&] {
                find->setText(typed);
                view->viewport()->repaint();
            });
            if (firstKey == 0)
                firstKey = ms;
            else
                keys.push_back(ms);
        }
    }
    find->clear();
    std::vector<double> builds;
    for (int i = 0; i < 5; ++i)
        builds.push_back(msOf([&] { const CharacterNameIndex built(face); }));
    const CharacterNameIndex index(face);
    const std::string scan(index.bytes(), 'X');
    std::vector<double> bareKeys;
    volatile std::size_t sink = 0;
    for (int i = 0; i < runs; ++i)
        bareKeys.push_back(msOf([&] { sink = sink + scan.find("ARROW"); }));
    std::printf("  %-34s %7.2f ms  (reads the face's names: %.2f ms alone, index %.0f KiB)\n",
                "first key of the search", firstKey, median(builds), double(index.bytes()) / 1024);
    report("each further key (with its paint)", keys, bareFrame, 20);
    std::printf("  %-34s %7.3f ms\n", "a bare scan of as many bytes", median(bareKeys));
    const long rssSearched = statusKiB("VmRSS");
    // Leaving the tab lets Qt free the face's engine and its glyphs when its
    // font cache next sheds unused engines (a timer of Qt's, every ten
    // seconds or so), and the program hands the freed heap back: the
    // character map tab, which draws one screen of the same face, is shown
    // instead, for up to 45 s.
    tabs->setCurrentIndex(3);
    QElapsedTimer left;
    left.start();
    long rssLeft = statusKiB("VmRSS");
    double settled = 0;
    while (left.elapsed() < 45000) {
        QTest::qWait(1000);
        if (const long now = statusKiB("VmRSS"); now < rssLeft - 1024) {
            rssLeft = now;
            settled = double(left.elapsed()) / 1000;
        }
    }
    std::printf("  memory: %+ld KiB on opening, %+ld KiB after scrolling the whole face (%+ld KiB with searching; "
                "the tab shown), %+ld KiB once the tab is left (after %.0f s; target: under 30 MiB)\n",
                rssOpen - rssBefore, rssScrolled - rssBefore, rssSearched - rssBefore, rssLeft - rssBefore, settled);
    return 0;
}
