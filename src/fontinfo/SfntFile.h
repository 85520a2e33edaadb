#pragma once

#include "fontinfo/SourceWindow.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillmere {

// Where a table lies in the file, as its directory record says. offset is
// from the start of the file (in a collection too); length is only a hint.
struct TableLocation
{
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
};

// The faces of an sfnt file: a collection ("ttcf" at byte 0: .ttc, .otc)
// holds numFonts fonts, any other file is one font at byte 0. No other
// field is validated, so a file that is no font at all is read by the same
// steps and simply yields no tables.
namespace SfntFile {

// Collections claim up to 2^32 fonts; fontconfig numbers faces in 16 bits,
// and no real collection comes near this.
inline constexpr std::uint32_t kMaxFaces = 65536;

[[nodiscard]] bool isCollection(SourceWindow &window);

// How many faces the file holds: numFonts of a collection, capped by
// kMaxFaces and by the offsets that lie inside the file; 1 otherwise.
[[nodiscard]] std::uint32_t faceCount(SourceWindow &window);

// The file offset of face faceIndex's offset table, or none when the file
// has no such face.
[[nodiscard]] std::optional<std::uint64_t> faceOffset(SourceWindow &window, std::uint32_t faceIndex);

// The first directory record of face faceIndex tagged tag (exact, four
// bytes), or none. A record is used only when its offset field lies inside
// the file.
[[nodiscard]] std::optional<TableLocation> findTable(SourceWindow &window, std::uint32_t faceIndex,
                                                     std::string_view tag);

} // namespace SfntFile
} // namespace quillmere
