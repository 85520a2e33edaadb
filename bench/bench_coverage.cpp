// The character filter: reading every family's characters from fontconfig
// (done once, on a worker, the first time the filter is used), the memory
// they take, and one run of the filter over the whole catalogue (every
// change of the filter's text), against a bare loop over the same ranges
// that checks each wanted code by a plain scan, measured in the same run.
//
//   build/bench_coverage [families]
//
// First the fonts fontconfig knows (FONTCONFIG_FILE honoured: with
// bench/bigset.sh's set that is the machine's fonts plus 10,000 generated
// families), then a generated catalogue of `families` (default 10,000)
// families with code-point sets like real fonts' (Latin, Greek, Cyrillic,
// symbols, some CJK), a few hundred ranges at most.
#include "BenchSupport.h"
#include "base/CharacterQuery.h"
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyCoverage.h"
#include "platform/fontconfig/FontconfigSource.h"

#include <QCollator>
#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace quillmere;
using Clock = std::chrono::steady_clock;

using quillmere::bench::statusKiB;

using quillmere::bench::median;

namespace {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's peak and present resident memory in KiB (Linux), or 0.
std::u32string ucs4(const char *utf8)
{
    std::u32string codes;
    for (const char32_t c : QString::fromUtf8(utf8).toUcs4())
        codes.push_back(c);
    return codes;
}

// The floor: the same ranges, each wanted code looked for by a plain scan
// of the family's ranges, no search and no list of rows built.
int bareCount(const FamilyCoverage &coverage, const std::vector<char32_t> &wanted)
{
    int found = 0;
    for (int row = 0; row < coverage.count(); ++row) {
        bool all = true;
        for (const char32_t code : wanted) {
            bool has = false;
            for (const auto &range : coverage.ranges(row))
                has = has || (range.first <= code && code <= range.last);
            if (!(all = has))
                break;
        }
        found += all;
    }
    return found;
}

void timeFilter(const FamilyCoverage &coverage)
{
    const char *const texts[] = {"A", "é", "€", "Ж", "€Ж", "αβγ", "U+4E2D", "U+1F642", "Aé€Жα中"};
    std::printf("  %8s %12s %12s %8s  %s\n", "families", "filter ms", "bare ms", "ratio", "filter text");
    std::vector<double> every;
    for (const char *text : texts) {
        const CharacterQuery query = parseCharacterQuery(ucs4(text));
        std::vector<char32_t> wanted;
        for (const auto &range : query.characters.ranges())
            for (char32_t c = range.first; c <= range.last; ++c)
                wanted.push_back(c);
        std::vector<double> filter, bare;
        std::size_t rows = 0;
        volatile int sink = 0;
        for (int round = 0; round < 21; ++round) {
            auto start = Clock::now();
            rows = coverage.rowsWithAll(parseCharacterQuery(ucs4(text)).characters).size();
            filter.push_back(msSince(start));
            start = Clock::now();
            sink = sink + bareCount(coverage, wanted);
            bare.push_back(msSince(start));
        }
        every.insert(every.end(), filter.begin(), filter.end());
        std::printf("  %8zu %12.3f %12.3f %8.2f  %s\n", rows, median(filter), median(bare),
                    median(filter) / median(bare), text);
    }
    // The slowest runs carry whatever else the machine did meanwhile.
    std::sort(every.begin(), every.end());
    std::printf("  every run of the filter: 90%% within %.3f ms, slowest %.3f ms (target: under 10 ms)\n",
                every[every.size() * 9 / 10], every.back());
}

// A code-point set like a real font's: ASCII and Latin-1, then some of a
// list of blocks, each with holes.
CodePointSet generatedSet(std::mt19937 &random)
{
    struct Block { char32_t first, last; };
    static const Block blocks[] = {{0x100, 0x17F}, {0x180, 0x24F}, {0x370, 0x3FF}, {0x400, 0x4FF}, {0x590, 0x5FF},
                                   {0x600, 0x6FF}, {0x900, 0x97F}, {0xE00, 0xE7F}, {0x1E00, 0x1EFF}, {0x2000, 0x206F},
                                   {0x20A0, 0x20CF}, {0x2100, 0x214F}, {0x2190, 0x21FF}, {0x2200, 0x22FF},
                                   {0x2500, 0x257F}, {0x3040, 0x30FF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3},
                                   {0x1F300, 0x1F5FF}, {0x1F600, 0x1F64F}};
    std::uniform_int_distribution<int> coin(0, 3), hole(0, 40);
    CodePointSet set;
    set.addRange(0x20, 0x7E);
    set.addRange(0xA0, 0xFF);
    for (const Block &block : blocks) {
        if (coin(random) != 0)
            continue;
        // Runs of present codes broken by missing ones.
        for (char32_t c = block.first; c <= block.last;) {
            const char32_t end = std::min<char32_t>(block.last, c + char32_t(hole(random) * 8 + 1));
            set.addRange(c, end);
            c = end + 1 + char32_t(hole(random) % 3);
        }
    }
    return set;
}

// The language filter and "Monospaced only" over a generated catalogue whose
// families support a few dozen to a few hundred of fontconfig's languages,
// against a bare loop that compares each family's codes as strings.
void timeLanguages(int generated)
{
    std::vector<std::string> names;
    for (int i = 0; i < generated; ++i)
        names.push_back("Family " + std::to_string(100000 + i));
    const auto catalogue = FamilyCatalogue::build(names, QCollator());
    const std::vector<std::string> codes = FontconfigSource::languageCodes();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(10, 200), pick(0, int(codes.size()) - 1), coin(0, 9);
    std::vector<FamilyCharacters> families;
    for (int row = 0; row < catalogue->count(); ++row) {
        FamilyCharacters family{catalogue->name(row), generatedSet(random)};
        for (int i = count(random); i > 0; --i)
            family.languages.push_back(codes[std::size_t(pick(random))]);
        family.monospaced = coin(random) == 0;
        families.push_back(std::move(family));
    }
    const auto coverage = FamilyCoverage::fromFamilies(catalogue, families);
    std::printf("Language filter: %d generated families, %zu languages known, %.1f KiB\n", coverage->count(),
                codes.size(), double(coverage->bytes()) / 1024);
    std::printf("  %8s %12s %12s %8s  %s\n", "families", "filter ms", "bare ms", "ratio", "asked for");
    struct Ask { const char *language; bool mono; const char *text; };
    const Ask asks[] = {{"hu", false, ""}, {"zh", false, ""}, {"ja", true, ""}, {"ru", false, "Ж"}, {"", true, ""}};
    std::vector<double> every;
    for (const Ask &ask : asks) {
        const FamilyFilter filter{parseCharacterQuery(ucs4(ask.text)).characters, ask.language, ask.mono};
        std::vector<double> timed, bare;
        std::size_t rows = 0;
        volatile std::size_t sink = 0;
        for (int round = 0; round < 21; ++round) {
            auto start = Clock::now();
            rows = coverage->rowsMatching(filter).size();
            timed.push_back(msSince(start));
            start = Clock::now();
            std::size_t found = 0;
            for (const FamilyCharacters &family : families) {
                if (ask.mono && !family.monospaced)
                    continue;
                found += ask.language[0] == 0
                         || std::find(family.languages.begin(), family.languages.end(), ask.language)
                                != family.languages.end();
            }
            sink = sink + found;
            bare.push_back(msSince(start));
        }
        every.insert(every.end(), timed.begin(), timed.end());
        std::printf("  %8zu %12.3f %12.3f %8.2f  %s%s%s\n", rows, median(timed), median(bare),
                    median(timed) / median(bare), ask.language, ask.mono ? " monospaced" : "", ask.text);
    }
    std::sort(every.begin(), every.end());
    std::printf("  every run: 90%% within %.3f ms, slowest %.3f ms (target: under 10 ms)\n",
                every[every.size() * 9 / 10], every.back());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int generated = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

    {
        auto start = Clock::now();
        FontconfigSource source;
        const auto catalogue = FamilyCatalogue::build(source.familyNames(), QCollator());
        const double catalogueMs = msSince(start);
        const long rssBefore = statusKiB("VmRSS"), peakBefore = statusKiB("VmHWM");
        start = Clock::now();
        const auto gather = source.familyCoverage();
        const std::vector<FamilyCharacters> families = gather();
        const double gatherMs = msSince(start);
        start = Clock::now();
        const auto coverage = FamilyCoverage::build(catalogue, families, source.matchFamily({}));
        const double buildMs = msSince(start);
        std::size_t ranges = 0;
        for (int row = 0; row < coverage->count(); ++row)
            ranges += coverage->ranges(row).size();
        std::printf("Installed fonts: %d families (catalogue %.1f ms, for scale)\n", catalogue->count(), catalogueMs);
        std::printf("  characters read from fontconfig: %.1f ms, joined by catalogue row: %.1f ms (on the worker)\n",
                    gatherMs, buildMs);
        std::printf("  kept: %zu ranges, %.1f KiB; resident memory %+ld KiB, its peak %+ld KiB while reading\n", ranges,
                    double(coverage->bytes()) / 1024, statusKiB("VmRSS") - rssBefore, statusKiB("VmHWM") - peakBefore);
        timeFilter(*coverage);
    }

    {
        std::vector<std::string> names;
        for (int i = 0; i < generated; ++i)
            names.push_back("Family " + std::to_string(100000 + i));
        const auto catalogue = FamilyCatalogue::build(names, QCollator());
        std::mt19937 random(11);
        std::vector<CodePointSet> sets;
        for (int row = 0; row < catalogue->count(); ++row)
            sets.push_back(generatedSet(random));
        const auto coverage = FamilyCoverage::fromRows(catalogue, sets);
        std::size_t ranges = 0;
        for (int row = 0; row < coverage->count(); ++row)
            ranges += coverage->ranges(row).size();
        std::printf("Generated catalogue: %d families, %zu ranges (%.0f a family), %.1f KiB\n", coverage->count(), ranges,
                    double(ranges) / coverage->count(), double(coverage->bytes()) / 1024);
        timeFilter(*coverage);
    }
    timeLanguages(generated);
    return 0;
}
