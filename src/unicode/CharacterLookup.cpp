/*
 * Turns typed text into a code point and finds a face's characters by words of their Unicode
 * names. parseGoTo limits and trims its input, then decides between a code, which goes to
 * codeFrom, and one pasted character; a refusal travels back as the message in GoToTarget. The
 * index constructor packs the names end to end in one string with an offset where each begins, so
 * search needs no ICU calls. Code i owns the bytes between offsets i and i + 1, and search relies
 * on that pairing.
 */
#include "unicode/CharacterLookup.h"

#include "base/CharacterQuery.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace quillmere {

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;
// Longer texts are neither a code nor a character: refused before any work.
constexpr std::size_t MostGoToLength = 64;
// A face's index holds at most this many names (Unicode has fewer
// characters); a search at most this many words.
constexpr std::size_t MostIndexed = 0x110000;
constexpr std::size_t MostWords = 16;

bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0xA0
           || c == 0x3000;
}

int hexValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'A' && c <= U'F')
        return int(c - U'A') + 10;
    if (c >= U'a' && c <= U'f')
        return int(c - U'a') + 10;
    return -1;
}

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

GoToTarget refusal(std::string message)
{
    return {0, std::move(message)};
}

const char *const Usage = "Type a code such as U+20AC or 20AC, or paste one character";

// Expects at least one character, all of them hexadecimal digits, which parseGoTo checks first:
// hexValue's -1 would otherwise be added into the sum. "20AC" builds up as 2, 0x20, 0x20A, 0x20AC.
GoToTarget codeFrom(std::u32string_view digits)
{
    // Leading zeros are no value; past seven digits any value is too big.
    while (digits.size() > 1 && digits.front() == U'0')
        digits.remove_prefix(1);
    if (digits.size() > 6)
        return refusal("The code is beyond U+10FFFF, the last code point");
    char32_t code = 0;
    for (const char32_t c : digits)
        code = code * 16 + char32_t(hexValue(c));
    if (code > LastCodePoint)
        return refusal("The code is beyond U+10FFFF, the last code point");
    if (isSurrogate(code))
        return refusal(codeName(code) + " is half of a surrogate pair, not a character");
    return {code, {}};
}

// The names are stored without separators, so the start of a name is tested first: the byte before
// it is the last letter of an earlier name, or lies outside the string at offset 0.
bool isWordStart(std::string_view names, std::size_t at, std::size_t nameStart)
{
    return at == nameStart || names[at - 1] == ' ' || names[at - 1] == '-';
}

} // namespace

GoToTarget parseGoTo(std::u32string_view text)
{
    // Counted before trimming, so blanks use up the limit too.
    if (text.size() > MostGoToLength)
        return refusal(std::string("That is too long for one character. ") + Usage);
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return refusal(Usage);
    const bool prefixed = text.size() >= 2 && (text[0] == U'U' || text[0] == U'u') && text[1] == U'+';
    std::u32string_view digits = prefixed ? text.substr(2) : text;
    // all_of is true for an empty range, so a bare "U+" needs the explicit test to be refused.
    const bool allHex = !digits.empty() && std::ranges::all_of(digits, [](char32_t c) { return hexValue(c) >= 0; });
    if (prefixed && !allHex)
        return refusal(std::string("U+ must be followed by hexadecimal digits. ") + Usage);
    // A lone "A" falls through to the single-character case, while "U+A" is the code 0x0A.
    if (prefixed || (allHex && digits.size() >= 2))
        return codeFrom(digits);
    if (text.size() != 1)
        return refusal(Usage);
    const char32_t c = text.front();
    if (c > LastCodePoint)
        return refusal("The character is beyond U+10FFFF, the last code point");
    if (isSurrogate(c))
        return refusal(codeName(c) + " is half of a surrogate pair, not a character");
    return {c, {}};
}

CharacterNameIndex::CharacterNameIndex(const CodePointSet &face)
{
    const std::size_t count = std::min(face.size(), MostIndexed);
    m_codes.reserve(count);
    m_offsets.reserve(count + 1);
    // About 25 bytes a name; ideographs have longer ones, most have shorter.
    m_names.reserve(count * 24);
    char buffer[128];
    for (const CodePointSet::Range &range : face.ranges()) {
        for (char32_t c = range.first; c <= range.last && m_codes.size() < MostIndexed; ++c) {
            UErrorCode status = U_ZERO_ERROR;
            // Code points without a name (controls, private use) get none:
            // a search never finds them by a label.
            int32_t length = u_charName(UChar32(c), U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &status);
            if (U_FAILURE(status) || length <= 0 || length > int32_t(sizeof buffer))
                length = 0;
            // A nameless character still gets its code and an offset, equal to the one before, so
            // that the arrays stay in step.
            m_codes.push_back(c);
            m_names.append(buffer, std::size_t(length));
            m_offsets.push_back(std::uint32_t(m_names.size()));
        }
    }
}

std::vector<char32_t> CharacterNameIndex::search(std::string_view text) const
{
    std::vector<std::string> words;
    std::string word;
    // Runs one step past the end, where a made-up blank closes the last word. Words after the
    // sixteenth are ignored, not refused.
    for (std::size_t i = 0; i <= text.size() && words.size() < MostWords; ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
        }
    }
    std::vector<char32_t> found;
    if (words.empty())
        return found;
    const std::string_view names = m_names;
    for (std::size_t i = 0; i < m_codes.size(); ++i) {
        const std::size_t from = m_offsets[i];
        const std::string_view name = names.substr(from, m_offsets[i + 1] - from);
        const bool all = std::ranges::all_of(words, [&](const std::string &w) {
            // A hit inside a word does not rule the name out: for "A" in "LATIN SMALL LETTER A"
            // those in LATIN and SMALL are passed over and the final one counts.
            for (std::size_t at = name.find(w); at != std::string_view::npos; at = name.find(w, at + 1)) {
                if (isWordStart(names, from + at, from))
                    return true;
            }
            return false;
        });
        if (all)
            found.push_back(m_codes[i]);
    }
    return found;
}

std::size_t CharacterNameIndex::bytes() const
{
    // Capacities, not sizes, so room reserved but unused counts too.
    return sizeof(*this) + m_codes.capacity() * sizeof(char32_t) + m_offsets.capacity() * sizeof(std::uint32_t)
           + m_names.capacity();
}

} // namespace quillmere
