#pragma once

#include "base/RandomAccessSource.h"

#include <cstdint>
#include <string>

namespace quillmere {

// What kind of font file some bytes are, told by their first bytes and
// checked as far as the structure allows without decoding: every table a
// directory lists must lie inside the file, so a download cut short is
// caught before a font engine sees it.
enum class FontFormat {
    NotAFont,
    Sfnt,       // one TrueType or OpenType font (.ttf, .otf)
    Collection, // several faces sharing tables (.ttc, .otc)
    Woff,       // WOFF 1.0, zlib-compressed tables
    Woff2,      // WOFF 2.0, brotli-compressed and transformed tables
};

// A collection may list any number of faces (or one face many times); no
// real one comes near this, and each face shown costs a row, a name and a
// font engine's reading.
inline constexpr std::uint32_t kMaxShownFaces = 256;

struct FontFileKind
{
    FontFormat format = FontFormat::NotAFont;
    std::uint32_t faceCount = 0;     // the faces shown: 0 unless the file is a font, at most kMaxShownFaces
    std::uint32_t declaredFaces = 0; // the faces the file lists
    std::string problem;             // why it is not usable; empty when it is
};

// Reads only the headers and directories of source, each directory once:
// the work is bounded by the file's size, whatever its header claims.
[[nodiscard]] FontFileKind sniffFontFile(RandomAccessSource &source);

// "TrueType or OpenType font", "font collection", ... for messages.
[[nodiscard]] std::string formatName(FontFormat format);

} // namespace quillmere
