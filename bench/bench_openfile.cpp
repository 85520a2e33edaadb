// Opening a large font file that is not installed and drawing its first
// row, against a bare QRawFont loaded from the same file and drawn the same
// way in the same run; then showing it on the Zoom tab, against Qt alone
// taking the file as an application font and painting the same lines; then
// installing a file until the Installed list shows it, against a copy and a
// fresh fontconfig configuration that lists it. The main window takes the
// fonts FONTCONFIG_FILE selects (the machine's, or bench/bigset.sh's).
// Usage (offscreen): bench_openfile [runs]
#include "fontfiles/OpenedFonts.h"
#include "platform/files/FontFileLoad.h"
#include "platform/files/FontInstall.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "ui/painting/FaceSamples.h"
#include "ui/windows/FilesWindow.h"
#include "ui/windows/OpenedFacesModel.h"
#include "ui/pages/ZoomPage.h"
#include "views/ZoomDocument.h"

#include "BenchSupport.h"
#include "BenchWindow.h"
#include "FixtureFonts.h"
#include "SfntBuilder.h"
#include "TestText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTextEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include <chrono>
#include <unistd.h>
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
QByteArray largeFont(char filler, std::string_view family = "Bench Large CJK")
{
    std::string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + 20000; ++c) {
        text.push_back(char(0xE0 | (c >> 12)));
        text.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(char(0x80 | (c & 0x3F)));
    }
    SfntBuilder font = SfntBuilder::withFamily(family);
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

