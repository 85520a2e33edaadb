#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// A language a person can ask the fonts for: fontconfig's code ("hu",
// "zh-cn") and its name in the person's language ("Hungarian", "Chinese
// (China)"), or the code again where ICU has no name for it.
struct LanguageChoice
{
    std::string code;
    std::string name; // UTF-8
};

// The choices for fontconfig's language codes, named in displayLocale (an
// ICU locale name; empty: the person's own, ICU's default), sorted by name
// without regard to case. Codes that are no language codes are left out.
[[nodiscard]] std::vector<LanguageChoice> languageChoices(std::span<const std::string> codes,
                                                          const std::string &displayLocale = {});

// The code of the language a person typed or chose: a code ("hu", "ZH_CN"
// as "zh-cn"), a name ("hungarian"), the form a list shows ("Hungarian
// (hu)"), or the start of exactly one name ("Hungar"); case is ignored.
// Empty when no choice fits.
[[nodiscard]] std::string findLanguage(std::string_view typed, std::span<const LanguageChoice> choices);

// How a list shows a choice: "Hungarian (hu)"; the code alone when it has
// no name of its own.
[[nodiscard]] std::string choiceLabel(const LanguageChoice &choice);

// Whether a face that fontconfig says supports faceLanguage serves a text
// in wanted: the same code, or wanted names only the language and the face
// one of its regions ("zh" is served by "zh-cn" and "zh-tw"). Both codes
// as fontconfig writes them (lower case, a hyphen).
[[nodiscard]] bool languageServes(std::string_view faceLanguage, std::string_view wanted);

} // namespace quillmere
