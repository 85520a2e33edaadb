// Opening a large font file that is not installed and drawing its first
// row, against a bare QRawFont loaded from the same file and drawn the same
// way in the same run; then installing a file until fontconfig lists it.
// Usage (offscreen): bench_openfile [runs]
#include "platform/FontInstall.h"
#include "platform/FontconfigSource.h"
#include "ui/FilesWindow.h"
#include "ui/OpenedFacesModel.h"
#include "ui/OpenedFontFile.h"

#include "BenchSupport.h"
#include "FixtureFonts.h"
#include "SfntBuilder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <string>

using namespace quillmere;
using namespace quillmere::test;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Some 20,000 CJK glyphs and a filler table: a file of about 20 MB, as a
// large CJK font is.
QByteArray largeFont(char filler)
{
    std::string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + 20000; ++c) {
        text.push_back(char(0xE0 | (c >> 12)));
        text.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(char(0x80 | (c & 0x3F)));
    }
    SfntBuilder font = SfntBuilder::withFamily("Bench Large CJK");
    font.setCharacters(text);
    const FontBytes sized = font.build();
    const std::size_t target = 20u << 20;
    if (sized.size() < target)
        font.setRawTable("zfil", std::string(target - sized.size(), filler));
    const FontBytes bytes = font.build();
    return {reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())};
}

QImage rowImage()
{
    QImage image(800, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    // A file of its own for every load: Qt keeps a face it loaded from
    // bytes, so a second load of the same bytes would cost nothing.
    QStringList paths;
    for (int i = 0; i < 2 * runs; ++i) {
        paths << dir.filePath(QStringLiteral("large-cjk-%1.ttf").arg(i));
        QByteArray bytes = largeFont(char('b' + i));
        QFile out(paths.back());
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0)
            return 1;
    }
    const QString path = paths.front();
    std::printf("file: %.1f MB\n", double(QFileInfo(path).size()) / (1 << 20));

    std::vector<double> bare, ours;
    for (int run = 0; run < runs; ++run) {
        // The baseline: Qt alone, the file's bytes into a raw font, one line drawn.
        Clock::time_point start = Clock::now();
        {
            QFile in(paths[2 * run]);
            in.open(QIODevice::ReadOnly);
            const QRawFont face(in.readAll(), OpenedFacesModel::kSamplePixels);
            QImage image = rowImage();
            QPainter painter(&image);
            QGlyphRun glyphRun;
            glyphRun.setRawFont(face);
            const QList<quint32> glyphs = face.glyphIndexesForString(OpenedFaceDelegate::Sample);
            QList<QPointF> positions;
            QPointF pen(4, 40);
            for (const QPointF &advance : face.advancesForGlyphIndexes(glyphs)) {
                positions << pen;
                pen += advance;
            }
            glyphRun.setGlyphIndexes(glyphs);
            glyphRun.setPositions(positions);
            painter.drawGlyphRun({}, glyphRun);
        }
        bare.push_back(msSince(start));

        // The program's way: read and check, the faces' model, the row painted.
        start = Clock::now();
        {
            const std::vector<OpenedFontFile> files{openFontFile(paths[2 * run + 1])};
            OpenedFacesModel model;
            model.assign(files);
            if (!files[0].ok() || model.rowCount() != 1
                || !model.index(0, 0).data(OpenedFacesModel::RawFaceRole).value<QRawFont>().isValid()) {
                std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(files[0].path), qPrintable(files[0].reason));
                return 1;
            }
            OpenedFaceDelegate delegate;
            QImage image = rowImage();
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = image.rect();
            option.fontMetrics = QFontMetrics(QApplication::font());
            option.palette = QApplication::palette();
            delegate.paint(&painter, option, model.index(0, 0));
        }
        ours.push_back(msSince(start));
    }
    const double b = bench::median(bare), o = bench::median(ours);
    std::printf("open + first row: bare QRawFont %.1f ms, Quillmere %.1f ms, ratio %.2f (median of %d)\n", b, o,
                o / b, runs);

    // Installing: the copy, fontconfig's cache of the folder, a rebuilt configuration.
    const std::filesystem::path root = QFile::encodeName(dir.path()).toStdString();
    if (!writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"))
        return 1;
    FontconfigSource source(QString::fromStdString((root / "fonts.conf").string()));
    const OpenedFontFile large = openFontFile(path);
    std::vector<double> installs;
    for (int run = 0; run < runs; ++run) {
        const QString name = QStringLiteral("copy-%1.ttf").arg(run);
        const Clock::time_point start = Clock::now();
        const InstallResult result = installFont(large.data, name, dir.filePath(QStringLiteral("fonts")));
        source.refreshFolderCache(dir.filePath(QStringLiteral("fonts")));
        source.rebuild();
        const bool listed = !source.facesOfFamily("Bench Large CJK").empty();
        installs.push_back(msSince(start));
        if (result.status != InstallStatus::Installed || !listed)
            return 1;
    }
    std::printf("install (20 MB) until fontconfig lists it: %.1f ms (median of %d)\n", bench::median(installs), runs);
    return 0;
}
