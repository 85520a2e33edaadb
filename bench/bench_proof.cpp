// The proofs as PDF over the machine's fonts: the Selected list of 100
// families, and the current family Noto Sans CJK JP (every character),
// each against a bare QPdfWriter drawing the same texts in the same faces.
//   QT_QPA_PLATFORM=offscreen build/bench_proof [--runs N] [--out DIR]
#include "BenchWindow.h"

#include "platform/fontconfig/FontconfigSource.h"
#include "views/Proof.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quillmere;
using namespace quillmere::bench;

namespace {

// Takes the vector by value, so the caller's timings keep their order. The list must not be empty.
// With an even count the upper middle value is taken: of 4 values, index 2.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A bare writer: A4, the program's margins.
struct BareWriter
{
    BareWriter() : writer(&buffer)
    {
        // The page layout is set before a painter begins on the writer, so the first page already
        // has it.
        buffer.open(QIODevice::WriteOnly);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    }
    // Declared before the writer: members are built in this order and destroyed in reverse, so the
    // writer's device outlives it.
    QBuffer buffer;
    QPdfWriter writer;
};

// Converts points to the device's pixels, cutting off the fraction: at 1200 dots per inch, 11
// points is 183.3 and becomes 183. Without merging, a character the family lacks is not drawn from
// another font, so the time stays that of the named face.
QFont pixelFont(const QString &family, double points, const QPaintDevice &device)
{
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setPixelSize(int(points * device.logicalDpiY() / 72.0));
    return font;
}

// The families' names and samples at three sizes, one after another.
qint64 bareList(const QStringList &families)
{
    BareWriter bare;
    QPainter painter(&bare.writer);
    double y = 0;
    const double height = bare.writer.height();
    for (const QString &family : families) {
        // 11 points marks the line with the family's name, set in DejaVu Sans to stay readable for
        // symbol fonts; the other three sizes draw the sample in the family itself.
        for (const double points : {11.0, 12.0, 18.0, 28.0}) {
            const QFont font = pixelFont(points == 11.0 ? QStringLiteral("DejaVu Sans") : family, points, bare.writer);
            const double line = QFontMetricsF(font, &bare.writer).lineSpacing();
            if (y + line > height) {
                bare.writer.newPage();
                y = 0;
            }
            painter.setFont(font);
            painter.drawText(QPointF(0, y + line), points == 11.0 ? family : QStringLiteral("AaBbCcDdEeFfGgHhIi 1234567890"));
            y += line;
        }
    }
    // Ending the painter finishes the PDF, so the size read next covers the whole document.
    painter.end();
    return bare.buffer.size();
}

// Every character in cells of 16 to a row, each with its code.
qint64 bareCharacters(const QString &family, const CodePointSet &characters)
{
    BareWriter bare;
    QPainter painter(&bare.writer);
    const double cell = bare.writer.width() / 16.0;
    // pixelFont wants points, so half a cell in pixels is turned into points here and back into
    // pixels there.
    const QFont glyph = pixelFont(family, cell * 0.5 * 72.0 / bare.writer.logicalDpiY(), bare.writer);
    const QFont label = pixelFont(QStringLiteral("DejaVu Sans"), 5, bare.writer);
    double y = 0;
    int column = 0;
    for (const CodePointSet::Range &range : characters.ranges()) {
        for (char32_t code = range.first; code <= range.last; ++code) {
            // The row is wrapped before a character is drawn, not after, so a full last row leaves
            // no blank page behind.
            if (column == 16) {
                column = 0;
                y += cell * 1.2;
                // A row is 1.2 cells high: the character's baseline lies at 0.62 and its code's at
                // 1.1, both inside the row.
                if (y + cell * 1.2 > bare.writer.height()) {
                    bare.writer.newPage();
                    y = 0;
                }
            }
            painter.setFont(glyph);
            painter.drawText(QPointF(column * cell, y + cell * 0.62), QString::fromUcs4(&code, 1));
            painter.setFont(label);
            painter.drawText(QPointF(column * cell, y + cell * 1.1), QString::number(quint32(code), 16));
            ++column;
        }
    }
    painter.end();
    return bare.buffer.size();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int runs = 3;
    QString out;
    // An option needs a value after it; one standing last is ignored. A count that is no number
    // reads as 0 and is raised to 1, so median always gets a value.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        if (args[i] == QLatin1String("--out"))
            out = args[i + 1];
    }
    BenchWindow bench;
    TFormDrumo &form = *bench.form;
    const FamilyCatalogue &catalogue = form.installedFamilies();
    if (catalogue.count() < 2) {
        std::fprintf(stderr, "bench_proof: too few installed families\n");
        return 1;
    }

