// Writes the fixture font set and its fonts.conf (see FixtureFonts.h), and
// in <outDir>/fuzz-seeds the fonts the fuzzer starts from besides the set:
// fonts with fvar, gvar, GSUB and GPOS tables, which the set does not need.
// Usage: make-fixture-fonts <outDir>

#include "FixtureFonts.h"
#include "OpenTypeTables.h"
#include "ShapingFixtures.h"
#include "TestFiles.h"

#include <iostream>
#include <string>

namespace {

using namespace quillmere::test;

bool writeFuzzSeeds(const std::filesystem::path &dir)
{
    SfntBuilder variable = SfntBuilder::withFamily("Seed Flex");
    variable.addName(256, "Weight").addName(257, "Thin").addName(258, "Alternate a");
    variable.setRawTable("fvar", fvarTable({{"wght", 100, 400, 900, 256}, {"wdth", 75, 100, 125, 256, 1}},
                                           {{257, {100, 100}}, {257, {900, 75}}}));
    variable.setRawTable("GSUB", layoutTable({"DFLT", "latn"}, {{"liga"}, {"ss01", 258}, {"cv01", 258, 2}}).bytes);
    variable.setRawTable("GPOS", layoutTable({"latn"}, {{"kern"}}).bytes);
    variable.setFsType(0x0304);
    SfntBuilder cff = SfntBuilder::withFamily("Seed Cff");
    cff.omitTable("glyf").omitTable("loca").setRawTable("CFF ", std::string(32, '\1'));
    // Faces whose lookups, gvar deltas and language systems really work.
    return writeFile(dir / "variable-layout.ttf", variable.build())
           && writeFile(dir / "shaping-features.ttf", featureFont())
           && writeFile(dir / "shaping-arabic.ttf", arabicFont())
           && writeFile(dir / "shaping-variable.ttf", variableFont())
           && writeFile(dir / "cff-collection.otc", SfntBuilder::buildCollection({cff, variable}));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: make-fixture-fonts <outDir>\n";
        return 2;
    }
    std::string error;
    if (!quillmere::test::writeStandardFixtureSet(argv[1], &error)) {
        std::cerr << "make-fixture-fonts: " << error << '\n';
        return 1;
    }
    if (!writeFuzzSeeds(std::filesystem::path(argv[1]) / "fuzz-seeds")) {
        std::cerr << "make-fixture-fonts: the fuzz seeds cannot be written\n";
        return 1;
    }
    return 0;
}
