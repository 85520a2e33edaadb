/*
 * Builds a fixed set of test fonts in memory and mirrors it to disk beside a fontconfig
 * configuration that names just that folder. standardFixtureFiles makes the bytes;
 * writeStandardFixtureSet compares them with the fonts folder, writes those that differ, drops
 * stale fonts, renews the cache folder and finishes with writeFontconfigConf. File names come from
 * kFixtureFaces by position, so the order of that table and the calls that build the fonts must
 * change together.
 */
#include "FixtureFonts.h"

#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace quillmere::test {
namespace {

namespace fs = std::filesystem;

// The input is walked once and the result goes to a separate string, so an ampersand added by an
// escape is not escaped again. Quotes pass through, which suits text between tags but not
// attribute values.
std::string xmlEscaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// A path that cannot be opened gives an empty string, so a font not yet on disk compares unequal
// to its built bytes and gets written.
std::string readAll(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The view borrows the bytes and must not outlive them.
std::string_view asText(const FontBytes &bytes)
{
    return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

SfntBuilder face(std::string_view family, std::string_view style, int16_t glyphHeight)
{
    return SfntBuilder::withFamily(family, style).setGlyphHeight(glyphHeight);
}

} // namespace

std::vector<std::pair<std::string, FontBytes>> standardFixtureFiles()
{
    std::string latin1 = " ";
    for (char32_t c = 0x21; c <= 0xFF; ++c) {
        // 0x7F to 0x9F are control characters and get no glyph. From 0xA0 on, a character takes
        // two UTF-8 bytes: É, 0xC9, becomes 0xC3 0x89.
        if (c >= 0x7F && c < 0xA0)
            continue;
        if (c < 0x80) {
            latin1.push_back(static_cast<char>(c));
        } else {
            latin1.push_back(static_cast<char>(0xC0 | (c >> 6)));
            latin1.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    // Named entry by entry because the typographic family and subfamily differ from the plain
    // ones, and face() takes a single pair.
    SfntBuilder zeta;
    zeta.addName(NameId::Family, "Zeta Display Light")
        .addName(NameId::Subfamily, "Regular")
        .addName(NameId::FullName, "Zeta Display Light")
        .addName(NameId::PostScriptName, "ZetaDisplay-Light")
        .addName(NameId::TypographicFamily, "Zeta Display")
        .addName(NameId::TypographicSubfamily, "Light")
        .setWeight(300)
        .setGlyphHeight(650);

    std::vector<std::pair<std::string, FontBytes>> files;
    auto add = [&](std::string_view file, const SfntBuilder &font) {
        files.emplace_back(std::string(file), font.build());
    };
    add(kFixtureFaces[0].file, face("Quill Sans", "Regular", 700));
    add(kFixtureFaces[1].file, face("Quill Sans", "Bold", 700));
    add(kFixtureFaces[2].file, face("Quill Sans", "Italic", 700));
    add(kFixtureFaces[3].file, face("Alpha Serif", "Regular", 600));
    add(kFixtureFaces[4].file, face("beta Mono", "Regular", 500).setMonospace(true));
    add(kFixtureFaces[5].file, zeta);
    add(kFixtureFaces[6].file, face("Élan Script", "Regular", 550).setCharacters(latin1));
    add(kFixtureFaces[7].file, face(kFixtureFaces[7].family, "Regular", 450));
    add(kFixtureFaces[8].file, face("Quill Symbols", "Regular", 750).setSymbolCmap(true));
    // Rows 9 and 10 of the table are two faces of this one file, so eleven rows give ten files.
    files.emplace_back(std::string(kFixtureFaces[9].file),
                       SfntBuilder::buildCollection({face("Collection One", "Regular", 400),
                                                     face("Collection Two", "Bold", 350)}));
    return files;
}

bool writeFontconfigConf(const fs::path &confPath, const std::vector<fs::path> &fontDirs,
                         const fs::path &cacheDir)
{
    std::string conf = "<?xml version=\"1.0\"?>\n"
                       "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<!-- Test fonts only: the system configuration is deliberately not included. -->\n"
                       "<fontconfig>\n";
    std::error_code error;
    for (const fs::path &dir : fontDirs)
        conf += "  <dir>" + xmlEscaped(fs::absolute(dir, error).string()) + "</dir>\n";
    conf += "  <cachedir>" + xmlEscaped(fs::absolute(cacheDir, error).string()) + "</cachedir>\n";
    conf += "</fontconfig>\n";
    return !error && writeFile(confPath, conf);
}

bool writeStandardFixtureSet(const fs::path &outDir, std::string *error)
{
    auto fail = [&](const std::string &message) {
        if (error)
            *error = message;
        return false;
    };
    std::error_code ec;
    const fs::path root = fs::absolute(outDir, ec);
    const fs::path fontDir = root / "fonts";
    const fs::path cacheDir = root / "cache";
    fs::create_directories(fontDir, ec);
    if (ec)
        return fail("cannot create " + fontDir.string() + ": " + ec.message());

    bool changed = false;
    std::set<std::string> wanted;
    for (const auto &[name, bytes] : standardFixtureFiles()) {
        wanted.insert(name);
        const fs::path path = fontDir / name;
        if (readAll(path) == asText(bytes))
            continue; // unchanged: keep the file and fontconfig's cache of it
        if (!writeFile(path, bytes))
            return fail("cannot write " + path.string());
        changed = true;
    }
    // fontconfig would still list fonts left over from an earlier set, as it scans the whole
    // folder. Files with other extensions stay.
    for (const fs::directory_entry &entry : fs::directory_iterator(fontDir, ec)) {
        if (!entry.is_regular_file() || wanted.contains(entry.path().filename().string()))
            continue;
        const std::string ext = entry.path().extension().string();
        if (ext == ".ttf" || ext == ".ttc") {
            fs::remove(entry.path(), ec);
            changed = true;
        }
    }
    // fontconfig trusts a cache while the folder's time stamp stands, and
    // rewriting a file in place does not move that stamp.
    if (changed)
        fs::remove_all(cacheDir, ec);
    // Needed after a clearing as well as on a first run; a folder that already exists is no error
    // here.
    fs::create_directories(cacheDir, ec);
    if (ec)
        return fail("cannot create " + cacheDir.string() + ": " + ec.message());
    // Written even when no font changed, because its absolute paths depend on where outDir lies.
    if (!writeFontconfigConf(root / "fonts.conf", {fontDir}, cacheDir))
        return fail("cannot write " + (root / "fonts.conf").string());
    return true;
}

} // namespace quillmere::test
