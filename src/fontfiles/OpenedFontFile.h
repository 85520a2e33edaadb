#pragma once

#include "fontinfo/FaceExtract.h"
#include "fontinfo/FactsReport.h"
#include "fontinfo/FontFormat.h"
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
    // The file's bytes as read. For a TrueType or OpenType file or a
    // collection, a view into qt: keep a copy of the whole struct, never of
    // this array alone.
    QByteArray data;
    FontFileKind kind;
    QString reason; // why it cannot be shown; empty when it can
    // The faces as TrueType/OpenType tables, for the name reader: data
    // itself, or for a WOFF file the tables Qt's font engine decompressed
    // (a view into qt too, once the file is laid out for Qt). Empty when
    // Qt cannot read them.
    QByteArray sfnt;
    // What Qt is handed: a head that names each face privately (see
    // renamedHead), then sfnt's bytes, which the faces share. The one copy
    // of the file the program keeps.
    QByteArray qt;

    [[nodiscard]] bool ok() const { return reason.isEmpty(); }
};

// Bytes held by Qt as the plain code reads them.
[[nodiscard]] inline std::span<const std::byte> bytesOf(const QByteArray &data)
{
    return std::as_bytes(std::span(data.constData(), std::size_t(data.size())));
}

// Reads the file without blocking (see loadFile) and checks it is a whole
// font file of a kind Qt's font engine draws.
[[nodiscard]] OpenedFontFile openFontFile(const QString &path);

// The file's faces as names of their own make it: qt laid out (head, then
// the tables), with data and sfnt made views into it. False when the faces'
// tables cannot be laid out.
bool layOutForQt(OpenedFontFile &file, std::span<const FaceRename> names);

// The family and style each face's naming table gives (the typographic
// names first, as font engines read them); empty where a face has none.
struct FaceLabel
{
    QString family;
    QString style;
};
[[nodiscard]] std::vector<FaceLabel> faceLabels(const OpenedFontFile &file);

// The Info report of one face's family within the opened file, read from
// the bytes in memory by the name reader, after a line saying where the
// file is. Then each face's facts, with extras after each (see FactsReport).
[[nodiscard]] InfoLines openedFileReport(const OpenedFontFile &file, std::uint32_t faceIndex,
                                         const FactsReport::FaceExtras &extras = {});

} // namespace quillmere
