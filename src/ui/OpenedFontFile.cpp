/*
 * Reads a font file into memory, checks its kind and describes it from those bytes. openFontFile
 * fills its result in steps and returns early with a reason on failure; a web font is also
 * unpacked through Qt into plain tables. For other formats both byte arrays share one buffer, and
 * openedFileReport compares their pointers to tell the two cases apart.
 */
#include "ui/OpenedFontFile.h"

#include "base/RandomAccessSource.h"
#include "platform/FontFileLoad.h"

#include <QRawFont>

#include <memory>

namespace quillmere {

namespace {

// The tables a font engine draws from, and the naming table.
constexpr std::string_view kFaceTables[] = {
    "cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "cvt ", "fpgm", "glyf", "loca", "prep",
    "CFF ", "CFF2", "VORG", "EBDT", "EBLC", "gasp", "hdmx", "kern", "LTSH", "VDMX", "vhea", "vmtx", "BASE",
    "GDEF", "GPOS", "GSUB", "JSTF", "MATH", "CBDT", "CBLC", "COLR", "CPAL", "SVG ", "sbix", "avar", "cvar",
    "fvar", "gvar", "HVAR", "MVAR", "VVAR", "STAT", "morx", "feat", "trak"};

// A web font's first face as a plain font file, from the tables Qt's font
// engine has decompressed (and, for WOFF2, rebuilt).
QByteArray decodedWebFont(const QByteArray &data)
{
    const QRawFont face(data, 12);
    if (!face.isValid())
        return {};
    std::vector<QByteArray> decoded;
    std::vector<SfntTable> tables;
    decoded.reserve(std::size(kFaceTables));
    for (const std::string_view tag : kFaceTables) {
        // tag.data() can serve as a C string because each view covers a whole literal. Tables the
        // face lacks come back empty and are left out.
        QByteArray table = face.fontTable(tag.data());
        if (table.isEmpty())
            continue;
        // decoded keeps the bytes behind the table entries alive until sfntBytes has copied them.
        decoded.push_back(std::move(table));
        tables.push_back({sfntTag(tag), bytesOf(decoded.back())});
    }
    return sfntBytes(std::move(tables));
}

} // namespace

QByteArray sfntBytes(std::vector<SfntTable> tables)
{
    QByteArray out;
    // buildSfnt asks for its buffer once the total size is known; leaving the memory uninitialised
    // spares a fill that would be overwritten.
    buildSfnt(std::move(tables), [&out](std::size_t size) {
        out = QByteArray(qsizetype(size), Qt::Uninitialized);
        return std::as_writable_bytes(std::span(out.data(), size));
    });
    return out;
}

OpenedFontFile openFontFile(const QString &path)
{
    OpenedFontFile opened;
    LoadedFile file = loadFile(path);
    // Set before the first check, so a file that fails still carries its path.
    opened.path = file.path;
    if (!file.ok()) {
        opened.reason = file.reason;
        return opened;
    }
    // The source looks into file.data without owning it, so the sniffing comes before the bytes
    // are moved into opened.
    MemorySource source(std::as_bytes(std::span(file.data.constData(), std::size_t(file.data.size()))));
    opened.kind = sniffFontFile(source);
    if (!opened.kind.problem.empty()) {
        opened.reason = QString::fromStdString(opened.kind.problem);
        return opened;
    }
    opened.data = std::move(file.data);
    const bool web = opened.kind.format == FontFormat::Woff || opened.kind.format == FontFormat::Woff2;
    opened.sfnt = web ? decodedWebFont(opened.data) : opened.data;
    return opened;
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
        return {std::make_unique<MemorySource>(bytes), {}, file.sfnt.constData() != file.data.constData()};
    };
    std::vector<FontFileRef> faces;
    // A web font's tables are its first face's.
    const std::uint32_t faceCount = file.sfnt.constData() == file.data.constData() ? file.kind.faceCount : 1;
    // A collection of four gives faces 0 to 3, a web font only face 0. The size passed on is that
    // of the file as read, not of the unpacked tables.
    for (std::uint32_t face = 0; face < faceCount; ++face)
        faces.push_back({path, int(face), std::uint64_t(file.data.size()), {}, true});
    const FontFileIndex index = ScanFontFolder(faces, open);
    std::string family;
    // The reports work by family, so the face number is first turned into a name; with no matching
    // entry the name stays empty.
    for (const FontFileEntry &entry : index.entries()) {
        if (entry.faceIndex == faceIndex)
            family = entry.family;
    }
    for (const InfoLines &part : {InfoReport::forFamily(family, index, open),
                                  FactsReport::forFamily(family, index, open, extras)})
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

} // namespace quillmere
