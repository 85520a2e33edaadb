#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// One table of a face: its tag as a big-endian number ('name' is
// 0x6E616D65) and its bytes.
struct SfntTable
{
    std::uint32_t tag = 0;
    std::span<const std::byte> bytes;
    std::uint32_t checksum = 0; // as the file's directory gives it (faceTables)
};

[[nodiscard]] constexpr std::uint32_t sfntTag(std::string_view tag)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | (i < tag.size() ? std::uint8_t(tag[i]) : std::uint8_t(' '));
    return value;
}

// The tags of the tables a font engine draws from, and the naming table.
[[nodiscard]] std::span<const std::string_view> engineTableTags();

// The tables of one face of a font file (a collection's faces share some),
// in the directory's order, as views into file. Empty when there is no such
// face or a table lies outside the file.
[[nodiscard]] std::vector<SfntTable> faceTables(std::span<const std::byte> file, std::uint32_t faceIndex);

// A font file of one face made of these tables: the directory sorted by
// tag with its search fields and checksums, each table 4-aligned. The
// version says CFF outlines ('OTTO') when a CFF or CFF2 table is among them.
[[nodiscard]] std::vector<std::byte> buildSfnt(std::vector<SfntTable> tables);
// The same, laid out in the buffer that allocate(size) gives: a large face
// is then copied once, into the buffer its reader keeps.
void buildSfnt(std::vector<SfntTable> tables, const std::function<std::span<std::byte>(std::size_t)> &allocate);

// One face of a font file as a font file of its own. A font engine that
// loads fonts from bytes takes only the first face of a collection; this
// hands it any face. Empty when there is no such face or a table lies
// outside the file.
[[nodiscard]] std::vector<std::byte> extractFace(std::span<const std::byte> file, std::uint32_t faceIndex);

// A naming table that names a face family and style alone (family, style,
// full name and PostScript name, in Windows Unicode English): a face handed
// to a font engine under it can never be taken for an installed family.
[[nodiscard]] std::vector<std::byte> namingTable(std::u16string_view family, std::u16string_view style);

// The names a face is handed to a font engine under.
struct FaceRename
{
    std::u16string family;
    std::u16string style;
};

// The head of a renamed copy of file. Put before file's bytes, it makes a
// font file of file's first names.size() faces (a collection when there are
// several), each with a naming table that names it names[i] alone, and with
// its other tables read in place from file's bytes after the head: the
// faces share the file's bytes, so the copy costs the file's size and a few
// hundred bytes a face. Only the tables a font engine draws from are listed
// (at most some fifty a face, whatever the directory holds). Empty when a
// face has no such tables or a table lies outside the file.
[[nodiscard]] std::vector<std::byte> renamedHead(std::span<const std::byte> file, std::span<const FaceRename> names);

} // namespace quillmere
