#include "ui/OpenedFontFile.h"

#include "base/RandomAccessSource.h"
#include "platform/FontFileLoad.h"

#include <memory>
#include <span>

namespace quillmere {

OpenedFontFile openFontFile(const QString &path)
{
    OpenedFontFile opened;
    LoadedFile file = loadFile(path);
    opened.path = file.path;
    if (!file.ok()) {
        opened.reason = file.reason;
        return opened;
    }
    MemorySource source(std::as_bytes(std::span(file.data.constData(), std::size_t(file.data.size()))));
    opened.kind = sniffFontFile(source);
    if (!opened.kind.problem.empty()) {
        opened.reason = QString::fromStdString(opened.kind.problem);
        return opened;
    }
    opened.data = std::move(file.data);
    return opened;
}

InfoLines openedFileReport(const OpenedFontFile &file, std::uint32_t faceIndex, const FactsReport::FaceExtras &extras)
{
    InfoLines lines{{"Opened file, not installed", InfoStyle::HeadingNavy},
                    {"Location - " + file.path.toStdString(), InfoStyle::Plain},
                    {"Format - " + formatName(file.kind.format), InfoStyle::Plain},
                    {{}, InfoStyle::Plain}};
    if (!file.ok() || (file.kind.format != FontFormat::Sfnt && file.kind.format != FontFormat::Collection))
        return lines;
    const std::string path = file.path.toStdString();
    const std::span<const std::byte> bytes = std::as_bytes(std::span(file.data.constData(), std::size_t(file.data.size())));
    // The file as it was read, never the disk's copy, which may have changed since.
    const SourceOpener open = [&](const std::string &) -> OpenResult {
        return {std::make_unique<MemorySource>(bytes), {}};
    };
    std::vector<FontFileRef> faces;
    for (std::uint32_t face = 0; face < file.kind.faceCount; ++face)
        faces.push_back({path, int(face), std::uint64_t(bytes.size()), {}});
    const FontFileIndex index = ScanFontFolder(faces, open);
    std::string family;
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
