/*
 * Cleans sample text, and reads and rewrites the INI side file that holds it. scan does the strict
 * reading for both parse and write: parse hands on its text or error, while write uses the line
 * numbers it found to replace or insert just the Text line. Text passes through clean both when
 * read and when written, so a stored value stays on one line within MaxLength. A Scan's lines are
 * views into the caller's bytes, which must outlive it.
 */
#include "settings/SampleTextSetting.h"

#include "base/Utf8.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillmere::SampleTextSetting {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view Header = "; Quillmere: the sample text of the lists and the Zoom view.\n";
constexpr std::string_view Section = "Sample";
constexpr std::string_view Key = "Text";

// Offset of the first byte that is not valid UTF-8, if any.
std::optional<std::size_t> firstBadByte(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char d = decodeUtf8(text.substr(at));
        if (!d.valid)
            return at;
        at += d.length;
    }
    return std::nullopt;
}

bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// Unicode's White_Space, and the format characters that draw nothing.
bool isInvisible(char32_t code)
{
    return (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 || code == 0xA0 || code == 0x1680
           || (code >= 0x2000 && code <= 0x200F) || code == 0x2028 || code == 0x2029 || (code >= 0x202A && code <= 0x202F)
           || (code >= 0x205F && code <= 0x2064) || (code >= 0x2066 && code <= 0x2069) || code == 0x3000
           || code == 0xFEFF || code == 0x180E;
}

std::string_view trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string lineError(std::size_t line, std::string_view what)
{
    return "Line " + std::to_string(line + 1) + ": " + std::string(what);
}

// A quoted value: \\ and \" are the escapes; the closing quote ends it.
std::optional<std::string> unquote(std::string_view value)
{
    // The size test refuses a lone quote, which would otherwise count as its own closing quote.
    // Two quotes give an empty text.
    if (value.size() < 2 || value.back() != '"')
        return std::nullopt;
    std::string text;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        char c = value[i];
        if (c == '"')
            return std::nullopt;
        if (c == '\\') {
            // The escaped character must lie before the closing quote: in "a\" (4 bytes) the
            // backslash is at i = 2, so i + 2 reaches the size and the value is refused.
            if (i + 2 >= value.size() || (value[i + 1] != '\\' && value[i + 1] != '"'))
                return std::nullopt;
            c = value[++i];
        }
        text += c;
    }
    return text;
}

std::size_t utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char d = decodeUtf8(text.substr(at));
        units += d.code > 0xFFFF ? 2 : 1;
        at += d.length;
    }
    return units;
}

// The file taken apart: its lines, and where the text and its section are.
struct Scan
{
    std::vector<std::string_view> lines;
    std::optional<std::size_t> sectionLine; // the first [Sample]
    std::optional<std::size_t> textLine;
    std::string text;
    std::string error;
};

