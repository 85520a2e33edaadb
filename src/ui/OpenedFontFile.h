#pragma once

#include "fontinfo/FaceExtract.h"
#include "fontinfo/FontFormat.h"
#include "fontinfo/FactsReport.h"
#include "fontinfo/InfoReport.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace quillmere {

// A font file a person opened (not installed): its bytes, read once, and
// what kind of font they are. Plain code: no display needed.
struct OpenedFontFile
{
    QString path; // absolute
    QByteArray data;
    FontFileKind kind;
    QString reason; // why it cannot be shown; empty when it can
    // The first face as TrueType/OpenType tables, for the name reader and
    // for handing the face to Qt by name: data itself, or for a WOFF file
    // the tables Qt's font engine decompressed. Empty when Qt cannot.
    QByteArray sfnt;

    [[nodiscard]] bool ok() const { return reason.isEmpty(); }
};

// Bytes held by Qt as the plain code reads them.
[[nodiscard]] inline std::span<const std::byte> bytesOf(const QByteArray &data)
{
    return std::as_bytes(std::span(data.constData(), std::size_t(data.size())));
}

// A font file of these tables (see buildSfnt), copied once, into the
// buffer Qt keeps.
[[nodiscard]] QByteArray sfntBytes(std::vector<SfntTable> tables);

// Reads the file without blocking (see loadFile) and checks it is a whole
// font file of a kind Qt's font engine draws.
[[nodiscard]] OpenedFontFile openFontFile(const QString &path);

// The Info report of one face's family within the opened file, read from
// the bytes in memory by the name reader, after a line saying where the
// file is. WOFF files keep their names compressed: only the location then.
// Then each face's facts, with extras after each (see FactsReport).
[[nodiscard]] InfoLines openedFileReport(const OpenedFontFile &file, std::uint32_t faceIndex,
                                         const FactsReport::FaceExtras &extras = {});

} // namespace quillmere
