// Writes a large generated font set for the benchmarks: N families (default
// 10,000) of small, distinct TrueType files, and a fonts.conf that adds them
// to the machine's own configuration, so FONTCONFIG_FILE=DIR/fonts.conf
// shows the installed fonts plus the generated ones.
//
//   make_families DIR [N]
//
//   DIR/fonts/NNNNN-<style>.ttf   one file per face
//   DIR/fonts.conf                its own <cachedir>, <dir> DIR/fonts, then
//                                 <include> /etc/fonts/fonts.conf
//   DIR/cache/                    fontconfig's cache of the set (fc-cache)
//   DIR/families                  N, written last: the set is complete
//
// Families look like real ones and start with every letter ("Aurel Grotesk
// 0421"); every fifth has a Bold face too and every twenty-fifth an Italic
// as well, about 1.24 files a family. Glyphs cover printable ASCII and the
// Latin-1 letters; each family has its own glyph height, so files differ.
// bench/bigset.sh builds the set once and runs fc-cache on it.

#include "SfntBuilder.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using quillmere::test::SfntBuilder;

namespace {

constexpr std::array<std::string_view, 52> kFirstWords{
    "Aurel",   "Amberly", "Brisa",   "Bodkin",  "Calder",  "Corvina", "Dalmore", "Delphin",
    "Eskar",   "Elmwood", "Fenwick", "Fiora",   "Garamel", "Gilder",  "Halden",  "Heron",
    "Isola",   "Ingram",  "Juniper", "Jasper",  "Kestrel", "Korin",   "Lumen",   "Larkin",
    "Merrow",  "Mistral", "Norland", "Nerina",  "Orrin",   "Osprey",  "Pellam",  "Prisma",
    "Quarto",  "Quillon", "Rowan",   "Rubric",  "Saltire", "Sorrel",  "Tamsin",  "Torvald",
    "Umber",   "Ulla",    "Vesper",  "Valdor",  "Wren",    "Wexley",  "Xanthe",  "Xylo",
    "Yarrow",  "Ysolde",  "Zephyr",  "Zenobia",
};

constexpr std::array<std::string_view, 12> kSecondWords{
    "Grotesk", "Sans", "Serif", "Mono", "Display", "Text",
    "Script",  "Slab", "Book",  "Gothic", "Antiqua", "Round",
};

// Printable ASCII and the Latin-1 letters.
constexpr std::string_view kCharacters =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~"
    "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝßàáâãäåæçèéêëìíîïñòóôõöøùúûüýÿ";

std::string padded(int value, int width)
{
    std::string digits = std::to_string(value);
    if (int(digits.size()) < width)
        digits.insert(0, std::size_t(width) - digits.size(), '0');
    return digits;
}

std::string familyName(int i)
{
    const auto first = kFirstWords[std::size_t(i) % kFirstWords.size()];
    const auto second = kSecondWords[(std::size_t(i) / kFirstWords.size()) % kSecondWords.size()];
    return std::string(first) + ' ' + std::string(second) + ' ' + padded(i, 4);
}

std::vector<std::string_view> stylesOf(int i)
{
    std::vector<std::string_view> styles{"Regular"};
    if (i % 5 == 0)
        styles.push_back("Bold");
    if (i % 25 == 0)
        styles.push_back("Italic");
    return styles;
}

std::string xmlEscaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

bool writeConf(const fs::path &root)
{
    // The cache directory comes first: fontconfig writes new caches to the
    // first writable one, which must be ours, not the system's.
    const std::string conf = "<?xml version=\"1.0\"?>\n"
                             "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                             "<!-- Generated benchmark families on top of the machine's fonts. -->\n"
                             "<fontconfig>\n"
                             "  <cachedir>" + xmlEscaped((root / "cache").string()) + "</cachedir>\n"
                             "  <dir>" + xmlEscaped((root / "fonts").string()) + "</dir>\n"
                             "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                             "</fontconfig>\n";
    return quillmere::test::writeFile(root / "fonts.conf", conf);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_families DIR [N]\n");
        return 2;
    }
    int count = 10000;
    if (argc == 3) {
        const std::string_view text = argv[2];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > 99999) {
            std::fprintf(stderr, "make_families: N must be a number from 1 to 99999\n");
            return 2;
        }
    }
    std::error_code ec;
    const fs::path root = fs::absolute(argv[1], ec);
    fs::remove(root / "families", ec); // incomplete until the end
    std::size_t files = 0;
    for (int i = 0; i < count; ++i) {
        const std::string family = familyName(i);
        for (std::string_view style : stylesOf(i)) {
            SfntBuilder font = SfntBuilder::withFamily(family, style);
            font.setCharacters(kCharacters).setGlyphHeight(int16_t(500 + i % 300));
            std::string lower(style);
            lower[0] = char(lower[0] - 'A' + 'a');
            const fs::path path = root / "fonts" / (padded(i, 5) + '-' + lower + ".ttf");
            if (!quillmere::test::writeFile(path, font.build())) {
                std::fprintf(stderr, "make_families: cannot write %s\n", path.c_str());
                return 1;
            }
            ++files;
        }
    }
    fs::create_directories(root / "cache", ec);
    if (ec || !writeConf(root) || !quillmere::test::writeFile(root / "families", std::to_string(count) + '\n')) {
        std::fprintf(stderr, "make_families: cannot write the configuration in %s\n", root.c_str());
        return 1;
    }
    std::printf("%d families, %zu files in %s\n", count, files, (root / "fonts").c_str());
    return 0;
}
