#include "unicode/UnicodeFacts.h"

#include "unicode/CharacterInfo.h"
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
    std::vector<BlockCoverage> blocks = blockCoverage(characters);
    std::ranges::stable_sort(blocks, std::ranges::greater{}, &BlockCoverage::covered);
    std::vector<BlockCount> result;
    result.reserve(blocks.size());
    for (BlockCoverage &block : blocks)
        result.push_back({std::move(block.block.name), block.covered});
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
