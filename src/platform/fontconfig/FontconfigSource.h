#pragma once

#include "platform/fontconfig/FontconfigTypes.h"

#include "base/CodePointSet.h"
#include "base/Windows1252.h"

#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillmere {

// One face that fontconfig knows.
struct FaceInfo
{
    std::string path;          // the font file
    int faceIndex = 0;         // the face's number in the file
    std::string englishFamily; // the English legacy family name (name ID 1)
};

// What fontconfig says a face covers: its characters and the languages it
// supports (fontconfig's codes, "th", "zh-cn").
struct FaceCoverage
{
    bool known = false; // fontconfig lists the face
    std::vector<std::string> languages;
    CodePointSet characters;
};

// A private fontconfig configuration (never the default one, which Qt uses
// and never reinitialises) serving the catalogue and the font-file scan.
// No fontconfig type leaks out of this class.
class FontconfigSource
{
public:
    // configFile empty: the standard configuration (FONTCONFIG_FILE honoured).
    explicit FontconfigSource(QString configFile = {});
    ~FontconfigSource();
    FontconfigSource(const FontconfigSource &) = delete;
    FontconfigSource &operator=(const FontconfigSource &) = delete;

    [[nodiscard]] bool isValid() const { return m_config != nullptr; }

    // Every face, sorted by path and face number (a stable order).
    [[nodiscard]] std::vector<FaceInfo> faces() const;
    // The faces of every file that holds a face carrying the name family
    // among its fontconfig family names (any language, typographic or
    // legacy; compared as fontconfig compares names: case and spaces
    // ignored), as faces() lists them: each such file with all its faces,
    // and so any file whose path differs only in letter case (fontconfig's
    // listing does not tell those apart).
    [[nodiscard]] std::vector<FaceInfo> facesOfFamily(const std::string &family) const;
    // The names the faces are listed under (their English legacy family),
    // each once, in byte order.
    [[nodiscard]] std::vector<std::string> familyNames() const;

    // The installed family that fontconfig draws for name, which need not be
    // installed itself ("Arial" may give "Liberation Sans"); an empty name
    // asks for the default family. The English legacy name of the best
    // match, the name Qt draws by; empty when nothing matches.
    [[nodiscard]] std::string matchFamily(const std::string &name) const;

    // Whether the family is a symbol font (a cmap of platform 3, encoding 0),
    // and which of the codes 0..255 its faces map at U+F000 + code (the rest
    // a legacy symbol font holds as the codes themselves).
    [[nodiscard]] SymbolCodes symbolCodes(const std::string &family) const;

    // The characters of every installed family (its faces' character sets
    // together): a function that reads them from the configuration as it is
    // now, safe to run on another thread, which keeps that configuration
    // alive. In FontconfigCoverage.cpp.
    [[nodiscard]] std::function<std::vector<FamilyCharacters>()> familyCoverage() const;
    // The languages and characters of one face of a file (its number in
    // the file, as the font file index gives it; a variable font's default
    // instance), looked for first among the faces named family (a look at
    // every installed face costs milliseconds). In FontconfigCoverage.cpp.
    [[nodiscard]] FaceCoverage faceCoverage(const std::string &family, const std::string &path, int faceIndex) const;
    // The languages and characters of a face of a font file that need not
    // be installed, as fontconfig reads them from the file itself.
    [[nodiscard]] static FaceCoverage fileCoverage(const std::string &path, int faceIndex);
    // Every language code fontconfig knows ("hu", "zh-cn"), sorted.
    [[nodiscard]] static std::vector<std::string> languageCodes();

    // The face fontconfig draws for an installed family in a style: its own
    // match, made among the faces that carry the family's name (a match over
    // every installed face costs milliseconds and could pick another family).
    // Empty path when no face carries the name.
    [[nodiscard]] FaceInfo matchFace(const std::string &family, bool bold, bool italic) const;

    // The characters and languages of that face (none when no face carries
    // the name). Read from fontconfig's cache: no font file is opened.
    // In FontconfigCoverage.cpp.
    [[nodiscard]] FaceCoverage matchedCoverage(const std::string &family, bool bold, bool italic) const;


    // The style name that picks that face where Qt knows the family only as
    // another name of a face whose first family name is another: Qt draws
    // such a name in the first family's own regular face ("DejaVu Sans
    // Light", a second name of "DejaVu Sans" ExtraLight, would be drawn in
    // DejaVu Sans Book). Empty where Qt knows the family as its own.
    [[nodiscard]] std::string aliasStyle(const std::string &family, bool bold, bool italic) const;

    // A family name as fontconfig compares it: ASCII case and spaces ignored.
    [[nodiscard]] static std::string foldedFamily(std::string_view name);

    // True when a font folder or a configuration file changed since the
    // configuration was built; then rebuild() takes the change in at once.
    // One stat per folder and file, compared at full resolution: fontconfig's
    // own check compares whole seconds and so misses a font copied in during
    // the second of a check.
    [[nodiscard]] bool isStale() const;
    bool rebuild();

    // What the font set was built from, as text: each font folder and
    // configuration file with its modification time, the file of
    // fontconfig's cache of each folder with its own, and the default
    // languages the names are chosen in. Equal texts mean fontconfig
    // reports the same faces under the same names. None when a folder has
    // no cache of fontconfig's (it is read anew each time, so a file
    // changed in place changes what it reports) or a path changed while
    // the configuration was built.
    [[nodiscard]] std::optional<std::string> fontSetStamp() const;

    // Rebuilds fontconfig's cache of one font folder, as fc-cache would, so
    // that other programs see a font installed into it or removed from it
    // at once. False when fontconfig could not read the folder.
    bool refreshFolderCache(const QString &folder) const;

private:
    friend class QtFontConfig;
    friend class FaceRegistry;

    struct Stamp
    {
        std::filesystem::path path;
        std::filesystem::file_time_type modified; // min(): no such file
        bool isFontDir = false;
    };

    bool load();
    void indexFamilies();
    void clearStyleRequests();
    // matchFace's face as fontconfig holds it (an FcPattern of m_config).
    [[nodiscard]] FcPattern *matchedPattern(const std::string &family, bool bold, bool italic) const;
    // The faces that carry the family name, in the font sets' order.
    [[nodiscard]] std::vector<FcPattern *> facesNamed(std::string_view family) const;
    void takeStamps(std::filesystem::file_time_type buildStart, const std::vector<Stamp> &before);

    FcConfig *m_config = nullptr;
    // Each face (owned by m_config) under the hash of each of its
    // family names folded (case and spaces ignored, as fontconfig compares
    // them), sorted by hash, then in the font sets' order.
    struct NamedFace
    {
        std::uint64_t nameHash;
        FcPattern *face;
    };
    std::vector<NamedFace> m_familyFaces;
    // The completed request per style: regular, bold, italic, both.
    mutable std::array<FcPattern *, 4> m_styleRequests{};
    QString m_configFile;
    std::vector<Stamp> m_stamps;
    bool m_unsettled = false; // a path changed while the configuration was built
};

} // namespace quillmere
