// The faces fontconfig holds: the catalogue's listing, a family's files and
// the names faces are listed under. The family index and fontconfig's own
// match among a family's faces are in FontconfigMatch.cpp.
#include "platform/fontconfig/FontconfigSource.h"

#include "platform/fontconfig/FontconfigNames.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace quillmere {

using fontconfig_names::englishLegacyFamily;
using fontconfig_names::forEachFont;
using fontconfig_names::listedFamily;

namespace {

// text with its letter case folded as fontconfig folds it when it compares
// strings: ASCII here, anything else by fontconfig (rare in paths).
std::string caseFolded(const FcChar8 *text)
{
    std::string out;
    for (const FcChar8 *c = text; *c; ++c) {
        if (*c >= 0x80) {
            FcChar8 *folded = FcStrDowncase(text);
            out.assign(folded ? reinterpret_cast<const char *>(folded) : "");
            FcStrFree(folded);
            return out;
        }
        out.push_back(*c >= 'A' && *c <= 'Z' ? char(*c - 'A' + 'a') : char(*c));
    }
    return out;
}

// A hash of caseFolded(text), for ASCII text without building it (FNV-1a).
std::uint64_t caseFoldedHash(const FcChar8 *text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const FcChar8 *c = text; *c; ++c) {
        if (*c >= 0x80) {
            hash = 14695981039346656037ull;
            for (const char folded : caseFolded(text))
                hash = (hash ^ static_cast<unsigned char>(folded)) * 1099511628211ull;
            return hash;
        }
        hash = (hash ^ (*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c)) * 1099511628211ull;
    }
    return hash;
}

bool sameStrings(FcPattern *a, FcPattern *b, const char *object)
{
    FcChar8 *x = nullptr;
    FcChar8 *y = nullptr;
    for (int i = 0;; ++i) {
        const bool hasX = FcPatternGetString(a, object, i, &x) == FcResultMatch;
        const bool hasY = FcPatternGetString(b, object, i, &y) == FcResultMatch;
        if (hasX != hasY)
            return false;
        if (!hasX)
            return true;
        if (std::strcmp(reinterpret_cast<const char *>(x), reinterpret_cast<const char *>(y)) != 0)
            return false;
    }
}


// The faces of patterns as faces() gives them: sorted by path, face number
// and family, faces without a family left out. A face met again with the
// same names (one file in both sets) counts once, as FcFontList counts it;
// its check ignores letter case (two files whose paths differ only in case
// became one face), this one compares exactly.
std::vector<FaceInfo> listedFaces(FcConfig *config, const std::vector<FcPattern *> &patterns)
{
    struct Listed
    {
        FaceInfo face;
        FcPattern *pattern;
    };
    std::vector<Listed> listed;
    listed.reserve(patterns.size());
    for (FcPattern *pattern : patterns) {
        Listed entry{{}, pattern};
        FcChar8 *file = nullptr;
        if (FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch)
            entry.face.path = reinterpret_cast<const char *>(file);
        FcPatternGetInteger(pattern, FC_INDEX, 0, &entry.face.faceIndex);
        entry.face.englishFamily = listedFamily(config, pattern);
        if (!entry.face.englishFamily.empty())
            listed.push_back(std::move(entry));
    }
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        return std::tie(a.face.path, a.face.faceIndex, a.face.englishFamily)
             < std::tie(b.face.path, b.face.faceIndex, b.face.englishFamily);
    });
    std::vector<FaceInfo> result;
    result.reserve(listed.size());
    std::vector<FcPattern *> sameFace; // the kept patterns of the current path and face number
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (i == 0 || listed[i].face.path != listed[i - 1].face.path
            || listed[i].face.faceIndex != listed[i - 1].face.faceIndex)
            sameFace.clear();
        FcPattern *pattern = listed[i].pattern;
        if (std::any_of(sameFace.begin(), sameFace.end(), [&](FcPattern *kept) {
                return sameStrings(kept, pattern, FC_FAMILY) && sameStrings(kept, pattern, FC_FAMILYLANG);
            }))
            continue;
        sameFace.push_back(pattern);
        result.push_back(std::move(listed[i].face));
    }
    return result;
}

} // namespace

