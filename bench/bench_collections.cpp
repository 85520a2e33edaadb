// What opening font collections costs in memory: the desktop's Noto CJK
// collections (or the files given) opened as a person opens them, each face's
// row drawn once, then closed. Against Qt alone in the same run: the same
// files handed to Qt as application fonts and their faces drawn.
//
//   bench_collections [--bare] [FILE...]
//
// Prints the resident memory before, after opening and after closing, and
// the growth as a ratio to the files' size on disk (bench/collections.sh
// runs both ways).

#include "fontfiles/OpenedFonts.h"

#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <malloc.h>

using namespace quillmere;

namespace {

void drawRow(const QString &family)
{
    QFont font(family);
    font.setPixelSize(32);
    font.setStyleStrategy(QFont::NoFontMerging);
    QImage image(600, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(QPointF(4, 36), QStringLiteral("\u4E00\u4E8C\u4E09\u56DB\u4E94 \uAC00\uB098\uB2E4 \u3042\u3044\u3046"));
}

double mib(long kib)
{
    return double(kib) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList paths = app.arguments().mid(1);
    const bool bare = paths.removeAll(QStringLiteral("--bare")) > 0;
    if (paths.isEmpty()) {
        for (const QString &name : {QStringLiteral("NotoSansCJK-Regular.ttc"), QStringLiteral("NotoSansCJK-Bold.ttc"),
                                    QStringLiteral("NotoSerifCJK-Regular.ttc"), QStringLiteral("NotoSerifCJK-Bold.ttc")}) {
            const QString path = QStringLiteral("/usr/share/fonts/opentype/noto/") + name;
            if (QFileInfo::exists(path))
                paths << path;
        }
    }
    if (paths.isEmpty()) {
        std::fprintf(stderr, "no files: install fonts-noto-cjk or name the files\n");
        return 1;
    }
    qint64 disk = 0;
    for (const QString &path : paths)
        disk += QFileInfo(path).size();
    drawRow(QGuiApplication::font().family()); // Qt's own start is not the files' cost
    malloc_trim(0);
    const long before = bench::statusKiB("VmRSS");

    OpenedFonts fonts;
    std::vector<int> bareIds;
    int faces = 0;
    for (const QString &path : paths) {
        if (bare) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
            bareIds.push_back(id);
            for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
                drawRow(family);
                ++faces;
            }
        } else {
            const OpenedFonts::Outcome outcome = fonts.open(path);
            if (!outcome.opened) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(outcome.problem));
                return 1;
            }
        }
    }
    for (const OpenedFace &face : fonts.faces()) {
        drawRow(face.family);
        ++faces;
    }
    const long opened = bench::statusKiB("VmRSS");
    fonts.closeAll();
    for (const int id : bareIds)
        QFontDatabase::removeApplicationFont(id);
    drawRow(QGuiApplication::font().family()); // Qt lets go of the closed faces' engines
    malloc_trim(0);
    const long closed = bench::statusKiB("VmRSS");

    std::printf("%s: %lld files, %d faces, %.1f MiB on disk\n", bare ? "bare Qt" : "Quillmere",
                static_cast<long long>(paths.size()), faces, double(disk) / (1 << 20));
    std::printf("resident: %.1f MiB before, %.1f MiB open (+%.1f MiB, %.2f times the files), %.1f MiB closed\n",
                mib(before), mib(opened), mib(opened - before), double(opened - before) * 1024.0 / double(disk),
                mib(closed));
    return 0;
}