// The file's bytes, read as the program reads them (one read loop into
// one buffer), so that both sides of a comparison pay the same for it.
// QFile's buffered read took tens of milliseconds over 20 MB here.
QByteArray readWhole(const QString &path)
{
    return loadFile(path).data;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// Qt alone: the file's bytes, read before as the program reads them on
// opening, as an application font; the Zoom tab's lines painted in a text
// view already shown.
double bareZoom(QTextEdit &edit, const QByteArray &file)
{
    const Clock::time_point start = Clock::now();
    const int id = QFontDatabase::addApplicationFontFromData(file);
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    // What the Zoom tab draws of a face without Latin letters: its own.
    const QString ideographs = codeRun(0x4E00, 0x4E13);
    edit.clear();
    QTextCursor cursor(edit.document());
    for (const int size : ZoomSizes) {
        QTextCharFormat format;
        format.setFontFamilies({family});
        format.setFontPointSize(size);
        format.setFontStyleStrategy(QFont::NoFontMerging);
        cursor.insertText(QStringLiteral("%1 ").arg(size) + ideographs + u'\n', format);
    }
    edit.viewport()->repaint();
    return msSince(start);
}

// The family's name listed by a fresh fontconfig configuration.
bool freshConfigLists(const char *family)
{
    FcConfig *config = FcInitLoadConfigAndFonts();
    FcPattern *pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *set = FcFontList(config, pattern, objects);
    const bool found = set && set->nfont > 0;
    FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    // Installing writes into the user's font folder: one of the bench's own.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The main window, and Qt's fonts as the program sets them up (Qt lists
    // only the interface's fonts and those handed to it), before anything
    // draws text.
    bench::BenchWindow bench;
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
    ::sync();
    const QString path = paths.front();
    std::printf("file: %.1f MB\n", double(QFileInfo(path).size()) / (1 << 20));

    std::vector<double> bare, ours;
    // Kept open: each file is new memory to the process, as in use.
    std::vector<std::unique_ptr<OpenedFonts>> opened;
    // The row's text is chosen from what the face can draw, as in the program.
    const FaceSamples samples;
    for (int run = 0; run < runs; ++run) {
        // The baseline: Qt alone, the file's bytes into a raw font, one line drawn.
        Clock::time_point start = Clock::now();
        {
            const QRawFont face(readWhole(paths[2 * run]), OpenedFacesModel::kSamplePixels);
            QImage image = rowImage();
            QPainter painter(&image);
            QGlyphRun glyphRun;
            glyphRun.setRawFont(face);
            // The row's text: the face has no Latin letters.
            const QList<quint32> glyphs = face.glyphIndexesForString(codeRun(0x4E00, 0x4E13));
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

        // The program's way: read and check, the face handed to Qt under a
        // name of its own, the faces' model, the row painted.
        start = Clock::now();
        {
            OpenedFonts &fonts = *opened.emplace_back(std::make_unique<OpenedFonts>());
            const OpenedFonts::Outcome outcome = fonts.open(paths[2 * run + 1]);
            OpenedFacesModel model(&fonts);
            model.setSampleChooser([&](const QString &) { return samples.sampleFor(fonts.coverage(0)); });
            if (!outcome.opened || model.rowCount() != 1
                || !model.index(0, 0).data(OpenedFacesModel::RawFaceRole).value<QRawFont>().isValid()) {
                std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(outcome.path), qPrintable(outcome.problem));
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

    // The Zoom tab of a file just opened, against Qt alone.
    TFormDrumo &form = *bench.form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QTextEdit *zoom = form.findChild<ZoomPage *>()->findChild<QTextEdit *>();
    std::vector<double> bareZooms, zooms;
    QTextEdit bareView;
    bareView.resize(zoom->size());
    bareView.show();
    // Every file written and on disk first: a file read while it is being
    // written back costs ten times as much.
    for (int run = 0; run < runs; ++run) {
        if (!write(dir.filePath(QStringLiteral("zoom-%1.ttf").arg(run)), largeFont(char('m' + run)))
            || !write(dir.filePath(QStringLiteral("zoom-bare-%1.ttf").arg(run)), largeFont(char('M' + run))))
            return 1;
    }
    ::sync();
    for (int run = 0; run < runs; ++run) {
        const QString fresh = dir.filePath(QStringLiteral("zoom-%1.ttf").arg(run));
        const QString other = dir.filePath(QStringLiteral("zoom-bare-%1.ttf").arg(run));
        bareZooms.push_back(bareZoom(bareView, readWhole(other)));
        form.openFontFiles({fresh});
        const Clock::time_point start = Clock::now();
        form.chooseOpenedFace(form.openedFaces()->rowCount() - 1, true);
        zoom->viewport()->repaint();
        zooms.push_back(msSince(start));
    }
    const double bz = bench::median(bareZooms), oz = bench::median(zooms);
    std::printf("Zoom tab of the opened file: bare Qt %.1f ms, Quillmere %.1f ms, ratio %.2f (median of %d)\n", bz, oz,
                oz / bz, runs);

    // Installing: the copy, fontconfig's cache of the folder, the Installed
    // list rebuilt and painted; against a copy and a fresh configuration.
    const QString userFonts = home.path() + QStringLiteral("/fonts");
    std::vector<double> bareInstalls, installs;
    for (int run = 0; run < runs; ++run) {
        const std::string family = "Bench Install " + std::to_string(run);
        const QString source = dir.filePath(QStringLiteral("install-%1.ttf").arg(run));
        const QByteArray bytes = largeFont(char('a' + run), family);
        if (!write(source, bytes))
            return 1;
        Clock::time_point start = Clock::now();
        const std::string bareFamily = family + " bare";
        QDir().mkpath(userFonts);
        if (!write(userFonts + QStringLiteral("/bare-%1.ttf").arg(run), largeFont(char('A' + run), bareFamily)))
            return 1;
        const bool bareListed = freshConfigLists(bareFamily.c_str());
        bareInstalls.push_back(msSince(start));

        form.openFontFiles({source});
        start = Clock::now();
        form.installOpenedFile(int(form.openedFiles().size()) - 1);
        form.repaint();
        installs.push_back(msSince(start));
        if (!bareListed || form.installedFamilies().indexOf(family) < 0) {
            std::fprintf(stderr, "%s is not listed after installing\n", family.c_str());
            return 1;
        }
    }
    const double bi = bench::median(bareInstalls), oi = bench::median(installs);
    std::printf("install (20 MB) until the Installed list shows it: bare copy + fresh fontconfig %.1f ms, "
                "Quillmere %.1f ms, ratio %.2f (median of %d, %d installed families)\n",
                bi, oi, oi / bi, runs, form.installedFamilies().count());
    return 0;
}
