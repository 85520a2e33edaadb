// The characters of the installed families, from fontconfig's character
// sets of their faces (FontconfigSource::familyCoverage), with the languages
// and spacing fontconfig gives them; the languages and characters of one
// face (faceCoverage, matchedCoverage).
#include "platform/fontconfig/FontconfigSource.h"

#include "platform/fontconfig/FontconfigNames.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace quillmere {

namespace {

// A character set as ranges, read 256 codes (one page) at a time.
CodePointSet rangesOf(const FcCharSet *charset)
{
    CodePointSet set;
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    for (FcChar32 page = FcCharSetFirstPage(charset, map, &next); page != FC_CHARSET_DONE;
         page = FcCharSetNextPage(charset, map, &next)) {
        for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word) {
            FcChar32 bits = map[word];
            const char32_t base = page + char32_t(word) * 32;
            if (bits == 0xFFFFFFFFu) {
                set.addRange(base, base + 31);
                continue;
            }
            // Each run of set bits is one range.
            while (bits != 0) {
                const int start = __builtin_ctz(bits);
                const FcChar32 shifted = bits >> start;
                const int length = shifted == 0xFFFFFFFFu ? 32 : __builtin_ctz(~shifted);
                set.addRange(base + char32_t(start), base + char32_t(start + length - 1));
                bits = length + start >= 32 ? 0 : bits & ~(((FcChar32(1) << length) - 1) << start);
            }
        }
    }
    return set;
}

// A face is monospaced when fontconfig says its spacing is mono, dual
// (double-width ideographs beside single-width letters) or a character cell.
bool isMonospaced(const FcPattern *pattern)
{
    int spacing = FC_PROPORTIONAL;
    return FcPatternGetInteger(pattern, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_DUAL;
}

// A string set's texts, in its order; the set is destroyed.
std::vector<std::string> codesOf(FcStrSet *codes)
{
    std::vector<std::string> out;
    FcStrList *list = codes ? FcStrListCreate(codes) : nullptr;
    while (const FcChar8 *code = list ? FcStrListNext(list) : nullptr)
        out.emplace_back(reinterpret_cast<const char *>(code));
    if (list)
        FcStrListDone(list);
    if (codes)
        FcStrSetDestroy(codes);
    return out;
}

std::vector<std::string> languagesOf(const FcPattern *pattern)
{
    FcLangSet *langs = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) != FcResultMatch || !langs)
        return {};
    return codesOf(FcLangSetGetLangs(langs));
}

} // namespace

std::vector<std::string> FontconfigSource::languageCodes()
{
    std::vector<std::string> codes = codesOf(FcGetLangs());
    std::ranges::sort(codes);
    return codes;
}

std::function<std::vector<FamilyCharacters>()> FontconfigSource::familyCoverage() const
{
    if (!m_config)
        return [] { return std::vector<FamilyCharacters>(); };
    // The function keeps the configuration as it is now alive: a rebuild
    // meanwhile on the window's thread replaces, but never frees, it.
    FcConfig *config = m_config;
    FcConfigReference(config);
    std::shared_ptr<FcConfig> held(config, FcConfigDestroy);
    return [held] {
        std::vector<FamilyCharacters> families;
        // The faces as fontconfig's caches hold them: no copies of the
        // patterns, and the character sets are read in place.
        FcFontSet *set = FcConfigGetFonts(held.get(), FcSetSystem);
        if (!set)
            return families;
        std::unordered_map<std::string, std::size_t> index;
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern *pattern = set->fonts[i];
            FcCharSet *charset = nullptr;
            std::string family = fontconfig_names::listedFamily(held.get(), pattern);
            if (family.empty() || FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) != FcResultMatch)
                continue;
            const auto [it, added] = index.emplace(family, families.size());
            if (added) {
                families.push_back({std::move(family), rangesOf(charset), languagesOf(pattern), isMonospaced(pattern)});
            } else {
                FamilyCharacters &known = families[it->second];
                known.characters.unite(rangesOf(charset));
                for (std::string &code : languagesOf(pattern))
                    known.languages.push_back(std::move(code));
                known.monospaced = known.monospaced && isMonospaced(pattern);
            }
        }
        return families;
    };
}

FaceCoverage FontconfigSource::matchedCoverage(const std::string &family, bool bold, bool italic) const
{
    FaceCoverage face;
    auto *pattern = matchedPattern(family, bold, italic);
    if (!pattern)
        return face;
    face.known = true;
    if (FcCharSet *charset = nullptr; FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch)
        face.characters = rangesOf(charset);
    face.languages = languagesOf(pattern);
    return face;
}

FaceCoverage FontconfigSource::fileCoverage(const std::string &path, int faceIndex)
{
    FaceCoverage coverage;
    int faces = 0;
    FcPattern *pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(path.c_str()), faceIndex, nullptr, &faces);
    if (!pattern)
        return coverage;
    coverage.known = true;
    coverage.languages = languagesOf(pattern);
    std::sort(coverage.languages.begin(), coverage.languages.end());
    if (FcCharSet *charset = nullptr; FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch)
        coverage.characters = rangesOf(charset);
    FcPatternDestroy(pattern);
    return coverage;
}

FaceCoverage FontconfigSource::faceCoverage(const std::string &family, const std::string &path, int faceIndex) const
{
    FaceCoverage coverage;
    if (!m_config)
        return coverage;
    // The face itself, or failing that one of its named instances (they
    // share its coverage).
    FcPattern *found = nullptr;
    const auto look = [&](FcPattern *pattern) {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch
            || (index & 0xFFFF) != faceIndex || path != reinterpret_cast<const char *>(file))
            return false;
        if (!found || (index >> 16) == 0)
            found = pattern;
        return (index >> 16) == 0;
    };
    for (FcPattern *face : facesNamed(family)) {
        if (look(face))
            break;
    }
    FcFontSet *set = found ? nullptr : FcConfigGetFonts(m_config, FcSetSystem);
    for (int i = 0; set && i < set->nfont; ++i) {
        if (look(set->fonts[i]))
            break;
    }
    if (!found)
        return coverage;
    coverage.known = true;
    coverage.languages = languagesOf(found);
    std::sort(coverage.languages.begin(), coverage.languages.end());
    FcCharSet *charset = nullptr;
    if (FcPatternGetCharSet(found, FC_CHARSET, 0, &charset) == FcResultMatch)
        coverage.characters = rangesOf(charset);
    return coverage;
}

} // namespace quillmere
