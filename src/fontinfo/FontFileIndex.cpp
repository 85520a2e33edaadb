/*
 * Builds the index of font files in one pass and answers family lookups from it. ScanFontFolder()
 * filters the caller's listing, sorts it so that the faces of one file lie side by side, drops
 * duplicates, then opens each path once and reads the names of all its faces through one shared
 * window. Failures cost an entry its names, not its place. FilesOfFamily() then searches the
 * finished entries linearly and returns their positions.
 */
#include "fontinfo/FontFileIndex.h"

#include "fontinfo/NameTable.h"
#include "fontinfo/SfntFile.h"
#include "fontinfo/SourceWindow.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

namespace quillmere {

namespace {

// Changes ASCII letters only and ignores the locale, so extensions compare the same everywhere.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The result is a view into path and lives no longer than its characters. A path without a
// separator is returned whole, one ending in a separator gives an empty name.
std::string_view fileNameOf(std::string_view path)
{
#ifdef _WIN32
    const auto slash = path.find_last_of("/\\");
#else
    const auto slash = path.rfind('/');
#endif
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The last four characters of the file's name in lower case ("" when the
// name is no longer than that: ".ttf" alone is a hidden file, not a font).
std::string extensionOf(std::string_view path)
{
    const std::string_view name = fileNameOf(path);
    if (name.size() <= 4)
        return {};
    std::string ext(name.substr(name.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(), lower);
    return ext;
}

// The size the file system lists for path (following links), without
// opening the file: a file that cannot be opened still has its size.
std::optional<std::uint64_t> listedSize(const std::string &path)
{
    // With an error code, file_size() reports a missing path or a folder here instead of throwing.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

// Points into the caller's listing, so it is good only during the scan; sorting moves these small
// records and not the strings.
struct Face
{
    const FontFileRef *ref;
    std::uint32_t face;
};

} // namespace

bool isIndexedFontFile(std::string_view path)
{
    const std::string ext = extensionOf(path);
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".otc";
}

std::vector<std::size_t> FontFileIndex::FilesOfFamily(std::string_view family) const
{
    std::vector<std::size_t> result;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const FontFileEntry &entry = m_entries[i];
        // The empty check keeps an empty family from matching entries merely because the caller
        // gave them no listed name.
        if (entry.family == family || (!entry.listedFamily.empty() && entry.listedFamily == family))
            result.push_back(i);
    }
    return result;
}

FontFileIndex ScanFontFolder(std::span<const FontFileRef> files, const SourceOpener &open)
{
    std::vector<Face> faces;
    faces.reserve(files.size());
    for (const FontFileRef &ref : files) {
        // Named instances of a variable font share the face's low 16 bits.
        if (ref.faceIndex >= 0 && (ref.knownFont || isIndexedFontFile(ref.path)))
            faces.push_back({&ref, static_cast<std::uint32_t>(ref.faceIndex) & 0xFFFFu});
    }
    // The path and face order is what the duplicate removal and the grouping below rely on. The
    // listed family comes last as a tie-break: of several references to one face, unique() keeps
    // the first, the one with the smallest listed name.
    std::sort(faces.begin(), faces.end(), [](const Face &a, const Face &b) {
        return std::tie(a.ref->path, a.face, a.ref->listedFamily) < std::tie(b.ref->path, b.face, b.ref->listedFamily);
    });
    faces.erase(std::unique(faces.begin(), faces.end(),
                            [](const Face &a, const Face &b) { return a.face == b.face && a.ref->path == b.ref->path; }),
                faces.end());

    std::vector<FontFileEntry> entries;
    entries.reserve(faces.size());
    // No step in the loop head: the inner loop moves i up to end, the first face of the next path.
    for (std::size_t i = 0; i < faces.size();) {
        const std::string &path = faces[i].ref->path;
        std::size_t end = i;
        while (end < faces.size() && faces[end].ref->path == path)
            ++end;
        const std::optional<std::uint64_t> sizeOnDisk = listedSize(path);
        OpenResult opened = open ? open(path) : OpenResult{};
        // Declared after opened so that it is destroyed first, as it reads through the source that
        // opened holds.
        std::optional<SourceWindow> window;
        if (opened.source)
            window.emplace(*opened.source);
        const std::string ext = extensionOf(path);
        // The content decides when the file can be read; the extension is only the fallback.
        const bool collection = window ? SfntFile::isCollection(*window) : (ext == ".ttc" || ext == ".otc");
        for (; i < end; ++i) {
            FontFileEntry entry;
            entry.path = path;
            entry.fileName = std::string(fileNameOf(path));
            entry.faceIndex = faces[i].face;
            entry.inCollection = collection;
            entry.listedFamily = faces[i].ref->listedFamily;
            // The listing's size wins, then the file system's, then the opened source's; 0 remains
            // when none of them is known.
            entry.fileSize = faces[i].ref->size.value_or(sizeOnDisk.value_or(opened.source ? opened.source->size() : 0));
            if (window) {
                IndexNames names = ReadIndexNames(*window, entry.faceIndex);
                entry.family = std::move(names.family);
                entry.subfamily = std::move(names.subfamily);
                entry.fullName = std::move(names.fullName);
            }
            entries.push_back(std::move(entry));
        }
    }
    return FontFileIndex(std::move(entries));
}

} // namespace quillmere
