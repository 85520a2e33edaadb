/*
 * Writes the Selected list as UTF-8 text and picks new names out of such text. importNames first
 * runs checks on the whole input, then cuts it into lines and checks each, and only then sorts the
 * names into refused, known and new. It does not change the list: the caller appends what is in
 * added and can show message().
 */
#include "fontlist/SelectedListTransfer.h"

#include "base/Utf8.h"
#include "base/Windows1252.h"

#include <cstdint>
#include <unordered_set>

namespace quillmere::SelectedListTransfer {

namespace {

// Steps from character to character and stops at the first invalid one; empty text counts as
// UTF-8.
bool isUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = decodeUtf8(text.substr(at));
        if (!c.valid)
            return false;
        at += c.length;
    }
    return true;
}

// Control characters, and the invisible ones that break a line or reorder
// what follows them (a name could be shown as another).
bool isRefused(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029
           || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

std::string_view trim(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // Some character is not a space here, so the second search cannot fail: for "  Abc " first is
    // 2, the last is 4, and 3 characters remain.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string count(int n, std::string_view what)
{
    return std::to_string(n) + " " + std::string(what);
}

} // namespace

std::string exportText(const SelectedList &list)
{
    std::string out;
    for (const std::string &entry : list.entries()) {
        // Decided entry by entry, so one list may mix both encodings: a lone byte E9 becomes C3
        // A9, while an entry that already holds C3 A9 is copied.
        if (isUtf8(entry)) {
            out += entry;
        } else {
            for (const char byte : entry)
                appendUtf8(out, windows1252ToUnicode(std::uint8_t(byte)));
        }
        out += "\r\n";
    }
    return out;
}

std::string ImportResult::message() const
{
    if (!error.empty())
        return error;
    // These two counts are given even when they are 0; the other two appear only when there is
    // something to tell.
    std::string text = count(int(added.size()), "added") + ", " + count(alreadyInList, "already in the list");
    if (notInstalled > 0)
        text += ", " + count(notInstalled, "not installed here");
    if (refused > 0)
        text += ", " + count(refused, refused == 1 ? "name refused (control characters)" : "names refused (control characters)");
    return text;
}

ImportResult importNames(std::string_view bytes, const SelectedList &list,
                         const std::function<bool(std::string_view)> &installed)
{
    ImportResult result;
    if (bytes.size() > MaxFileBytes) {
        result.error = "The file is larger than " + std::to_string(MaxFileBytes / (1024 * 1024))
                       + " MB: it is no list of family names.";
        return result;
    }
    // Must come before the search for NUL: UTF-16 text of plain Latin names is full of zero bytes
    // and would be reported as binary data.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        result.error = "The file is UTF-16 text: save it as UTF-8 and import it again.";
        return result;
    }
    // Searched before the text is cut at byte 26, so a NUL behind that byte refuses the file too.
    if (bytes.find('\0') != std::string_view::npos) {
        result.error = "The file holds binary data: it is no list of family names.";
        return result;
    }
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (const auto eof = bytes.find('\x1a'); eof != std::string_view::npos)
        bytes = bytes.substr(0, eof);

    // Every line is checked before any name counts: a file refused halfway
    // must not have added its first names.
    std::vector<std::string_view> lines;
    // Blank lines are counted as well, so the number in an error is the one an editor shows.
    for (std::size_t line = 1; !bytes.empty(); ++line) {
        const auto end = bytes.find_first_of("\r\n");
        const std::string_view text = bytes.substr(0, end);
        if (text.size() > MaxNameBytes) {
            result.error = "Line " + std::to_string(line) + " is longer than " + std::to_string(MaxNameBytes)
                           + " bytes: the file is no list of family names.";
            return result;
        }
        if (!isUtf8(text)) {
            result.error = "Line " + std::to_string(line) + " is not UTF-8 text: save the file as UTF-8 and import it again.";
            return result;
        }
        lines.push_back(text);
        if (end == std::string_view::npos)
            break;
        // CR LF is one line end: in "a\r\nb" end is 1, three bytes go and "b" is left. Taking one
        // byte would add an empty line and shift the numbers in the errors.
        const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        bytes.remove_prefix(end + (crlf ? 2 : 1));
    }

    // Holds views into the list's strings and into bytes, which both outlive it. New names go in
    // as well, which is how a repeat within the file is found.
    std::unordered_set<std::string_view> seen(list.entries().begin(), list.entries().end());
    for (std::string_view line : lines) {
        // Tabs are control characters too: only spaces are blanks here.
        const std::string_view name = trim(line);
        if (name.empty())
            continue;
        bool refused = false;
        for (std::size_t at = 0; at < name.size() && !refused;) {
            // Validity is not asked again: the line passed isUtf8, and trimming spaces cannot
            // split a character.
            const Utf8Char c = decodeUtf8(name.substr(at));
            refused = isRefused(c.code);
            at += c.length;
        }
        // A refused name is not put into seen, so each repeat of it is counted as refused again.
        if (refused) {
            ++result.refused;
        } else if (!seen.insert(name).second) {
            ++result.alreadyInList;
        } else {
            result.added.emplace_back(name);
            if (!installed(name))
                ++result.notInstalled;
        }
    }
    // A file with nothing but refused names is no error; the message then tells how many there
    // were.
    if (result.added.empty() && result.alreadyInList == 0 && result.refused == 0)
        result.error = "The file holds no family names.";
    return result;
}

} // namespace quillmere::SelectedListTransfer
