#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillmere {

// One face of a font file as a font file of its own: the face's offset
// table and table records with offsets rebased, and its tables copied. A
// font engine that loads fonts from bytes takes only the first face of a
// collection; this hands it any face. A file that is not a collection gives
// itself for face 0. Empty when there is no such face or a table lies
// outside the file.
[[nodiscard]] std::vector<std::byte> extractFace(std::span<const std::byte> file, std::uint32_t faceIndex);

} // namespace quillmere
