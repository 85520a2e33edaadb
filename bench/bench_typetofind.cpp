// Type-to-find over a generated catalogue of 10,000 families: the time of
// one keystroke's search (the search box searches from the first row on
// every change of its text), against a bare loop that compares every name
// with the text, measured in the same run.
//
//   build/bench_typetofind [families]
#include "BenchSupport.h"
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/TypeToFind.h"

#include <QCollator>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace quillmere;

using quillmere::bench::median;

namespace {

// Names like the ones font collections hold: a few words of letters, many
// sharing their first letters ("Noto Sans ...", "Source ...").
std::vector<std::string> generatedNames(int count)
{
    static const char *const prefixes[] = {"Noto Sans ", "Noto Serif ", "Source ", "DejaVu ", "Libre ", "Open ", ""};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 25), length(3, 9), prefix(0, 6);
    std::vector<std::string> names;
    names.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        std::string name = prefixes[prefix(random)];
        for (int words = 0; words < 2; ++words) {
            std::string word(std::size_t(length(random)), 'a');
            for (char &c : word)
                c = char('a' + letter(random));
            word[0] = char(word[0] - 'a' + 'A');
            name += word + (words == 0 ? " " : "");
        }
        names.push_back(name);
    }
    return names;
}

template<typename Search>
std::pair<double, double> timeKeystrokes(const std::vector<std::string> &texts, Search search)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> microseconds;
    volatile int sink = 0;
    for (int round = 0; round < 5; ++round) {
        for (const std::string &text : texts) {
            const auto start = Clock::now();
            sink = sink + search(text);
            microseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    return {median(microseconds), *std::max_element(microseconds.begin(), microseconds.end())};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int families = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const auto catalogue = FamilyCatalogue::build(generatedNames(families), QCollator());
    const TypeToFind finder(catalogue);

    // What a person types: the growing beginnings of names, and some that
    // match nothing.
    std::vector<std::string> texts;
    for (int row = 0; row < catalogue->count(); row += std::max(1, catalogue->count() / 200)) {
        const std::string &name = catalogue->name(row);
        for (std::size_t length = 1; length <= std::min<std::size_t>(name.size(), 8); ++length)
            texts.push_back(name.substr(0, length));
    }
    for (const char *miss : {"Q", "Qz", "Xq", "Zzzz"})
        texts.emplace_back(miss);

    const auto [indexed, indexedMax] =
        timeKeystrokes(texts, [&](const std::string &text) { return finder.find(TypeToFind::Request::PartialText, text); });
    const auto [bare, bareMax] = timeKeystrokes(texts, [&](const std::string &text) {
        for (int row = 0; row < catalogue->count(); ++row)
            if (TypeToFind::matches(catalogue->name(row), text))
                return row;
        return -1;
    });
    std::printf("%d families, %zu keystrokes x 5\n", catalogue->count(), texts.size());
    std::printf("search box (TypeToFind::find): median %.2f us, max %.2f us\n", indexed, indexedMax);
    std::printf("bare scan of every name:       median %.2f us, max %.2f us\n", bare, bareMax);
    std::printf("ratio: %.2f\n", indexed / bare);
    return 0;
}
