#pragma once

// Fontconfig helpers shared inside the platform library (never installed
// with its headers): the family name the lists show for a face, one rule
// for the catalogue's faces and the families' characters.

#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>
#include <utility>

namespace quillmere::fontconfig_names {

// The system and application font sets, the two FcFontList walks.
template<typename Visit>
inline void forEachFont(FcConfig *config, Visit visit)
{
    for (const FcSetName name : {FcSetSystem, FcSetApplication}) {
        const FcFontSet *set = FcConfigGetFonts(config, name);
        for (int i = 0; set && i < set->nfont; ++i)
            visit(set->fonts[i]);
    }
}

// The English legacy family (fontconfig lists the typographic family, name
// ID 16, before the legacy one, ID 1), or the first name when none is
// English.
[[nodiscard]] std::string englishLegacyFamily(FcPattern *pattern);

// The name a face is listed under: its English legacy name; a face with no
// English name and several names gets the one fontconfig's listing puts
// first (the name in the default language), asked of fontconfig.
[[nodiscard]] std::string listedFamily(FcConfig *config, FcPattern *pattern);

// A face's file and face number.
inline std::optional<std::pair<std::string, int>> faceOf(FcPattern *pattern)
{
    FcChar8 *file = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    return std::pair{std::string(reinterpret_cast<const char *>(file)), index};
}

// The same as one text, "file\nface number" (empty without a file).
inline std::string faceKey(FcPattern *pattern)
{
    const auto face = faceOf(pattern);
    return face ? face->first + '\n' + std::to_string(face->second) : std::string();
}

} // namespace quillmere::fontconfig_names
