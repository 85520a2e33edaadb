#pragma once

#include "base/CodePointSet.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// What one language offers for a sample, read once from ICU's locale data:
// its exemplar characters (the letters and marks its texts are written in)
// and the digits it writes numbers with.
struct LanguageSample
{
    struct Letter
    {
        char32_t upper; // 0 for a letter without a single upper-case partner
        char32_t lower; // the exemplar itself
    };

    // Every single-character exemplar, marks included: the face needs most
    // of them to be said to write the language.
    CodePointSet exemplars;
    std::size_t exemplarCount = 0;
    // The exemplar letters to draw, in the order drawn: bare letters before
    // those that decompose into a letter and a mark (Greek "α" before "ά"),
    // each in code-point order; marks alone are left out. A few dozen at most.
    std::vector<Letter> letters;
    // Candidate digit runs "0".."9", best first: the language's native digits,
    // its default digits, then the ASCII digits; no run twice.
    std::vector<std::u32string> digits;
};

// The ICU locale name for a fontconfig language code: "zh-cn" -> "zh_CN",
// "th" -> "th". Empty for a code that is not a language code.
[[nodiscard]] std::string localeForLanguage(std::string_view language);

// The sample data of a fontconfig language code, or null when ICU has no
// data of its own for it (an unknown code is not taken for the default
// locale). Read once per code and kept for the program's life; safe to call
// from any thread.
[[nodiscard]] std::shared_ptr<const LanguageSample> languageSample(std::string_view language);

} // namespace quillmere
