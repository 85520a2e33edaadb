// Choosing a face's sample: the first call for a kind of face (it reads the
// languages' data from ICU) and the median of later calls, against a bare
// check that the face has the default sample's characters, in the same run.
//
//   build/bench_samplechoice
#include "BenchSupport.h"
#include "base/CodePointSet.h"
#include "unicode/SampleChoice.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace quillmere;

using quillmere::bench::median;

namespace {

struct Face
{
    const char *name;
    CodePointSet characters;
    std::vector<std::string> languages;
};

// A face of many small ranges, as a large font's character set is.
CodePointSet scattered(char32_t first, char32_t last)
{
    CodePointSet set;
    for (char32_t c = first; c + 3 <= last; c += 5)
        set.addRange(c, c + 3);
    return set;
}

std::vector<Face> faces()
{
    std::vector<Face> list;
    list.push_back({"Latin", CodePointSet::fromRanges({{0x20, 0x7E}, {0xA0, 0x17F}}), {"en", "fr", "de"}});
    list.push_back({"Thai", CodePointSet::fromRanges({{0x20, 0x20}, {0xE01, 0xE3A}, {0xE40, 0xE5B}}), {"th"}});
    list.push_back({"Cyrillic, Latin languages first",
                    CodePointSet::fromRanges({{0x20, 0x20}, {0x400, 0x4FF}}),
                    {"aa", "af", "ast", "br", "ca", "cs", "da", "de", "en", "es", "fi", "fr", "ru", "uk", "bg"}});
    CodePointSet han = scattered(0x4E00, 0x9FFF);
    han.addRange(0x3041, 0x30FF);
    list.push_back({"Han and kana", han, {"ja", "zh-cn", "zh-tw"}});
    list.push_back({"Hangul", CodePointSet::fromRanges({{0x20, 0x20}, {0xAC00, 0xD7A3}}), {"ko"}});
    list.push_back({"Han, no languages", scattered(0x3400, 0x9FFF), {}});
    list.push_back({"Private use", CodePointSet::fromRanges({{0xE000, 0xF8FF}}), {}});
    return list;
}

double microseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

} // namespace

int main()
{
    const std::u32string sample = defaultSample();
    for (const Face &face : faces()) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        std::size_t length = chooseSample(face.characters, face.languages).size();
        const double first = microseconds(Clock::now() - start);
        std::vector<double> later, bare;
        for (int i = 0; i < 1000; ++i) {
            const auto t0 = Clock::now();
            length += chooseSample(face.characters, face.languages).size();
            const auto t1 = Clock::now();
            bool all = true;
            for (const char32_t c : sample)
                all = all && face.characters.contains(c);
            length += all;
            later.push_back(microseconds(t1 - t0));
            bare.push_back(microseconds(Clock::now() - t1));
        }
        std::printf("%-34s first %9.1f us  later median %7.2f us  bare %5.2f us  (%zu)\n", face.name, first,
                    median(later), median(bare), length);
    }
    return 0;
}
