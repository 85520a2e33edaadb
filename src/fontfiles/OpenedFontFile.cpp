/*
 * Loads a font file into memory, arranges its bytes for Qt and describes what is in it.
 * openFontFile fills the struct, and layOutForQt then replaces its buffers with a single one, in
 * which sfnt becomes a view. faceLabels and openedFileReport read names and tables through sfnt,
 * so they see the file's own names both before and after that layout. For a plain font, data and
 * sfnt have the same start address at each stage; for a web font they differ, and the report
 * relies on that.
 */
#include "fontfiles/OpenedFontFile.h"

#include "base/RandomAccessSource.h"
#include "fontinfo/NameTable.h"
#include "platform/files/FontFileLoad.h"

#include <QRawFont>

#include <algorithm>
#include <cstring>
#include <memory>

namespace quillmere {

namespace {

bool isWebFont(const OpenedFontFile &file)
{
    return file.kind.format == FontFormat::Woff || file.kind.format == FontFormat::Woff2;
}

// A web font's first face as a plain font file, from the tables Qt's font
// engine has decompressed (and, for WOFF2, rebuilt).
QByteArray decodedWebFont(const QByteArray &data)
{
    const QRawFont face(data, 12);
    if (!face.isValid())
        return {};
    // decoded owns the bytes that tables merely views, so it has to live until buildSfnt has
    // copied them.
    std::vector<QByteArray> decoded;
    std::vector<SfntTable> tables;
    decoded.reserve(engineTableTags().size());
    for (const std::string_view tag : engineTableTags()) {
        QByteArray table = face.fontTable(tag.data());
        if (table.isEmpty())
            continue;
        decoded.push_back(std::move(table));
        tables.push_back({sfntTag(tag), bytesOf(decoded.back())});
    }
    QByteArray out;
    buildSfnt(std::move(tables), [&out](std::size_t size) {
        out = QByteArray(qsizetype(size), Qt::Uninitialized);
        return std::as_writable_bytes(std::span(out.data(), size));
    });
    return out;
}

// How many faces the name reader sees in sfnt: a web font's tables are its
// first face's.
std::uint32_t facesOf(const OpenedFontFile &file)
{
    // A web font that could not be decoded counts as no faces, so the loops over faces skip it.
    return isWebFont(file) ? (file.sfnt.isEmpty() ? 0 : 1) : file.kind.faceCount;
}

} // namespace

OpenedFontFile openFontFile(const QString &path)
{
    OpenedFontFile opened;
    LoadedFile file = loadFile(path);
    // Set before the check, so that a failed load still tells the caller which path it was.
    opened.path = file.path;
    if (!file.ok()) {
        opened.reason = file.reason;
        return opened;
    }
    MemorySource source(bytesOf(file.data));
    opened.kind = sniffFontFile(source);
    if (!opened.kind.problem.empty()) {
        opened.reason = QString::fromStdString(opened.kind.problem);
        return opened;
    }
    opened.data = std::move(file.data);
    // For a plain font this is a QByteArray sharing data's buffer, not a second copy of the file.
    opened.sfnt = isWebFont(opened) ? decodedWebFont(opened.data) : opened.data;
    return opened;
}

bool layOutForQt(OpenedFontFile &file, std::span<const FaceRename> names)
{
    if (file.sfnt.isEmpty())
        return false;
    const std::vector<std::byte> head = renamedHead(bytesOf(file.sfnt), names);
    if (head.empty())
        return false;
    const auto size = qsizetype(head.size());
    QByteArray qt(size + file.sfnt.size(), Qt::Uninitialized);
    std::memcpy(qt.data(), head.data(), head.size());
    // The offsets in head count from the start of qt and assume the tables follow at once: with a
    // head of 300 bytes and tables of 1000, qt has 1300 bytes and sfnt starts at 300.
    std::memcpy(qt.data() + size, file.sfnt.constData(), std::size_t(file.sfnt.size()));
    // The bytes as read now live only behind the head.
    const bool web = isWebFont(file);
    file.qt = qt;
    // fromRawData neither copies nor owns, so this view is valid only while file.qt keeps its
    // buffer. constData matters here: the local qt still shares the buffer, and a non-const data()
    // would detach into a new one.
    file.sfnt = QByteArray::fromRawData(file.qt.constData() + size, qt.size() - size);
    if (!web)
        file.data = file.sfnt;
    return true;
}

std::vector<FaceLabel> faceLabels(const OpenedFontFile &file)
{
    std::vector<FaceLabel> labels;
    MemorySource source(bytesOf(file.sfnt));
    SourceWindow window(source);
    constexpr std::uint16_t ids[] = {1, 2, 16, 17};
    for (std::uint32_t face = 0; face < facesOf(file); ++face) {
        const auto names = ReadNamesById(window, face, ids);
        // Takes the first name unless it is missing or empty, then the second, then an empty
        // string. Family and style fall back separately, so a face with name 16 but no 17 pairs
        // name 16 with name 2.
        const auto name = [&names](std::uint16_t first, std::uint16_t second) {
            const auto found = names.find(first);
            if (found != names.end() && !found->second.empty())
                return QString::fromStdString(found->second);
            const auto other = names.find(second);
            return other == names.end() ? QString() : QString::fromStdString(other->second);
        };
        // Added even when both names are empty, so a label's place stays equal to its face number.
        labels.push_back({name(16, 1), name(17, 2)});
    }
    return labels;
}

InfoLines openedFileReport(const OpenedFontFile &file, std::uint32_t faceIndex, const FactsReport::FaceExtras &extras)
{
    InfoLines lines{{"Opened file, not installed", InfoStyle::HeadingNavy},
                    {"Location - " + file.path.toStdString(), InfoStyle::Plain},
                    {"Format - " + formatName(file.kind.format), InfoStyle::Plain},
                    {{}, InfoStyle::Plain}};
    if (!file.ok() || file.sfnt.isEmpty())
        return lines;
    const std::string path = file.path.toStdString();
    const std::span<const std::byte> bytes = bytesOf(file.sfnt);
    // The file as it was read, never the disk's copy, which may have changed since.
    const SourceOpener open = [&](const std::string &) -> OpenResult {
        // Ignores the path asked for and gives a new source over the same bytes on each call; file
        // must outlive the sources. The last value is true when the tables are not the file's own
        // bytes, as for a web font.
        return {std::make_unique<MemorySource>(bytes), {}, file.sfnt.constData() != file.data.constData()};
    };
    std::vector<FontFileRef> faces;
    for (std::uint32_t face = 0; face < facesOf(file); ++face)
        faces.push_back({path, int(face), std::uint64_t(file.data.size()), {}, true});
    const FontFileIndex index = ScanFontFolder(faces, open);
    std::string family;
    for (const FontFileEntry &entry : index.entries()) {
        // When no entry has this face index, family stays empty and the reports are asked for an
        // empty name.
        if (entry.faceIndex == faceIndex)
            family = entry.family;
    }
    for (const InfoLines &part : {InfoReport::forFamily(family, index, open),
                                  FactsReport::forFamily(family, index, open, extras)})
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

} // namespace quillmere
