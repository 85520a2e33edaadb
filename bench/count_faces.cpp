// Counts the list families (and styles) that Qt would draw in a face other
// than the one fontconfig lists under the family's name: drawn by name
// alone, as before, and with the style name that picks the face. The face
// Qt draws is told from the one fontconfig names by their naming tables.
// Then the rows (regular style) whose face lacks a character of the text
// drawn: the program's own sample for every row, and each face's own.
//
//   count_faces          (the fonts FONTCONFIG_FILE selects)
#include "fontinfo/SfntFile.h"
#include "fontinfo/SourceWindow.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "platform/files/PreadSource.h"
#include "unicode/SampleChoice.h"
#include "views/SampleStyle.h"

#include <QGuiApplication>
#include <QRawFont>

#include <cstdio>

using namespace quillmere;

namespace {

// The naming table of a face as its file holds it.
QByteArray nameTable(const FaceInfo &face)
{
    OpenResult opened = PreadSource::open(face.path);
    if (!opened.source)
        return {};
    SourceWindow window(*opened.source);
    const auto table = SfntFile::findTable(window, std::uint32_t(face.faceIndex), "name");
    if (!table)
        return {};
    const auto bytes = window.get(table->offset, table->length);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    FontconfigSource source;
    int families = 0, before = 0, after = 0, unknown = 0;
    for (const std::string &family : source.familyNames()) {
        ++families;
        for (const int style : {0, 1, 2, 3}) {
            const bool bold = style & 1, italic = style & 2;
            const FaceInfo face = source.matchFace(family, bold, italic);
            const QByteArray own = nameTable(face);
            if (own.isEmpty())
                continue;
            const SampleStyle sample{.flags = std::uint8_t(style)};
            const QString name = QString::fromStdString(family);
            const QString styleName = QString::fromStdString(source.aliasStyle(family, bold, italic));
            const QByteArray drawnBefore = QRawFont::fromFont(sample.font(name)).fontTable("name");
            const QByteArray drawnAfter = QRawFont::fromFont(sample.font(name, styleName)).fontTable("name");
            // A face without a naming table (Type 1) cannot be told apart.
            if (drawnBefore.isEmpty() || drawnAfter.isEmpty()) {
                ++unknown;
                continue;
            }
            const bool wrongBefore = drawnBefore != own;
            const bool wrongAfter = drawnAfter != own;
            before += wrongBefore;
            after += wrongAfter;
            if (wrongBefore || wrongAfter)
                std::printf("%-40s style %d  by name: %s  with style name \"%s\": %s\n", family.c_str(), style,
                            wrongBefore ? "another face" : "its face", qPrintable(styleName),
                            wrongAfter ? "another face" : "its face");
        }
    }
    int boxesBefore = 0, boxesAfter = 0;
    for (const std::string &family : source.familyNames()) {
        const QString name = QString::fromStdString(family);
        const QRawFont drawn = QRawFont::fromFont(SampleStyle{}.font(
            name, QString::fromStdString(source.aliasStyle(family, false, false))));
        const auto lacks = [&drawn](const QString &text) {
            for (const char32_t c : text.toUcs4())
                if (c != U' ' && !drawn.supportsCharacter(c))
                    return true;
            return false;
        };
        FaceCoverage face = source.matchedCoverage(family, false, false);
        const std::u32string own = chooseSample(face.characters, face.languages);
        boxesBefore += lacks(QString::fromStdU32String(defaultSample()));
        if (lacks(QString::fromStdU32String(own))) {
            ++boxesAfter;
            std::printf("%-40s lacks a character of its own sample\n", family.c_str());
        }
    }
    std::printf("rows whose face lacks a character of the text drawn: %d with the program's sample, %d with "
                "each face's own\n",
                boxesBefore, boxesAfter);
    std::printf("families %d; family-styles drawn in another face: %d by name alone, %d with the style name"
                " (%d not comparable: Qt's face has no naming table)\n",
                families, before, after, unknown);
    return 0;
}
