// Fontconfig's own match: a family by name, whether it is a symbol font,
// and the faces of one family indexed by name, to match among them alone.
#include "platform/fontconfig/FontconfigSource.h"

#include "platform/fontconfig/FontconfigNames.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillmere {

using fontconfig_names::englishLegacyFamily;
using fontconfig_names::forEachFont;

std::string FontconfigSource::matchFamily(const std::string &name) const
{
    if (!m_config)
        return {};
    FcPattern *pattern = FcPatternCreate();
    if (!name.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.c_str()));
    FcConfigSubstitute(m_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(m_config, pattern, &result);
    std::string family = match ? englishLegacyFamily(match) : std::string();
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

SymbolCodes FontconfigSource::symbolCodes(const std::string &family) const
{
    SymbolCodes codes;
    if (!m_config)
        return codes;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcObjectSet *objects = FcObjectSetBuild(FC_SYMBOL, FC_CHARSET, nullptr);
    FcFontSet *set = FcFontList(m_config, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcBool symbol = FcFalse;
        if (FcPatternGetBool(set->fonts[i], FC_SYMBOL, 0, &symbol) != FcResultMatch || !symbol)
            continue;
        codes.symbol = true;
        // Fontconfig copies a symbol font's U+F000..U+F0FF to U+0000..U+00FF,
        // not back: the upper range tells where the face itself keeps a code.
        FcCharSet *charset = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch)
            continue;
        for (std::size_t code = 0; code < codes.privateUse.size(); ++code) {
            if (FcCharSetHasChar(charset, FcChar32(0xF000 + code)))
                codes.privateUse.set(code);
        }
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return codes;
}

std::string FontconfigSource::foldedFamily(std::string_view name)
{
    std::string folded;
    folded.reserve(name.size());
    for (const char c : name) {
        if (c != ' ')
            folded.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return folded;
}

void FontconfigSource::clearStyleRequests()
{
    for (FcPattern *&request : m_styleRequests) {
        if (request)
            FcPatternDestroy(request);
        request = nullptr;
    }
}

namespace {

// The FNV-1a hash of foldedFamily(name), without building it.
std::uint64_t foldedFamilyHash(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        if (c != ' ')
            hash = (hash ^ static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)) * 1099511628211ull;
    }
    return hash;
}

} // namespace

void FontconfigSource::indexFamilies()
{
    m_familyFaces.clear();
    clearStyleRequests();
    forEachFont(m_config, [this](FcPattern *face) {
        const std::size_t first = m_familyFaces.size();
        FcChar8 *value = nullptr;
        for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &value) == FcResultMatch; ++n) {
            const std::uint64_t hash = foldedFamilyHash(reinterpret_cast<const char *>(value));
            // Two names of one face may fold to the same.
            if (std::none_of(m_familyFaces.begin() + std::ptrdiff_t(first), m_familyFaces.end(),
                             [hash](const NamedFace &named) { return named.nameHash == hash; }))
                m_familyFaces.push_back({hash, face});
        }
    });
    std::stable_sort(m_familyFaces.begin(), m_familyFaces.end(),
                     [](const NamedFace &a, const NamedFace &b) { return a.nameHash < b.nameHash; });
}

std::vector<FcPattern *> FontconfigSource::facesNamed(std::string_view family) const
{
    const std::uint64_t hash = foldedFamilyHash(family);
    const auto [begin, end] = std::equal_range(
        m_familyFaces.begin(), m_familyFaces.end(), NamedFace{hash, nullptr},
        [](const NamedFace &a, const NamedFace &b) { return a.nameHash < b.nameHash; });
    std::vector<FcPattern *> faces;
    const std::string folded = foldedFamily(family);
    for (auto named = begin; named != end; ++named) {
        // A name whose hash is the same but not the name itself is no match.
        FcChar8 *value = nullptr;
        for (int n = 0; FcPatternGetString(named->face, FC_FAMILY, n, &value) == FcResultMatch;
             ++n) {
            if (foldedFamily(reinterpret_cast<const char *>(value)) == folded) {
                faces.push_back(named->face);
                break;
            }
        }
    }
    return faces;
}

FcPattern *FontconfigSource::matchedPattern(const std::string &family, bool bold, bool italic) const
{
    const std::vector<FcPattern *> faces = facesNamed(family);
    if (!m_config || faces.empty())
        return nullptr;
    // The request as the configuration completes it, made once per style:
    // among the faces of one family, the family's name decides nothing.
    FcPattern *&base = m_styleRequests[(bold ? 1 : 0) + (italic ? 2 : 0)];
    if (!base) {
        FcPattern *style = FcPatternCreate();
        FcPatternAddInteger(style, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(style, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(m_config, style, FcMatchPattern);
        FcDefaultSubstitute(style);
        base = style;
    }
    FcPattern *request = FcPatternDuplicate(base);
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcFontSet *candidates = FcFontSetCreate();
    for (FcPattern *pattern : faces) {
        FcPatternReference(pattern);
        FcFontSetAdd(candidates, pattern);
    }
    // Fontconfig's own order of the candidates: its match is the first.
    FcResult result = FcResultNoMatch;
    FcFontSet *sorted = FcFontSetSort(m_config, &candidates, 1, request, FcFalse, nullptr, &result);
    FcPattern *chosen = sorted && sorted->nfont > 0 ? sorted->fonts[0] : nullptr;
    if (sorted)
        FcFontSetDestroy(sorted);
    FcFontSetDestroy(candidates);
    FcPatternDestroy(request);
    return chosen;
}

FaceInfo FontconfigSource::matchFace(const std::string &family, bool bold, bool italic) const
{
    FaceInfo face;
    auto *pattern = matchedPattern(family, bold, italic);
    if (!pattern)
        return face;
    FcChar8 *file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch)
        face.path = reinterpret_cast<const char *>(file);
    FcPatternGetInteger(pattern, FC_INDEX, 0, &face.faceIndex);
    face.englishFamily = englishLegacyFamily(pattern);
    return face;
}

std::string FontconfigSource::aliasStyle(const std::string &family, bool bold, bool italic) const
{
    auto *pattern = matchedPattern(family, bold, italic);
    if (!pattern)
        return {};
    const auto text = [pattern](const char *object, int n) {
        FcChar8 *value = nullptr;
        return FcPatternGetString(pattern, object, n, &value) == FcResultMatch
                   ? std::optional<std::string>(reinterpret_cast<const char *>(value))
                   : std::nullopt;
    };
    const std::string folded = foldedFamily(family);
    int n = 0;
    for (std::optional<std::string> name; (name = text(FC_FAMILY, n)); ++n) {
        if (foldedFamily(*name) == folded)
            break;
    }
    if (n == 0 || !text(FC_FAMILY, n))
        return {};
    // Qt takes a further name as a family of its own only when it comes with
    // a style name of its own in the first name's language; any other is an
    // alias of the first family.
    const std::optional<std::string> style = text(FC_STYLE, 0);
    const std::optional<std::string> ownStyle = text(FC_STYLE, n);
    if (ownStyle && ownStyle != style && text(FC_FAMILYLANG, n) == text(FC_FAMILYLANG, 0))
        return {};
    return style.value_or(std::string());
}

} // namespace quillmere