namespace fontconfig_names {

namespace {

bool hasEnglishFamily(FcPattern *pattern)
{
    FcChar8 *family = nullptr;
    FcChar8 *lang = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch
                    && FcPatternGetString(pattern, FC_FAMILYLANG, i, &lang) == FcResultMatch;
         ++i) {
        const char *text = reinterpret_cast<const char *>(lang);
        if (std::strcmp(text, "en") == 0 || std::strncmp(text, "en-", 3) == 0)
            return true;
    }
    return false;
}

} // namespace

// Fontconfig lists a face's English names in the order typographic family
// (name ID 16) then legacy family (ID 1); the legacy one is what the lists
// show and what Qt draws by name. A face with no English name keeps its
// first name.
std::string englishLegacyFamily(FcPattern *pattern)
{
    FcChar8 *value = nullptr;
    std::string english;
    std::string first;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const char *family = reinterpret_cast<const char *>(value);
        if (i == 0)
            first = family;
        FcChar8 *lang = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILYLANG, i, &lang) == FcResultMatch
            && (std::strcmp(reinterpret_cast<const char *>(lang), "en") == 0
                || std::strncmp(reinterpret_cast<const char *>(lang), "en-", 3) == 0))
            english = family;
    }
    return english.empty() ? first : english;
}

// The family a face is listed under: its English legacy name. A face with
// no English name and several names gets the one FcFontList puts first
// (the name in the default language moves to the front), asked of
// fontconfig for that face alone.
std::string listedFamily(FcConfig *config, FcPattern *pattern)
{
    std::string family = englishLegacyFamily(pattern);
    FcChar8 *second = nullptr;
    if (hasEnglishFamily(pattern) || FcPatternGetString(pattern, FC_FAMILY, 1, &second) != FcResultMatch)
        return family;
    FcFontSet *one = FcFontSetCreate();
    FcPatternReference(pattern);
    FcFontSetAdd(one, pattern);
    FcPattern *all = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet *listed = FcFontSetList(config, &one, 1, all, objects);
    FcChar8 *first = nullptr;
    if (listed && listed->nfont == 1 && FcPatternGetString(listed->fonts[0], FC_FAMILY, 0, &first) == FcResultMatch)
        family = reinterpret_cast<const char *>(first);
    if (listed)
        FcFontSetDestroy(listed);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    FcFontSetDestroy(one);
    return family;
}

} // namespace fontconfig_names

std::vector<FaceInfo> FontconfigSource::faces() const
{
    if (!m_config)
        return {};
    // The font sets hold each face once; FcFontList copies every pattern
    // into a table of its own first, three times the work.
    std::vector<FcPattern *> patterns;
    forEachFont(m_config, [&](FcPattern *pattern) { patterns.push_back(pattern); });
    return listedFaces(m_config, patterns);
}

std::vector<FaceInfo> FontconfigSource::facesOfFamily(const std::string &family) const
{
    if (!m_config || family.empty())
        return {};
    // Fontconfig's own listing picks the faces that carry the name (its
    // comparison ignores case and spaces); then every face of their files.
    // Its listing counts files whose paths differ only in letter case as
    // one, so the files are compared as it compares them.
    FcPattern *request = FcPatternCreate();
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *named = FcFontList(m_config, request, objects);
    std::unordered_map<std::uint64_t, std::vector<std::string>> files; // by caseFoldedHash
    for (int i = 0; named && i < named->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(named->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files[caseFoldedHash(file)].push_back(caseFolded(file));
    }
    std::vector<FcPattern *> patterns;
    if (!files.empty()) {
        forEachFont(m_config, [&](FcPattern *pattern) {
            FcChar8 *file = nullptr;
            if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
                return;
            const auto found = files.find(caseFoldedHash(file));
            if (found != files.end()
                && std::find(found->second.begin(), found->second.end(), caseFolded(file)) != found->second.end())
                patterns.push_back(pattern);
        });
    }
    if (named)
        FcFontSetDestroy(named);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(request);
    return listedFaces(m_config, patterns);
}

std::vector<std::string> FontconfigSource::familyNames() const
{
    std::vector<std::string> names;
    if (!m_config)
        return names;
    // The catalogue's names alone: what faces() adds (the files, and a face
    // listed once though it is in both sets) makes no other name.
    forEachFont(m_config, [&](FcPattern *pattern) {
        std::string family = listedFamily(m_config, pattern);
        if (!family.empty())
            names.push_back(std::move(family));
    });
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace quillmere
