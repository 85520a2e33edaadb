#include "unicode/SampleChoice.h"

#include "unicode/LanguageSamples.h"
#include "base/SampleText.h"

#include <unicode/uchar.h>
#include <unicode/ucpmap.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace quillmere {

namespace {

constexpr std::size_t SampleLength = 20;
// A face's languages are tried up to this many (fontconfig's table has
// about 250); a language counts when the face has this share of its
// exemplars, in percent.
constexpr std::size_t MostLanguages = 256;
constexpr std::size_t LanguageShare = 90;
// The block walk stops after this many steps (a step is a face range or a
// block boundary), and the run's search after this many code points.
constexpr std::size_t MostBlockSteps = 65536;
constexpr std::size_t MostScanned = 4096;

bool hasDefaultSample(const CodePointSet &face)
{
    return std::ranges::all_of(SampleText, [&](char c) { return c == ' ' || face.contains(char32_t(c)); });
}

// How many code points of wanted the face has.
std::size_t sharedCount(const CodePointSet &face, const CodePointSet &wanted)
{
    const auto a = face.ranges();
    const auto b = wanted.ranges();
    std::size_t count = 0;
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        const char32_t first = std::max(a[i].first, b[j].first);
        const char32_t last = std::min(a[i].last, b[j].last);
        if (first <= last)
            count += std::size_t(last - first) + 1;
        if (a[i].last < b[j].last)
            ++i;
        else
            ++j;
    }
    return count;
}

std::u32string languageRun(const CodePointSet &face, const LanguageSample &language)
{
    std::u32string run;
    for (const LanguageSample::Letter &letter : language.letters) {
        if (run.size() >= SampleLength)
            break;
        if (!face.contains(letter.lower))
            continue;
        if (letter.upper != 0 && face.contains(letter.upper)) {
            if (run.size() + 2 > SampleLength)
                break;
            run.push_back(letter.upper);
        }
        run.push_back(letter.lower);
    }
    if (run.empty())
        return run;
    for (const std::u32string &digits : language.digits) {
        if (std::ranges::all_of(digits, [&](char32_t c) { return face.contains(c); })) {
            if (face.contains(U' '))
                run.push_back(U' ');
            return run + digits;
        }
    }
    return run;
}

bool drawsAlone(char32_t c)
{
    switch (u_charType(UChar32(c))) {
    case U_UNASSIGNED:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
        return false;
    default:
        return true;
    }
}

// How well a block's name matches the family's name: the words they share,
// then the block's words the family lacks ("Musical Symbols" is nearer to
// "Noto Music" than "Byzantine Musical Symbols").
struct NameMatch
{
    std::size_t shared = 0;
    std::size_t extra = 0;
};

struct BlockShare
{
    uint32_t block;
    char32_t first; // the face's first code point in the block
    char32_t last;  // the block's last code point
    std::size_t count;
    NameMatch name = {};
};

// The face's code points per Unicode block, in code-point order. Blocks are
// contiguous, so a block's code points come together.
std::vector<BlockShare> blockShares(const CodePointSet &face)
{
    std::vector<BlockShare> shares;
    UErrorCode status = U_ZERO_ERROR;
    const UCPMap *blocks = u_getIntPropertyMap(UCHAR_BLOCK, &status);
    if (U_FAILURE(status) || !blocks)
        return shares;
    // Asking for a block's end scans the block, so it is asked once per
    // block, not once per range of the face.
    uint32_t block = 0;
    char32_t blockFirst = 1, blockLast = 0; // none yet
    std::size_t steps = 0;
    for (const CodePointSet::Range &range : face.ranges()) {
        for (char32_t c = range.first; c <= range.last;) {
            if (++steps > MostBlockSteps)
                return shares;
            if (c < blockFirst || c > blockLast) {
                const UChar32 end = ucpmap_getRange(blocks, UChar32(c), UCPMAP_RANGE_NORMAL, 0, nullptr, nullptr, &block);
                if (end < 0)
                    return shares;
                blockFirst = c;
                blockLast = char32_t(end);
            }
            const char32_t last = std::min(blockLast, range.last);
            if (block != UBLOCK_NO_BLOCK) {
                if (!shares.empty() && shares.back().block == block)
                    shares.back().count += std::size_t(last - c) + 1;
                else
                    shares.push_back({block, c, blockLast, std::size_t(last - c) + 1});
            }
            if (last >= range.last)
                break;
            c = last + 1;
        }
    }
    return shares;
}

