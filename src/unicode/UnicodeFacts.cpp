#include "unicode/UnicodeFacts.h"

#include "unicode/LanguageSamples.h"

#include <unicode/locid.h>
#include <unicode/ucpmap.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace quillmere {

namespace {

struct BlockRange
{
    char32_t first;
    char32_t last;
    std::size_t block; // index into the names
};

struct BlockTable
{
    std::vector<BlockRange> ranges; // ascending, blocks only
    std::vector<std::string> names;  // by block value
};

// ICU's long name as the Unicode charts write it: "Greek_And_Coptic" ->
// "Greek and Coptic".
std::string readableName(std::string name)
{
    std::replace(name.begin(), name.end(), '_', ' ');
    for (const char *word : {" And ", " For ", " Of "}) {
        for (std::size_t at = name.find(word); at != std::string::npos; at = name.find(word, at + 1))
            name[at + 1] = char(name[at + 1] | 0x20);
    }
    return name;
}

// The blocks as ranges, read once from ICU's block map: a few hundred
// ranges, so a font's character set is counted range by range rather than
// code point by code point.
const BlockTable &blocks()
{
    static const BlockTable table = [] {
        BlockTable t;
        UErrorCode status = U_ZERO_ERROR;
        const UCPMap *map = u_getIntPropertyMap(UCHAR_BLOCK, &status);
        if (U_FAILURE(status) || !map)
            return t;
        const int32_t count = u_getIntPropertyMaxValue(UCHAR_BLOCK) + 1;
        for (int32_t value = 0; value < count; ++value) {
            const char *name = u_getPropertyValueName(UCHAR_BLOCK, value, U_LONG_PROPERTY_NAME);
            t.names.push_back(readableName(name ? name : ""));
        }
        UChar32 start = 0;
        uint32_t value = 0;
        while (start <= 0x10FFFF) {
            const UChar32 end = ucpmap_getRange(map, start, UCPMAP_RANGE_NORMAL, 0, nullptr, nullptr, &value);
            if (end < start)
                break;
            if (value != UBLOCK_NO_BLOCK && value < t.names.size())
                t.ranges.push_back({char32_t(start), char32_t(end), value});
            start = end + 1;
        }
        return t;
    }();
    return table;
}

std::string displayName(std::string_view language)
{
    const std::string locale = localeForLanguage(language);
    if (locale.empty())
        return std::string(language);
    const icu::Locale parsed(locale.c_str());
    icu::UnicodeString display;
    parsed.getDisplayName(icu::Locale::getEnglish(), display);
    std::string name;
    display.toUTF8String(name);
    // ICU names an unknown code by the code itself.
    if (name.empty() || name == locale || name == parsed.getName())
        return std::string(language);
    return name;
}

} // namespace

std::vector<BlockCount> blockCounts(const CodePointSet &characters)
{
    const BlockTable &table = blocks();
    std::vector<std::size_t> counts(table.names.size(), 0);
    // Both lists ascend: one merge-like pass.
    auto block = table.ranges.begin();
    for (const CodePointSet::Range &range : characters.ranges()) {
        while (block != table.ranges.end() && block->last < range.first)
            ++block;
        for (auto b = block; b != table.ranges.end() && b->first <= range.last; ++b) {
            const char32_t first = std::max(b->first, range.first);
            const char32_t last = std::min(b->last, range.last);
            counts[b->block] += std::size_t(last - first) + 1;
        }
    }
    std::vector<std::size_t> order;
    std::vector<bool> listed(counts.size(), false);
    for (const BlockRange &range : table.ranges) {
        if (counts[range.block] != 0 && !listed[range.block]) {
            listed[range.block] = true;
            order.push_back(range.block);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
    std::vector<BlockCount> result;
    for (const std::size_t b : order)
        result.push_back({table.names[b], counts[b]});
    return result;
}

std::string languageName(std::string_view language)
{
    // ICU reads its display-name bundles on every call: a family's faces
    // name the same hundred or more languages each time the tab is shown.
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> kept;
    const std::lock_guard lock(mutex);
    if (const auto found = kept.find(language); found != kept.end())
        return found->second;
    std::string name = displayName(language);
    // fontconfig knows about 250 codes; anything beyond is not its own.
    if (kept.size() < 1024)
        kept.emplace(std::string(language), name);
    return name;
}

} // namespace quillmere
