#pragma once

// What each face of a family's files is, as lines that follow the Info
// report: path, format, size figures, revision, vendor, embedding, variation
// axes and instances, OpenType scripts and features. A table that could not
// be read gets a line saying so instead of its figures.

#include "base/RandomAccessSource.h"
#include "fontinfo/FaceFacts.h"
#include "fontinfo/FontFileIndex.h"
#include "fontinfo/InfoReport.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace quillmere::FactsReport {

// Lines the caller adds at the end of a face's section (what fontconfig
// and Unicode data say of the face); may be empty.
using FaceExtras = std::function<InfoLines(const FontFileEntry &)>;

// A hostile fvar or GSUB must not put a million lines into the view.
struct Limits
{
    std::size_t maxItems = 256; // axes, instances, scripts or features listed per table
};

// One section per entry of FilesOfFamily(family), in index order, each
// file opened again with open; nothing when the family has no file.
[[nodiscard]] InfoLines forFamily(std::string_view family, const FontFileIndex &index, const SourceOpener &open,
                                  const FaceExtras &extras = {}, const Limits &limits = {});

// One face's section from facts already read; unpacked when they were read
// from a web font's tables unpacked (the entry has the file's own size).
[[nodiscard]] InfoLines forFace(const FontFileEntry &entry, const FaceFacts &facts, const Limits &limits = {},
                                bool unpacked = false);

} // namespace quillmere::FactsReport
