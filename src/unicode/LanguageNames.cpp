/*
 * Builds a sorted list of named languages, turns typed text back into one of its codes, and
 * compares language codes. languageChoices checks each code with localeForLanguage, asks ICU for a
 * name and sorts on the folded name. findLanguage folds the typed text the same way, so case makes
 * no difference, and works on the list passed in; nothing is kept between calls.
 */
#include "unicode/LanguageNames.h"

#include "unicode/LanguageSamples.h"

#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace quillmere {

namespace {

// A longer text is no language name or code (the longest names are a few
// dozen characters).
constexpr std::size_t MostTyped = 256;

// Case folding goes beyond lower-casing: "STRASSE" and "straße" come out the same.
std::string folded(std::string_view text)
{
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size()))).foldCase().toUTF8String(out);
    // Blanks at either end are no part of a name.
    const auto first = out.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(" \t") - first + 1);
}

// "ZH_CN" -> "zh-cn": a code as fontconfig writes it.
std::string fontconfigCode(std::string_view text)
{
    std::string code;
    for (const char c : text)
        code.push_back(c == '_' ? '-' : (c >= 'A' && c <= 'Z') ? char(c | 0x20) : c);
    return code;
}

// An empty result means no usable name, and languageChoices then shows the code. That includes a
// name too long for the buffer, which ICU reports as a failure.
std::string displayName(const std::string &locale, const std::string &displayLocale)
{
    UChar name[160];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayName(locale.c_str(), displayLocale.empty() ? nullptr : displayLocale.c_str(),
                                               name, int32_t(std::size(name)), &status);
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0)
        return {};
    std::string text;
    icu::UnicodeString(name, std::min(length, int32_t(std::size(name)))).toUTF8String(text);
    // ICU gives back the locale name itself when it knows none.
    return text == locale ? std::string() : text;
}

} // namespace

std::vector<LanguageChoice> languageChoices(std::span<const std::string> codes, const std::string &displayLocale)
{
    std::vector<std::pair<std::string, LanguageChoice>> keyed;
    for (const std::string &code : codes) {
        const std::string locale = localeForLanguage(code);
        if (locale.empty())
            continue;
        std::string name = displayName(locale, displayLocale);
        LanguageChoice choice{fontconfigCode(code), name.empty() ? fontconfigCode(code) : name};
        keyed.emplace_back(folded(choice.name), std::move(choice));
    }
    // Keys compare byte by byte, not by a language's own alphabet, so "é" comes after "z". Equal
    // names fall back to the code, which fixes their order.
    std::ranges::sort(keyed, [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second.code < b.second.code;
    });
    std::vector<LanguageChoice> choices;
    choices.reserve(keyed.size());
    for (auto &[key, choice] : keyed)
        choices.push_back(std::move(choice));
    return choices;
}

std::string choiceLabel(const LanguageChoice &choice)
{
    return choice.name == choice.code ? choice.code : choice.name + " (" + choice.code + ")";
}

std::string findLanguage(std::string_view typed, std::span<const LanguageChoice> choices)
{
    if (typed.size() > MostTyped)
        return {};
    const std::string wanted = folded(typed);
    if (wanted.empty())
        return {};
    const std::string code = fontconfigCode(wanted);
    // Codes go before names, so "hu" picks that code even when several names begin with it.
    for (const LanguageChoice &choice : choices) {
        if (choice.code == code)
            return choice.code;
    }
    for (const LanguageChoice &choice : choices) {
        if (folded(choice.name) == wanted || folded(choiceLabel(choice)) == wanted)
            return choice.code;
    }
    // Empty stands for no match yet. With "Chinese (China)" and "Chinese (Taiwan)" listed, "chin"
    // fits both and yields nothing.
    std::string only;
    for (const LanguageChoice &choice : choices) {
        if (folded(choice.name).starts_with(wanted)) {
            if (!only.empty())
                return {}; // the start of several names
            only = choice.code;
        }
    }
    return only;
}

bool languageServes(std::string_view faceLanguage, std::string_view wanted)
{
    if (wanted.empty())
        return false;
    if (faceLanguage == wanted)
        return true;
    // The hyphen test keeps "fi" from being served by "fil", and the size test makes its index
    // valid. It works one way only: "zh-cn" is not served by "zh".
    return wanted.find('-') == std::string_view::npos && faceLanguage.size() > wanted.size()
           && faceLanguage.starts_with(wanted) && faceLanguage[wanted.size()] == '-';
}

} // namespace quillmere
