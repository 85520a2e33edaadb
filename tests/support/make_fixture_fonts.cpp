// Writes the fixture font set and its fonts.conf (see FixtureFonts.h).
// Usage: make-fixture-fonts <outDir>

#include "FixtureFonts.h"

#include <iostream>
#include <string>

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
    return 0;
}
