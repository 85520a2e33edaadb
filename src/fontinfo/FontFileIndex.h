#pragma once

#include "base/RandomAccessSource.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// A face that the caller's font listing (fontconfig) knows.
struct FontFileRef
{
    std::string path;
    // fontconfig's index: the face's number in the file in the low 16 bits,
    // a variable font's named instance above them.
    int faceIndex = 0;
    // The size the listing gives; when absent, the size the file system
    // lists for the path (whether or not the file can be opened), and for a
    // path that is not on disk the opened source's own size.
    std::optional<std::uint64_t> size;
    // The family name the listing shows for this face (the catalogue's
    // name), when the caller has one. Fontconfig lists a few faces under a
    // name other than their name ID 1; FilesOfFamily finds them by either.
    std::string listedFamily;
    // The bytes are known to be a font whatever the file is called (a file
    // a person opened); otherwise only font file names are read.
    bool knownFont = false;
};

// One font of a font file: every face of a collection has its own entry.
struct FontFileEntry
{
    std::string path;       // full path, for reading the file again
    std::string fileName;   // the file's own name, without folder
    std::uint32_t faceIndex = 0; // the font's number in the file
    bool inCollection = false;   // the file is a .ttc / .otc collection
    std::string family;     // English (US) name ID 1, empty if none
    std::string subfamily;  // name ID 2
    std::string fullName;   // name ID 4; kept, never shown by the report
    std::uint64_t fileSize = 0; // bytes, of the whole file
    std::string listedFamily; // the caller's name for the face, if it gave one
    friend bool operator==(const FontFileEntry &, const FontFileEntry &) = default;
};

// The font files of the machine with their English names, rebuilt whole by
// ScanFontFolder and never changed afterwards: a new scan gives a new index
// (which a caller may build on another thread and swap in).
class FontFileIndex
{
public:
    FontFileIndex() = default;
    explicit FontFileIndex(std::vector<FontFileEntry> entries) : m_entries(std::move(entries)) {}

    [[nodiscard]] const std::vector<FontFileEntry> &entries() const { return m_entries; }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] const FontFileEntry &operator[](std::size_t i) const { return m_entries[i]; }

    // Entry numbers whose family, or whose listed family when the caller
    // gave one, equals family byte for byte, in index order.
    [[nodiscard]] std::vector<std::size_t> FilesOfFamily(std::string_view family) const;

private:
    std::vector<FontFileEntry> m_entries;
};

// True for the extensions the index reads: .ttf, .otf, .ttc, .otc, in any
// letter case. Bitmap and Type 1 files get no entry.
[[nodiscard]] bool isIndexedFontFile(std::string_view path);

// One entry per (path, face number in the file) of the indexed kinds, sorted
// by path then face number, each file opened once and read only for its
// directory and naming table. A file that cannot be opened or has no names
// keeps its entries with empty names.
[[nodiscard]] FontFileIndex ScanFontFolder(std::span<const FontFileRef> files, const SourceOpener &open);

} // namespace quillmere
