// The characters of the installed families, from fontconfig's character
// sets of their faces (FontconfigSource::familyCoverage), with the languages
// and spacing fontconfig gives them; the characters of one face.
#include "platform/FontconfigSource.h"

#include "platform/FontconfigNames.h"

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

std::vector<std::string> languagesOf(const FcPattern *pattern)
{
    std::vector<std::string> codes;
    FcLangSet *langs = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) != FcResultMatch || !langs)
        return codes;
    FcStrSet *set = FcLangSetGetLangs(langs);
    if (!set)
        return codes;
    if (FcStrList *list = FcStrListCreate(set)) {
        for (FcChar8 *code = FcStrListNext(list); code; code = FcStrListNext(list))
            codes.emplace_back(reinterpret_cast<const char *>(code));
        FcStrListDone(list);
    }
    FcStrSetDestroy(set);
    return codes;
}

} // namespace

CodePointSet FontconfigSource::faceCharacters(const std::string &family, bool bold, bool italic) const
{
    const auto *pattern = static_cast<const FcPattern *>(matchedPattern(family, bold, italic));
    FcCharSet *charset = nullptr;
    if (!pattern || FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) != FcResultMatch || !charset)
        return {};
    return rangesOf(charset);
}

std::vector<std::string> FontconfigSource::languageCodes()
{
    std::vector<std::string> codes;
    FcStrSet *set = FcGetLangs();
    if (!set)
        return codes;
    if (FcStrList *list = FcStrListCreate(set)) {
        for (FcChar8 *code = FcStrListNext(list); code; code = FcStrListNext(list))
            codes.emplace_back(reinterpret_cast<const char *>(code));
        FcStrListDone(list);
    }
    FcStrSetDestroy(set);
    std::ranges::sort(codes);
    return codes;
}

std::function<std::vector<FamilyCharacters>()> FontconfigSource::familyCoverage() const
{
    if (!m_config)
        return [] { return std::vector<FamilyCharacters>(); };
    // The function keeps the configuration as it is now alive: a rebuild
    // meanwhile on the window's thread replaces, but never frees, it.
    FcConfig *config = fontconfig_names::fc(m_config);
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

} // namespace quillmere