    // 100 families spread over the catalogue, made the Selected list as a
    // person imports them.
    QTemporaryDir scratch;
    QStringList families;
    QByteArray names;
    for (int i = 0; i < 100; ++i) {
        // With 250 families the steps pick rows 0, 2, 5, 7 and so on. With 40, rows repeat, and
        // the check below keeps each name once, so the list is shorter than 100. The wide type
        // keeps the product from overflowing.
        const std::string &name = catalogue.name(int((long long)i * catalogue.count() / 100));
        if (!families.contains(QString::fromStdString(name))) {
            families << QString::fromStdString(name);
            names += QByteArray::fromStdString(name) + '\n';
        }
    }
    const QString list = scratch.filePath(QStringLiteral("list.txt"));
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly) || file.write(names) != names.size())
        return 1;
    // Closing flushes the names to disk before the import reads them.
    file.close();
    // Set before the import, so that its request for a path is answered with the list just
    // written. The lambda refers to the local string, which lives until main ends.
    form.setPathChooser([&](TFormDrumo::PathRequest) { return list; });
    form.ImportSelectedExecute();
    const auto keep = [](long long, long long) { return true; };
    const auto pdf = [&](const char *name) {
        // Without --out the proofs go to the temporary directory, which is removed at exit.
        return out.isEmpty() ? scratch.filePath(QString::fromLatin1(name)) : QDir(out).filePath(QString::fromLatin1(name));
    };

    std::vector<double> program, bare;
    // Both sides are timed in turn within each run, so a change in the machine's load touches
    // both. With three runs the median drops a slow first one.
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        if (!form.saveProofPdf(TFormDrumo::ProofKind::SelectedList, pdf("selected.pdf"), keep))
            return 1;
        program.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        // This side draws into memory, while the program's time includes saving its file.
        bareList(families);
        bare.push_back(clock.nsecsElapsed() / 1e6);
    }
    // Each run saves to the same path, so the size is that of the last run's file.
    std::printf("Selected list of %lld families: %.0f ms (bare QPdfWriter, same texts: %.0f ms), ratio %.2f, %lld KB\n",
                (long long)form.selectedFonts().count(), median(program), median(bare), median(program) / median(bare),
                (long long)QFileInfo(pdf("selected.pdf")).size() / 1024);

    QString family = QStringLiteral("Noto Sans CJK JP");
    int row = catalogue.indexOf(family.toStdString());
    if (row < 0) {
        std::printf("Noto Sans CJK JP is not installed: the current-family proof of %s instead\n",
                    catalogue.name(0).c_str());
        // Row 0 exists, since a catalogue of fewer than two families has already ended the run.
        row = 0;
        family = QString::fromStdString(catalogue.name(0));
    }
    // The current-family proof follows the cursor, so the row is selected before the timed runs.
    form.cursor().selectInstalled(row);
    const CodePointSet characters = bench.fonts.matchedCoverage(family.toStdString(), false, false).characters;
    long long count = 0;
    // Ranges include both ends, hence the 1: 0x41 to 0x5A counts 26.
    for (const CodePointSet::Range &range : characters.ranges())
        count += range.last - range.first + 1;
    // The vectors are used again; left uncleared, the Selected list's times would mix into these
    // medians.
    program.clear();
    bare.clear();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        if (!form.saveProofPdf(TFormDrumo::ProofKind::CurrentFamily, pdf("family.pdf"), keep))
            return 1;
        program.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        bareCharacters(family, characters);
        bare.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("%s, %lld characters: %.0f ms (bare QPdfWriter, same characters: %.0f ms), ratio %.2f, %lld KB\n",
                qPrintable(family), count, median(program), median(bare), median(program) / median(bare),
                (long long)QFileInfo(pdf("family.pdf")).size() / 1024);
    return 0;
}
