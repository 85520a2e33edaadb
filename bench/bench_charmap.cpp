// One full paint of the character map (label, cell and enlarged size
// searches, grid, 224 cells, numbering, enlarged character) in the
// machine's fonts, at 776 x 355 and 1920 x 1000:
//   first   a family whose font the process never used, painted by a fresh
//           painter or by the painter that drew the map before (the page's);
//           each run is a process of its own, warmed up on other families;
//   repeat  the same painter painting the same map again;
//   literal every size searched the literal way (setShortcuts(false));
//   bare    the floor: filling an image of that size and drawing the 224
//           characters in a font already loaded;
//   new image  allocating and filling an image of that size in memory the
//           process has not used yet (what a fresh painter pays on top).
// Each paint with shortcuts is also checked against the literal picture.
//
//   bench_charmap [--runs 7] [--families "DejaVu Sans,Noto Sans"] [--numbering 2]
#include "platform/fontconfig/FontconfigSource.h"
#include "views/CharGrid.h"
#include "views/CharMapPainter.h"
#include "views/CharMapRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quillmere;

namespace {

const QList<QSize> Sizes{QSize(776, 355), QSize(1920, 1000)};

struct Stats
{
    std::vector<double> ms;
    [[nodiscard]] double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
    [[nodiscard]] double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

CharMapScene sceneOf(const QString &family, const QString &labelFamily, QSize size, int numbering)
{
    CharMapScene scene;
    scene.size = size;
    scene.family = family;
    scene.labelFamily = labelFamily;
    scene.noticeFamily = labelFamily;
    scene.text = QColor(0, 12, 149); // the default colours of the settings record
    scene.back = QColor(255, 255, 255);
    scene.numberMode = numbering;
    scene.selected = 0x41;
    return scene;
}

QFont cellFont(const QString &family, int pointSize)
{
    QFont font;
    font.setFamilies({family});
    font.setPointSize(pointSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// The floor: an image of the map's size filled, and the 224 characters
// drawn at their places in a font that is already loaded.
double barePaint(QImage &image, const QFont &font)
{
    const QSize size = image.size();
    return timeMs([&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(QColor(0, 12, 149));
        const QFontMetrics metrics = painter.fontMetrics();
        const CharGrid grid(size.width(), size.height());
        for (int code = CharGrid::FirstCode; code <= CharGrid::LastCode; ++code) {
            const QString text = CharMapRules::character(code, false);
            const QPoint at = grid.textPosition(code, metrics.horizontalAdvance(text), metrics.height());
            painter.drawText(at.x(), at.y() + metrics.ascent(), text);
        }
    });
}

// A process of its own, warmed up by a painter that has drawn two other
// families at this size (Qt's font machinery, the numbering's face and the
// allocator's handling of an image this large all settled), then timing
// the first paint of this family by a fresh painter or by that same one.
int firstPaintChild(const QStringList &args)
{
    auto value = [&](const char *name) { return args.value(args.indexOf(QLatin1String(name)) + 1); };
    const QString family = value("--first");
    const QString label = value("--label");
    const QStringList warm = value("--warm").split(QLatin1Char(','));
    const QStringList wh = value("--size").split(QLatin1Char('x'));
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    const int numbering = value("--numbering").toInt();
    const bool fresh = value("--painter") == QLatin1String("fresh");

    CharMapPainter kept;
    QImage shown; // the page keeps the image it shows
    for (const QString &other : warm)
        shown = kept.paint(sceneOf(other, label, size, numbering));
    CharMapPainter freshPainter;
    CharMapPainter &painter = fresh ? freshPainter : kept;
    const double ms = timeMs([&] { shown = painter.paint(sceneOf(family, label, size, numbering)); });
    std::printf("%.3f\n", ms);
    return shown.isNull() ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--first")))
        return firstPaintChild(args);

    auto option = [&](const char *name, const QString &fallback) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    const int runs = std::max(1, option("--runs", QStringLiteral("7")).toInt());
    const int numbering = option("--numbering", QStringLiteral("2")).toInt();

    FontconfigSource fontconfig;
    auto installed = [&](const QString &family) {
        return QString::fromStdString(fontconfig.matchFamily(family.toStdString())) == family;
    };
    QStringList families;
    if (const QString given = option("--families", QString()); !given.isEmpty()) {
        families = given.split(QLatin1Char(','));
    } else {
        // DejaVu Sans, a Noto face and a CJK face, where installed.
        for (const QStringList &choices :
             {QStringList{QStringLiteral("DejaVu Sans")},
              QStringList{QStringLiteral("Noto Sans"), QStringLiteral("Noto Serif")},
              QStringList{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Serif CJK JP"),
                          QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                          QStringLiteral("Droid Sans Fallback")}}) {
            for (const QString &family : choices) {
                if (installed(family)) {
                    families << family;
                    break;
                }
            }
        }
    }
    // The numbering's face, as the program resolves "Times New Roman".
    const QString label = QString::fromStdString(fontconfig.matchFamily("Times New Roman"));
    std::printf("%d runs each; numbering mode %d in \"%s\"; selected code 0x41\n", runs, numbering,
                qPrintable(label));
    std::printf("%-18s %-9s | %-15s | %-15s | %-15s | %-15s | %-6s | %-9s | %-5s %-5s %-5s\n", "family", "size",
                "first: fresh", "first: kept", "repeat", "literal", "bare", "new image", "fresh", "kept", "repeat");
    std::printf("%-18s %-9s | %-15s | %-15s | %-15s | %-15s | %-6s | %-9s | %-17s\n", "", "", "median / max ms",
                "median / max ms", "median / max ms", "first / median", "ms", "ms", "ratios to bare");

    for (const QSize size : Sizes) {
        for (const QString &family : families) {
            QStringList warm;
            for (const QString &other : {label, QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans Mono")})
                if (other != family && warm.size() < 2)
                    warm << other;
            auto firstPaints = [&](const char *painter) {
                Stats first;
                for (int i = 0; i < runs; ++i) {
                    QProcess child;
                    child.start(QCoreApplication::applicationFilePath(),
                                {QStringLiteral("--first"), family, QStringLiteral("--label"), label,
                                 QStringLiteral("--warm"), warm.join(QLatin1Char(',')), QStringLiteral("--numbering"),
                                 QString::number(numbering), QStringLiteral("--painter"), QLatin1String(painter),
                                 QStringLiteral("--size"),
                                 QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
                    child.waitForFinished(60000);
                    first.ms.push_back(child.readAllStandardOutput().trimmed().toDouble());
                }
                return first;
            };
            const Stats fresh = firstPaints("fresh"), kept = firstPaints("kept");

            const CharMapScene scene = sceneOf(family, label, size, numbering);
            CharMapPainter painter;
            // The first paint and the one after it fill the painter's two
            // images (a new size costs one "new image" each, once).
            QImage shown = painter.paint(scene);
            shown = painter.paint(scene);
            Stats repeat, literal, bare;
            for (int i = 0; i < runs; ++i)
                repeat.ms.push_back(timeMs([&] { shown = painter.paint(scene); }));
            const QImage quick = shown;

            CharMapPainter literalPainter;
            literalPainter.setShortcuts(false);
            QImage literalImage;
            for (int i = 0; i < std::max(runs / 2, 2); ++i)
                literal.ms.push_back(timeMs([&] { literalImage = literalPainter.paint(scene); }));
            const CharMapSizes a = painter.sizes(scene), b = literalPainter.sizes(scene);
            const bool same = quick == literalImage && a.label == b.label && a.cell == b.cell && a.enlarged == b.enlarged;

            // What a paint into memory the process never touched costs on top:
            // allocating and filling an image while the earlier ones are kept.
            Stats newImage;
            {
                std::vector<QImage> kept;
                for (int i = 0; i < runs; ++i)
                    newImage.ms.push_back(timeMs([&] {
                        kept.emplace_back(size, QImage::Format_RGB32);
                        kept.back().fill(Qt::white);
                    }));
            }

            const QFont font = cellFont(family, a.cell);
            QImage image(size, QImage::Format_RGB32);
            (void)barePaint(image, font); // load the font and fault the image in first
            for (int i = 0; i < runs; ++i)
                bare.ms.push_back(barePaint(image, font));

            std::printf("%-18s %4dx%-4d | %6.2f / %6.2f | %6.2f / %6.2f | %6.2f / %6.2f | %6.1f / %6.1f | %6.2f | %9.2f | %5.1f %5.1f %5.1f%s\n",
                        qPrintable(family), size.width(), size.height(), fresh.median(), fresh.max(), kept.median(),
                        kept.max(), repeat.median(), repeat.max(), literal.ms.front(), literal.median(), bare.median(), newImage.median(),
                        fresh.median() / bare.median(), kept.median() / bare.median(), repeat.median() / bare.median(),
                        same ? "" : "   PICTURE DIFFERS FROM THE LITERAL ONE");
            std::printf("%-18s %-9s   sizes: label %d, cell %d, enlarged %d\n", "", "", a.label, a.cell, a.enlarged);
        }
    }
    return 0;
}