Scan scan(std::string_view bytes)
{
    Scan result;
    if (bytes.substr(0, Bom.size()) == Bom)
        bytes.remove_prefix(Bom.size());
    // Checked before the bytes are split, so the decoding steps further down see only valid UTF-8.
    if (const auto bad = firstBadByte(bytes)) {
        result.error = "The file is not UTF-8 text (byte " + std::to_string(*bad + 1) + ").";
        return result;
    }
    // A final newline opens no extra line: two lines that both end in a newline give two entries,
    // and an empty file gives none.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find('\n', start);
        std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        result.lines.push_back(line);
        start = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    bool inSample = false;
    for (std::size_t n = 0; n < result.lines.size(); ++n) {
        const std::string_view line = trim(result.lines[n]);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // This also catches a lone "[", so size - 2 below cannot wrap around.
            if (line.back() != ']') {
                result.error = lineError(n, "a section name without its closing \"]\".");
                return result;
            }
            // Worked out again at each header, so a Text under a second [Sample] is found too, and
            // one under each counts as a duplicate.
            inSample = trim(line.substr(1, line.size() - 2)) == Section;
            if (inSample && !result.sectionLine)
                result.sectionLine = n;
            continue;
        }
        // Only the first "=" separates key from value; the value may contain more of them.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || trim(line.substr(0, equals)).empty()) {
            result.error = lineError(n, "neither a comment, a [section] nor a key=value.");
            return result;
        }
        if (!inSample || trim(line.substr(0, equals)) != Key)
            continue;
        if (result.textLine) {
            result.error = lineError(n, "a second Text in [Sample].");
            return result;
        }
        result.textLine = n;
        const std::string_view value = trim(line.substr(equals + 1));
        // Stays unset when the value is malformed. An unquoted value is taken as it stands unless
        // it holds a quote or backslash; "Text=" gives an empty text, which is no error.
        std::optional<std::string> text;
        if (!value.empty() && value.front() == '"')
            text = unquote(value);
        else if (value.find_first_of("\\\"") == std::string_view::npos)
            text = std::string(value);
        if (!text) {
            result.error = lineError(n, "the text's quotes or escapes are broken.");
            return result;
        }
        // Tested before clean, which would cut the text silently instead of reporting it.
        if (utf16Length(*text) > MaxLength) {
            result.error = lineError(n, "the text is longer than " + std::to_string(MaxLength) + " characters.");
            return result;
        }
        result.text = clean(*text);
    }
    return result;
}

std::string textLine(std::string_view text)
{
    std::string line = std::string(Key) + "=\"";
    // Going byte by byte is enough, as neither escaped character can occur inside a multi-byte
    // UTF-8 sequence.
    for (const char c : text) {
        if (c == '\\' || c == '"')
            line += '\\';
        line += c;
    }
    return line + '"';
}

} // namespace

std::string clean(std::string_view typed)
{
    std::string out;
    std::size_t units = 0;
    for (std::size_t at = 0; at < typed.size();) {
        const Utf8Char d = decodeUtf8(typed.substr(at));
        at += d.length;
        const char32_t code = isControl(d.code) ? U' ' : d.code;
        units += code > 0xFFFF ? 2 : 1;
        // Stops before the character that would pass the limit: after 299 units a surrogate pair
        // would make 301, so the result stays at 299.
        if (units > MaxLength)
            break;
        appendUtf8(out, code);
    }
    return out;
}

bool isBlank(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char d = decodeUtf8(text.substr(at));
        if (!isInvisible(d.code))
            return false;
        at += d.length;
    }
    return true;
}

std::string_view effective(std::string_view typed, std::string_view fallback)
{
    return isBlank(typed) ? fallback : typed;
}

Parsed parse(std::string_view bytes)
{
    Scan result = scan(bytes);
    if (!result.error.empty())
        return {{}, std::move(result.error)};
    return {std::move(result.text), {}};
}

std::string write(std::string_view previous, std::string_view text)
{
    const std::string cleaned = clean(text);
    const Scan old = scan(previous);
    // A damaged or empty file is replaced as a whole; none of its lines are carried over.
    if (!old.error.empty() || old.lines.empty())
        return std::string(Header) + "[" + std::string(Section) + "]\n" + textLine(cleaned) + "\n";
    std::string out;
    auto appendLine = [&out](std::string_view line) {
        out += line;
        out += '\n';
    };
    for (std::size_t n = 0; n < old.lines.size(); ++n) {
        // An unset textLine equals no index, so without an old Text every line is copied.
        if (old.textLine == n) {
            appendLine(textLine(cleaned));
            continue;
        }
        appendLine(old.lines[n]);
        // With no Text yet, the new line goes directly below the first [Sample], which puts it in
        // that section whatever follows.
        if (!old.textLine && old.sectionLine == n)
            appendLine(textLine(cleaned));
    }
    // A Text is only ever found inside a section, so reaching this means nothing was stored in the
    // loop.
    if (!old.sectionLine)
        out += "\n[" + std::string(Section) + "]\n" + textLine(cleaned) + "\n";
    return out;
}

} // namespace quillmere::SampleTextSetting
