#pragma once

// Fontconfig helpers shared inside the platform library (never installed
// with its headers): the family name the lists show for a face, one rule
// for the catalogue's faces and the families' characters.

#include <fontconfig/fontconfig.h>

#include <string>

namespace quillmere::fontconfig_names {

// The configuration behind the opaque pointer the headers keep.
inline FcConfig *fc(void *config)
{
    return static_cast<FcConfig *>(config);
}

// The English legacy family (fontconfig lists the typographic family, name
// ID 16, before the legacy one, ID 1), or the first name when none is
// English.
[[nodiscard]] std::string englishLegacyFamily(FcPattern *pattern);

// The name a face is listed under: its English legacy name; a face with no
// English name and several names gets the one fontconfig's listing puts
// first (the name in the default language), asked of fontconfig.
[[nodiscard]] std::string listedFamily(FcConfig *config, FcPattern *pattern);

} // namespace quillmere::fontconfig_names
