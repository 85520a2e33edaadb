#include "unicode/LanguageSamples.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/numsys.h>
#include <unicode/uchar.h>
#include <unicode/ulocdata.h>
#include <unicode/uniset.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace quillmere {

namespace {

// fontconfig knows about 250 languages; a code list beyond this is not its
// and is read each time rather than kept.
constexpr std::size_t MostKeptLanguages = 512;
// Letters kept per language: enough for a sample of 20 even where a face
// lacks a few of the first ones.
constexpr std::size_t MostLetters = 64;
// Code points looked at per pass over an exemplar set (Korean lists 11,172).
constexpr std::size_t MostExamined = 8192;

struct CloseLocaleData
{
    void operator()(ULocaleData *data) const { ulocdata_close(data); }
};

bool isLetter(UChar32 c)
{
    return (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0;
}

void addLetters(const icu::UnicodeSet &set, bool decomposed, LanguageSample &sample)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return;
    std::size_t examined = 0;
    icu::UnicodeString decomposition;
    for (int32_t i = 0; i < set.getRangeCount(); ++i) {
        for (UChar32 c = set.getRangeStart(i); c <= set.getRangeEnd(i); ++c) {
            if (++examined > MostExamined || sample.letters.size() >= MostLetters)
                return;
            if (!isLetter(c) || nfd->getDecomposition(c, decomposition) != decomposed)
                continue;
            const UChar32 upper = u_toupper(c);
            const bool cased = u_islower(c) && upper != c;
            sample.letters.push_back({cased ? char32_t(upper) : 0, char32_t(c)});
        }
    }
}

// A run of ten decimal digits, or empty.
std::u32string decimalDigits(const icu::UnicodeString &description)
{
    std::u32string digits;
    for (int32_t i = 0; i < description.length(); i = description.moveIndex32(i, 1)) {
        const UChar32 c = description.char32At(i);
        if (u_charType(c) != U_DECIMAL_DIGIT_NUMBER || digits.size() >= 10)
            return {};
        digits.push_back(char32_t(c));
    }
    return digits.size() == 10 ? digits : std::u32string();
}

void addDigits(const std::string &locale, LanguageSample &sample)
{
    // The native digits first: Thai's default is the ASCII digits, but a
    // Thai face shows its own.
    for (const char *keyword : {"@numbers=native", ""}) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberingSystem> system(
            icu::NumberingSystem::createInstance(icu::Locale((locale + keyword).c_str()), status));
        if (U_FAILURE(status) || !system || system->isAlgorithmic() || system->getRadix() != 10)
            continue;
        const std::u32string digits = decimalDigits(system->getDescription());
        if (!digits.empty() && std::find(sample.digits.begin(), sample.digits.end(), digits) == sample.digits.end())
            sample.digits.push_back(digits);
    }
    const std::u32string ascii = U"0123456789";
    if (std::find(sample.digits.begin(), sample.digits.end(), ascii) == sample.digits.end())
        sample.digits.push_back(ascii);
}

std::shared_ptr<const LanguageSample> readSample(std::string_view language)
{
    const std::string locale = localeForLanguage(language);
    if (locale.empty())
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<ULocaleData, CloseLocaleData> data(ulocdata_open(locale.c_str(), &status));
    // ICU answers an unknown language with the default locale's data.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || !data)
        return nullptr;
    status = U_ZERO_ERROR;
    USet *exemplars = ulocdata_getExemplarSet(data.get(), nullptr, 0, ULOCDATA_ES_STANDARD, &status);
    if (U_FAILURE(status) || !exemplars)
        return nullptr;
    const icu::UnicodeSet set = *icu::UnicodeSet::fromUSet(exemplars);
    uset_close(exemplars);

    auto sample = std::make_shared<LanguageSample>();
    std::vector<CodePointSet::Range> ranges;
    for (int32_t i = 0; i < set.getRangeCount(); ++i) {
        ranges.push_back({char32_t(set.getRangeStart(i)), char32_t(set.getRangeEnd(i))});
        sample->exemplarCount += std::size_t(set.getRangeEnd(i) - set.getRangeStart(i)) + 1;
    }
    sample->exemplars = CodePointSet::fromRanges(std::move(ranges));
    addLetters(set, false, *sample);
    addLetters(set, true, *sample);
    addDigits(locale, *sample);
    return sample;
}

} // namespace

std::string localeForLanguage(std::string_view language)
{
    if (language.empty() || language.size() > 16)
        return {};
    std::string locale;
    std::size_t separator = std::string::npos;
    for (const char c : language) {
        if (c == '-' || c == '_') {
            if (separator != std::string::npos || locale.empty())
                return {};
            separator = locale.size();
            locale.push_back('_');
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            locale.push_back(char(c | 0x20));
        } else {
            return {};
        }
    }
    if (separator == locale.size() - 1)
        return {};
    // ICU writes a two-letter region in capitals ("zh_CN").
    if (separator != std::string::npos && locale.size() - separator - 1 == 2) {
        locale[separator + 1] = char(locale[separator + 1] & ~0x20);
        locale[separator + 2] = char(locale[separator + 2] & ~0x20);
    }
    return locale;
}

std::shared_ptr<const LanguageSample> languageSample(std::string_view language)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const LanguageSample>, std::less<>> kept;
    {
        const std::lock_guard lock(mutex);
        if (const auto found = kept.find(language); found != kept.end())
            return found->second;
    }
    // Read without the lock: a thread reading ahead never holds up one that
    // wants a language already kept. Two threads reading the same language
    // keep the first one's.
    std::shared_ptr<const LanguageSample> sample = readSample(language);
    const std::lock_guard lock(mutex);
    if (kept.size() >= MostKeptLanguages)
        return sample;
    return kept.emplace(std::string(language), std::move(sample)).first->second;
}

} // namespace quillmere
