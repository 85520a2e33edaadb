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
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::FactsReport {

// Lines the caller adds at the end of a face's section (what fontconfig
// and Unicode data say of the face); may be empty.
using FaceExtras = std::function<InfoLines(const FontFileEntry &)>;

// A hostile fvar or GSUB must not put a million lines into the view.
struct Limits
{
    std::size_t maxItems = 256; // axes, instances, scripts or features listed per table
};

// One fact of a face, its figures written out once for both who show
// them: a face's section here, and quillmere-names --facts, which prints
// each fact whose table is present as its key and values.
struct Fact
{
    std::string key;   // the tool's name of the fact: "glyphs", "axis", "GSUB.features"
    std::string label; // the section's heading for it; empty for the facts the section
                       // shows otherwise (as the format, or in its lists of axes and layout)
    std::string table; // the table it is read from; empty for the file's own figures
    TableState state = TableState::Read;
    // As the tool prints them: figures as plain numbers, "damaged" for a
    // table that could not be read; none for an absent table.
    std::vector<std::string> values;
    std::string text; // as the section shows it, when its table was read
};

// The face's facts in order: outlines, faces, size, glyphs, units per em,
// revision, vendor, fsType (each listed even when its table is absent),
// then fvar with its axes and named instances, GSUB and GPOS with their
// scripts, features and feature names (only when present). fileSize: the
// file's own size when the facts were read from a web font's tables
// unpacked, which the section then gives before the size read.
[[nodiscard]] std::vector<Fact> factsOf(const FaceFacts &facts, std::optional<std::uint64_t> fileSize = std::nullopt);

// One section per entry of FilesOfFamily(family), in index order, each
// file opened again with open; nothing when the family has no file.
[[nodiscard]] InfoLines forFamily(std::string_view family, const FontFileIndex &index, const SourceOpener &open,
                                  const FaceExtras &extras = {}, const Limits &limits = {});

// One face's section from facts already read; unpacked when they were read
// from a web font's tables unpacked (the entry has the file's own size).
[[nodiscard]] InfoLines forFace(const FontFileEntry &entry, const FaceFacts &facts, const Limits &limits = {},
                                bool unpacked = false);

} // namespace quillmere::FactsReport