// The words of a name in lower case: runs of letters and digits (any byte
// above ASCII counts as a letter, so that a word of another script stays
// whole). Single letters and numbers are left out: "B" of "Linear B" or "2"
// of "Symbols 2" says nothing of a block.
std::vector<std::string> nameWords(std::string_view name)
{
    std::vector<std::string> words;
    std::string word;
    const auto finish = [&] {
        const bool number = std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; });
        if (word.size() >= 2 && !number)
            words.push_back(std::move(word));
        word.clear();
    };
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || byte >= 0x80)
            word.push_back(char(std::tolower(byte)));
        else
            finish();
    }
    finish();
    return words;
}

// Two words are one when equal, or when the shorter, of four letters at
// least, starts the longer: a family's "Music" or "Math" names the block's
// "Musical" or "Mathematical".
bool sameWord(std::string_view a, std::string_view b)
{
    if (a.size() > b.size())
        std::swap(a, b);
    return a == b || (a.size() >= 4 && b.starts_with(a));
}

NameMatch nameMatch(uint32_t block, const std::vector<std::string> &family)
{
    NameMatch match;
    if (family.empty())
        return match;
    const char *name = u_getPropertyValueName(UCHAR_BLOCK, int32_t(block), U_LONG_PROPERTY_NAME);
    if (!name)
        return match;
    for (const std::string &word : nameWords(name)) {
        if (std::ranges::any_of(family, [&](const std::string &own) { return sameWord(own, word); }))
            ++match.shared;
        else
            ++match.extra;
    }
    return match;
}

std::u32string blockRun(const CodePointSet &face, std::string_view familyName)
{
    std::vector<BlockShare> shares = blockShares(face);
    // A block named like the family says what the face is for ("Noto
    // Music": "Musical Symbols"), the nearest name first, when the face has
    // enough of it for a whole sample: the few "Letterlike Symbols" of a
    // "Standard Symbols" face do not stand for it. Then, and among blocks
    // named alike, the largest share.
    const std::vector<std::string> family = nameWords(familyName);
    for (BlockShare &share : shares) {
        if (share.count >= SampleLength)
            share.name = nameMatch(share.block, family);
    }
    std::ranges::stable_sort(shares, [](const BlockShare &a, const BlockShare &b) {
        if (a.name.shared != b.name.shared)
            return a.name.shared > b.name.shared;
        if (a.name.shared > 0 && a.name.extra != b.name.extra)
            return a.name.extra < b.name.extra;
        return a.count > b.count;
    });
    const auto ranges = face.ranges();
    std::size_t scanned = 0;
    for (const BlockShare &share : shares) {
        std::u32string run;
        auto range = std::ranges::lower_bound(ranges, share.first, {}, &CodePointSet::Range::last);
        for (; range != ranges.end() && range->first <= share.last; ++range) {
            const char32_t last = std::min(range->last, share.last);
            for (char32_t c = std::max(range->first, share.first); c <= last; ++c) {
                if (++scanned > MostScanned)
                    return run;
                if (drawsAlone(c))
                    run.push_back(c);
                if (run.size() >= SampleLength)
                    return run;
            }
        }
        if (!run.empty())
            return run;
    }
    return {};
}

} // namespace

std::u32string defaultSample()
{
    return std::u32string(SampleText.begin(), SampleText.end());
}

std::u32string chooseSample(const CodePointSet &face, std::span<const std::string> languages, std::string_view family)
{
    if (face.empty() || hasDefaultSample(face))
        return defaultSample();
    for (const std::string &code : languages.first(std::min(languages.size(), MostLanguages))) {
        const std::shared_ptr<const LanguageSample> language = languageSample(code);
        if (!language || language->exemplarCount == 0)
            continue;
        if (sharedCount(face, language->exemplars) * 100 < language->exemplarCount * LanguageShare)
            continue;
        if (std::u32string run = languageRun(face, *language); !run.empty())
            return run;
    }
    if (std::u32string run = blockRun(face, family); !run.empty())
        return run;
    return defaultSample();
}

std::vector<std::string> languagesToTry(std::vector<std::string> face, std::span<const std::string> own)
{
    // Fontconfig's form: lower case, "-" between the parts.
    const auto fontconfigForm = [](std::string code) {
        for (char &c : code)
            c = c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
        return code;
    };
    const auto primary = [](std::string_view code) { return code.substr(0, code.find('-')); };
    std::vector<std::string> wanted;
    for (const std::string &code : own.first(std::min(own.size(), MostLanguages)))
        wanted.push_back(fontconfigForm(code));
    const auto rank = [&](const std::string &code) {
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (wanted[i] == code)
                return 2 * i;
            if (primary(wanted[i]) == primary(code))
                return 2 * i + 1;
        }
        return 2 * wanted.size();
    };
    std::ranges::stable_sort(face, std::ranges::less{}, rank);
    return face;
}

} // namespace quillmere
