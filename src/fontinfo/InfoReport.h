#pragma once

// The Info tab's report as plain lines, each with its style: the view only
// inserts them as plain text (never HTML) with the style's format. The
// heading that opens a file's part of the report names that file, so a view
// can tell which file any line is about without reading the text or styles.

#include "base/RandomAccessSource.h"
#include "fontinfo/FontFileIndex.h"
#include "fontinfo/NameTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmere {

enum class InfoStyle {
    HeadingNavy,  // bold, colour navy (0, 0, 128)
    HeadingBlack, // bold, black
    Plain,        // the view's default format
};

struct InfoLine
{
    InfoLine() = default;
    InfoLine(std::string text, InfoStyle style = InfoStyle::Plain, std::string file = {})
        : text(std::move(text)), style(style), file(std::move(file))
    {
    }

    std::string text; // UTF-8, never holding a line break
    InfoStyle style = InfoStyle::Plain;
    // The path of the file whose block or section this line opens; empty
    // on every other line. The lines up to the next such line are about it.
    std::string file;
    friend bool operator==(const InfoLine &, const InfoLine &) = default;
};

using InfoLines = std::vector<InfoLine>;

namespace InfoReport {

// What one file's block may hold before it ends with "(truncated)": a hostile
// naming table must not put millions of characters into the view.
struct Limits
{
    ReportLimits names;                  // what the reader decodes per face
    std::size_t maxLinesPerFile = 4096;  // lines of naming records per face
};

// Layout A: the Selected list is empty.
[[nodiscard]] InfoLines selectedListEmpty();

// Layout B: the family has no file in the index (or the name is empty).
[[nodiscard]] InfoLines familyNotAvailable(std::string_view family);

// Layout B or C for family over an index that the caller has just scanned;
// each of the family's files is opened again with open to read its records.
[[nodiscard]] InfoLines forFamily(std::string_view family, const FontFileIndex &index,
                                  const SourceOpener &open, const Limits &limits = {});

// Bytes to kilobytes, rounded to the nearest whole number, halves to even:
// 512 -> 0, 1536 -> 2, 2560 -> 2, 3584 -> 4.
[[nodiscard]] std::uint64_t kilobytes(std::uint64_t bytes);

// The text the report shows for an entry's file: its name, and for a font
// of a collection its number in the file ("fonts.ttc (font 1)").
[[nodiscard]] std::string fileLabel(const FontFileEntry &entry);

} // namespace InfoReport
} // namespace quillmere
