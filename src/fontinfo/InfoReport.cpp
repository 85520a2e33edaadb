/*
 * Builds a font family's report as a flat list of styled lines. forFamily asks the index for the
 * family's entries and falls back to familyNotAvailable when there are none; otherwise it writes a
 * summary, then has addFileBlock append one block per entry. A block takes its file facts from the
 * index and opens the file only for the naming records. Its line budget is counted down by
 * addFileBlock and addText together.
 */
#include "fontinfo/InfoReport.h"

#include <set>

namespace quillmere::InfoReport {

namespace {

// Keep the parentheses around the sums that use this: a string literal plus a char is pointer
// arithmetic, so the std::string has to join the char first.
constexpr char kQuote = '"';

void add(InfoLines &lines, std::string text, InfoStyle style = InfoStyle::Plain)
{
    lines.push_back({std::move(text), style});
}

std::string sizeText(std::uint64_t bytes)
{
    return std::to_string(kilobytes(bytes)) + " Kb";
}

// A record's text, one plain line per line of text (CR LF, CR or LF end a
// line), within the file's line budget. False when the budget ran out.
bool addText(InfoLines &lines, std::string_view text, std::size_t &budget)
{
    // An empty text still gives one empty line. In "a\r\nb" the break is found at 1 and, being a
    // pair, moves start to 3, so no empty line appears between the two.
    std::size_t start = 0;
    while (true) {
        if (budget == 0)
            return false;
        --budget;
        const std::size_t end = text.find_first_of("\r\n", start);
        add(lines, std::string(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            return true;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

void addFileBlock(InfoLines &lines, const FontFileEntry &entry, const SourceOpener &open, const Limits &limits)
{
    add(lines, {});
    add(lines, {});
    lines.push_back({"Font Subfamily - " + entry.subfamily, InfoStyle::HeadingNavy, entry.path});
    add(lines, {});
    add(lines, "File", InfoStyle::HeadingBlack);
    add(lines, fileLabel(entry));
    add(lines, {});
    add(lines, "File size", InfoStyle::HeadingBlack);
    add(lines, sizeText(entry.fileSize));
    add(lines, {});

    // A file that cannot be read shows no records (and no error).
    const OpenResult opened = open ? open(entry.path) : OpenResult{};
    if (!opened.source)
        return;
    const ReportNames names = ReadReportNames(*opened.source, entry.faceIndex, limits.names);
    std::size_t budget = limits.maxLinesPerFile;
    for (const NameEntry &name : names.entries) {
        // A record needs at least three lines: its label, one line of text and the empty line
        // after it. The label and empty line are charged before the text, so with 3 left a
        // one-line text fits and a two-line text is cut after its first line.
        if (budget < 3) {
            add(lines, "(truncated)");
            return;
        }
        budget -= 2;
        add(lines, std::string(name.label), InfoStyle::HeadingBlack);
        if (!addText(lines, name.text, budget)) {
            add(lines, "(truncated)");
            return;
        }
        add(lines, {});
    }
    if (names.truncated)
        add(lines, "(truncated)");
}

} // namespace

std::uint64_t kilobytes(std::uint64_t bytes)
{
    // Splitting first avoids adding 512 to bytes, which could overflow near the top of the range.
    // For 1536 the rest is 512 and the quotient 1 is odd, giving 2; for 2560 the quotient 2 is
    // even and stays.
    const std::uint64_t quotient = bytes / 1024;
    const std::uint64_t rest = bytes % 1024;
    if (rest > 512 || (rest == 512 && quotient % 2 == 1))
        return quotient + 1;
    return quotient;
}

std::string fileLabel(const FontFileEntry &entry)
{
    if (!entry.inCollection)
        return entry.fileName;
    // The number counts from 0, as the name reader does, so a collection's first font shows as
    // "(font 0)".
    return entry.fileName + " (font " + std::to_string(entry.faceIndex) + ")";
}

InfoLines selectedListEmpty()
{
    return {{"Selected list is empty.", InfoStyle::HeadingNavy}, {"", InfoStyle::Plain}};
}

InfoLines familyNotAvailable(std::string_view family)
{
    InfoLines lines;
    add(lines, "Info about " + (kQuote + std::string(family) + kQuote) + " font family is not available.",
        InfoStyle::HeadingNavy);
    add(lines, {});
    add(lines, "Font info available only for TrueType & OpenType files.", InfoStyle::HeadingBlack);
    add(lines, "Or this font is temporarily installed.", InfoStyle::HeadingBlack);
    add(lines, {});
    return lines;
}

InfoLines forFamily(std::string_view family, const FontFileIndex &index, const SourceOpener &open,
                    const Limits &limits)
{
    // An empty name (an empty line of Selected.cfg) is no family, not the
    // files that have no English family name.
    const std::vector<std::size_t> files = family.empty() ? std::vector<std::size_t>() : index.FilesOfFamily(family);
    if (files.empty())
        return familyNotAvailable(family);

    // Each file counts once towards the family's size, however many of its
    // fonts belong to the family.
    std::uint64_t familyBytes = 0;
    std::set<std::string_view> counted;
    for (const std::size_t i : files) {
        if (counted.insert(index[i].path).second)
            familyBytes += index[i].fileSize;
    }

    InfoLines lines;
    add(lines, "Summary of " + (kQuote + std::string(family) + kQuote) + " Font Family", InfoStyle::HeadingNavy);
    add(lines, {});
    // Counts entries, not files: two faces of one collection make 2 here, though their shared file
    // went into familyBytes once.
    add(lines, "Quantity of font subfamilys - " + std::to_string(files.size()));
    add(lines, "Family size - " + sizeText(familyBytes));
    add(lines, "Files:");
    for (const std::size_t i : files)
        add(lines, "    - " + fileLabel(index[i]));
    add(lines, {});
    for (const std::size_t i : files)
        addFileBlock(lines, index[i], open, limits);
    return lines;
}

} // namespace quillmere::InfoReport
