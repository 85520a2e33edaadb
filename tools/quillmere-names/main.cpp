// quillmere-names: the naming records of font files, tab-separated.
//
//   quillmere-names [--index | --facts] FILE...
//
// For every font of every file (each font of a collection), one line per
// English (United States) naming record that the Info report shows:
//   path <TAB> font number <TAB> name ID <TAB> label <TAB> text
// With --index, one line per font with the names the font file index uses:
//   path <TAB> font number <TAB> family <TAB> subfamily <TAB> full name
// With --facts, what each font is, one fact per line:
//   path <TAB> font number <TAB> key <TAB> value...
// keys: outlines (TrueType, CFF, CFF2, bitmap, none), faces, size, glyphs,
// unitsPerEm, revision, vendor, fsType; then per table present of fvar,
// GSUB and GPOS its state (read or damaged), and for fvar one "axis" line
// per axis (tag, minimum, default, maximum, name) and one "instance" line
// per named instance (name ID, name); for GSUB and GPOS "<tag>.scripts",
// "<tag>.features" (comma-separated tags) and one "<tag>.name" line per
// named stylistic set or character variant (tag, name). A figure of a
// table that could not be read is "damaged".
// In the texts, backslash, tab, line feed, carriage return and NUL are
// written as \\ \t \n \r \0. A file that cannot be read, or holds no naming
// table, is named on standard error with the reason; the exit code is then
// 1, after the other files are done.

#include "fontinfo/FaceFacts.h"
#include "fontinfo/FactsReport.h"
#include "fontinfo/NameTable.h"
#include "fontinfo/SfntFile.h"
#include "fontinfo/SourceWindow.h"
#include "platform/files/PreadSource.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using namespace quillmere;

namespace {

void putEscaped(std::string &out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out.push_back(c);
        }
    }
}

void failure(const std::string &path, std::string_view reason)
{
    std::fprintf(stderr, "quillmere-names: %s: %.*s\n", path.c_str(), static_cast<int>(reason.size()),
                 reason.data());
}

enum class Profile { Report, Index, Facts };

// The facts as the Info tab's sections have them written out: each fact of
// a table the font has, its values tab-separated.
void printFacts(SourceWindow &window, std::uint32_t face, const std::string &prefix, std::string &out)
{
    for (const FactsReport::Fact &fact : FactsReport::factsOf(ReadFaceFacts(window, face))) {
        if (fact.state == TableState::Absent)
            continue;
        out += prefix;
        out += fact.key;
        for (const std::string &value : fact.values) {
            out += '\t';
            putEscaped(out, value);
        }
        out += '\n';
    }
}

// Prints the file's lines; false (after saying why) when it cannot be read.
bool printFile(const std::string &path, Profile profile, std::string &out)
{
    OpenResult opened = PreadSource::open(path);
    if (!opened.source) {
        failure(path, opened.error.reason);
        return false;
    }
    SourceWindow window(*opened.source);
    const std::uint32_t faces = SfntFile::faceCount(window);
    bool anyTable = false;
    for (std::uint32_t face = 0; face < faces; ++face) {
        const std::string prefix = path + '\t' + std::to_string(face) + '\t';
        if (profile == Profile::Facts) {
            // A font without a naming table still has facts to print.
            if (SfntFile::findTable(window, face, "head") || SfntFile::findTable(window, face, "maxp")
                || LocateNameTable(window, face)) {
                anyTable = true;
                printFacts(window, face, prefix, out);
            }
            continue;
        }
        if (!LocateNameTable(window, face))
            continue;
        anyTable = true;
        if (profile == Profile::Index) {
            const IndexNames names = ReadIndexNames(window, face);
            out += prefix;
            putEscaped(out, names.family);
            out += '\t';
            putEscaped(out, names.subfamily);
            out += '\t';
            putEscaped(out, names.fullName);
            out += '\n';
            continue;
        }
        const ReportNames names = ReadReportNames(window, face);
        for (const NameEntry &entry : names.entries) {
            out += prefix + std::to_string(entry.nameId) + '\t';
            out += entry.label;
            out += '\t';
            putEscaped(out, entry.text);
            out += '\n';
        }
        if (names.truncated)
            failure(path, "font " + std::to_string(face) + ": too many names, the rest left out");
    }
    if (const std::string error = opened.source->error(); !error.empty()) {
        failure(path, error);
        return false;
    }
    if (!anyTable) {
        failure(path, profile == Profile::Facts ? "no font tables (not a TrueType or OpenType font)"
                                                : "no naming table (not a TrueType or OpenType font)");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Profile profile = Profile::Report;
    std::vector<std::string> files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--index") {
            profile = Profile::Index;
        } else if (options && arg == "--facts") {
            profile = Profile::Facts;
        } else if (options && (arg == "--help" || arg == "-h")) {
            std::printf("usage: quillmere-names [--index | --facts] FILE...\n"
                        "Prints the English naming records of each font, tab-separated:\n"
                        "  path, font number, name ID, label, text\n"
                        "--index: one line per font: path, font number, family, subfamily, full name\n"
                        "--facts: what each font is, one line per fact: path, font number, key, values\n");
            return 0;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "quillmere-names: unknown option %s (try --help)\n", argv[i]);
            return 2;
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: quillmere-names [--index | --facts] FILE...\n");
        return 2;
    }
    int status = 0;
    std::string out;
    for (const std::string &path : files) {
        if (!printFile(path, profile, out))
            status = 1;
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }
    std::fflush(stdout);
    return status;
}
