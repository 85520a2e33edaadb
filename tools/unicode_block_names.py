#!/usr/bin/env python3
"""Writes src/unicode/BlockNames.cpp from Unicode's Blocks.txt.

ICU gives a block's property identifier ("Latin_1_Supplement"); the Unicode
charts and Blocks.txt spell it "Latin-1 Supplement". The program shows the
charts' names, from the table this writes: the first code point of each
block and its name, in code order.

    tools/unicode_block_names.py [/usr/share/unicode/Blocks.txt] > src/unicode/BlockNames.cpp

Debian's unicode-data package has Blocks.txt. Run it again when ICU moves
to a newer Unicode version (a test says when a block has no name here).
"""

import re
import sys

LINE = re.compile(r"^([0-9A-F]{4,6})\.\.([0-9A-F]{4,6});\s*(\S.*?)\s*$")


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/Blocks.txt"
    with open(path, encoding="utf-8") as source:
        lines = source.read().splitlines()
    version = lines[0].lstrip("# ").strip() if lines and lines[0].startswith("#") else "Blocks.txt"
    blocks = []
    for line in lines:
        match = LINE.match(line.split("#", 1)[0].strip())
        if match:
            name = match.group(3)
            if not all(c.isalnum() or c in " -" for c in name):
                sys.exit(f"unicode_block_names: unexpected characters in the block name {name!r}")
            blocks.append((int(match.group(1), 16), int(match.group(2), 16), name))
    if not blocks:
        sys.exit(f"unicode_block_names: no blocks in {path}")
    blocks.sort()
    out = sys.stdout
    out.write(f"// Written by tools/unicode_block_names.py from Unicode's {version}, kept to\n")
    out.write("// the first code point and the name of each block; do not edit.\n")
    out.write("// Copyright (c) 1991-2022 Unicode, Inc. Unicode data files under the Unicode\n")
    out.write("// license (Unicode-DFS-2016), given in packaging/copyright.\n")
    out.write('#include "unicode/BlockNames.h"\n\n')
    out.write("#include <algorithm>\n#include <iterator>\n\n")
    out.write("namespace quillmere {\n\nnamespace {\n\n")
    out.write("struct BlockName\n{\n    char32_t first;\n    const char *name;\n};\n\n")
    out.write("constexpr BlockName Names[] = {\n")
    for first, last, name in blocks:
        out.write(f'    {{0x{first:04X}, "{name}"}}, // to U+{last:04X}\n')
    out.write("};\n\n} // namespace\n\n")
    out.write("const char *chartBlockName(char32_t first)\n{\n")
    out.write("    const auto *it = std::lower_bound(std::begin(Names), std::end(Names), first,\n")
    out.write("                                      [](const BlockName &block, char32_t code) { return block.first < code; });\n")
    out.write("    return it != std::end(Names) && it->first == first ? it->name : nullptr;\n")
    out.write("}\n\n} // namespace quillmere\n")


if __name__ == "__main__":
    main()
