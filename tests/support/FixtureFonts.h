#pragma once

// The fixture font set that every test's fontconfig configuration points at,
// written by make-fixture-fonts into <build>/fixtures:
//
//   fonts/<file>              family (name ID 1)             style (ID 2)  notes
//   ------------------------  -----------------------------  ------------  -----------------------------
//   quill-sans-regular.ttf    Quill Sans                     Regular       one family in three files
//   quill-sans-bold.ttf       Quill Sans                     Bold          usWeightClass 700
//   quill-sans-italic.ttf     Quill Sans                     Italic        italic bits set
//   alpha-serif.ttf           Alpha Serif                    Regular
//   beta-mono.ttf             beta Mono                      Regular       lower-case first; monospaced
//   zeta-display-light.ttf    Zeta Display Light             Regular       ID 16 "Zeta Display", ID 17
//                                                                          "Light", weight 300: fontconfig
//                                                                          lists both family names
//   elan-script.ttf           Élan Script                    Regular       non-ASCII name; Latin-1 glyphs
//   img-tag.ttf               <img src="/nonexistent.png">   Regular       markup to show as plain text
//   quill-symbols.ttf         Quill Symbols                  Regular       symbol cmap (3,0); names
//                                                                          under (3,0,0x409)
//   collection.ttc  face 0    Collection One                 Regular       a .ttc: listed by fontconfig,
//                   face 1    Collection Two                 Bold          never read by the .ttf index
//   fonts.conf                <dir> fonts, <cachedir> cache; no system configuration included
//
// Every font has full name (ID 4) "family style" ("family" for Regular) and a
// PostScript name (ID 6). Unless noted, glyphs cover printable ASCII 32..126;
// each family has its own glyph height, so samples drawn in different
// families give different images.

#include "SfntBuilder.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmere::test {

struct FixtureFace
{
    std::string_view file;
    int faceIndex;
    std::string_view family; // English name ID 1
    std::string_view style;  // English name ID 2
};

inline constexpr std::array<FixtureFace, 11> kFixtureFaces{{
    {"quill-sans-regular.ttf", 0, "Quill Sans", "Regular"},
    {"quill-sans-bold.ttf", 0, "Quill Sans", "Bold"},
    {"quill-sans-italic.ttf", 0, "Quill Sans", "Italic"},
    {"alpha-serif.ttf", 0, "Alpha Serif", "Regular"},
    {"beta-mono.ttf", 0, "beta Mono", "Regular"},
    {"zeta-display-light.ttf", 0, "Zeta Display Light", "Regular"},
    {"elan-script.ttf", 0, "Élan Script", "Regular"},
    {"img-tag.ttf", 0, "<img src=\"/nonexistent.png\">", "Regular"},
    {"quill-symbols.ttf", 0, "Quill Symbols", "Regular"},
    {"collection.ttc", 0, "Collection One", "Regular"},
    {"collection.ttc", 1, "Collection Two", "Bold"},
}};

// The distinct English ID-1 family names of the set, in the table's order.
inline constexpr std::array<std::string_view, 9> kFixtureFamilies{
    "Quill Sans", "Alpha Serif", "beta Mono", "Zeta Display Light", "Élan Script",
    "<img src=\"/nonexistent.png\">", "Quill Symbols", "Collection One", "Collection Two",
};

// The one extra family name fontconfig lists: zeta-display-light.ttf's ID 16.
inline constexpr std::string_view kFixtureTypographicFamily = "Zeta Display";

// The set in memory: file name and bytes, in the table's order.
[[nodiscard]] std::vector<std::pair<std::string, FontBytes>> standardFixtureFiles();

// A fonts.conf listing only fontDirs and cacheDir (absolute paths), so that
// fontconfig sees none of the machine's fonts. False if it cannot be written.
[[nodiscard]] bool writeFontconfigConf(const std::filesystem::path &confPath,
                                       const std::vector<std::filesystem::path> &fontDirs,
                                       const std::filesystem::path &cacheDir);

// Writes outDir/fonts/* and outDir/fonts.conf (cache in outDir/cache).
// Unchanged fonts are left untouched; stale font files are removed, and the
// cache is cleared whenever a font changed. On failure, *error says why.
[[nodiscard]] bool writeStandardFixtureSet(const std::filesystem::path &outDir,
                                           std::string *error = nullptr);

} // namespace quillmere::test
