/*
 * Builds the faces for the shaping tests by giving SfntBuilder finished GSUB, GPOS, fvar and gvar
 * tables beside its own. The tables refer to one another by position: a language system lists
 * indices into the feature list, and a feature lists indices into the lookup list, so inserting or
 * moving an entry means renumbering whatever points at it. Glyph ids follow from the order of the
 * character set, and names are tied to features, axes and instances by name ids from 256 up.
 */
#include "ShapingFixtures.h"

#include "OpenTypeTables.h"

#include <cstdio>

namespace quillmere::test {

namespace {

using Kind = SubstLookup::Kind;

} // namespace

FontBytes featureFont()
{
    // The initialisers give kind, single pairs, alternates and ligatures in that order; a lookup
    // fills only the list its kind uses.
    SubstLookup liga{Kind::Ligature, {}, {}, {{{asciiGlyph('f'), asciiGlyph('i')}, asciiGlyph('|')},
                                              {{asciiGlyph('f'), asciiGlyph('f')}, asciiGlyph('}')}}};
    SubstLookup smcp{Kind::Single, {}, {}, {}};
    for (char c = 'a'; c <= 'z'; ++c)
        smcp.single.push_back({asciiGlyph(c), asciiGlyph(char(c - 'a' + 'A'))});
    SubstLookup ss01{Kind::Single, {{asciiGlyph('a'), asciiGlyph('@')}}, {}, {}};
    SubstLookup tnum{Kind::Single, {}, {}, {}};
    for (char c = '0'; c <= '9'; ++c)
        tnum.single.push_back({asciiGlyph(c), asciiGlyph('#')});
    SubstLookup salt{Kind::Alternate, {}, {{asciiGlyph('a'), {asciiGlyph('^'), asciiGlyph('~')}}}, {}};
    // Features in tag order: liga 0, salt 1, smcp 2, ss01 3, tnum 4.
    const std::vector<FeatureLookups> features{
        {"liga", {0}}, {"salt", {4}}, {"smcp", {1}}, {"ss01", {2}, 256}, {"tnum", {3}}};
    // These are feature indices, not lookup numbers: salt is feature 1 but lookup 4. TRK lists
    // liga alone, so the other four features do not apply under it.
    const std::vector<LanguageSystemSpec> systems{
        {"DFLT", "", {0, 1, 2, 3, 4}}, {"latn", "", {0, 1, 2, 3, 4}}, {"latn", "TRK", {0}}};
    // GPOS has a feature list of its own, so index 0 here is kern, not liga.
    const std::vector<LanguageSystemSpec> kernSystems{{"DFLT", "", {0}}, {"latn", "", {0}}, {"latn", "TRK", {0}}};
    return SfntBuilder::withFamily("Quill Features")
        .addName(256, "Single-storey a")
        .setRawTable("GSUB", gsubTable(systems, features, {liga, smcp, ss01, tnum, salt}))
        .setRawTable("GPOS", gposTable(kernSystems, {{"kern", {0}}},
                                       {{{asciiGlyph('A'), asciiGlyph('V'), -120},
                                         {asciiGlyph('T'), asciiGlyph('o'), -80}}}))
        .build();
}

FontBytes arabicFont()
{
    // Codes in order: U+0627 alef (1), U+0628 beh (2), U+062A teh (3),
    // U+0644 lam (4), U+0645 meem (5), then U+E000.. (6..): for each of
    // beh, teh, lam, meem its initial, medial and final form; alef's final.
    const std::u32string letters = U"\u0628\u062A\u0644\u0645";
    std::string characters = "\u0627\u0628\u062A\u0644\u0645";
    char32_t pua = 0xE000;
    SubstLookup init{Kind::Single, {}, {}, {}}, medi{Kind::Single, {}, {}, {}}, fina{Kind::Single, {}, {}, {}};
    uint16_t form = 6;
    // Three forms per letter: beh gets glyphs 6, 7, 8 and meem 15, 16, 17, then alef's final takes
    // 18.
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const auto letter = static_cast<uint16_t>(2 + i);
        init.single.push_back({letter, form++});
        medi.single.push_back({letter, form++});
        fina.single.push_back({letter, form++});
    }
    fina.single.push_back({1, form++});
    // 13 is four letters times three forms plus alef's final. A further form needs this count
    // raised too, or its id has no glyph.
    for (char32_t c = pua; c < pua + 13; ++c) {
        // UTF-8 of a private-use character (three bytes).
        characters += char(0xE0 | (c >> 12));
        characters += char(0x80 | ((c >> 6) & 0x3F));
        characters += char(0x80 | (c & 0x3F));
    }
    const std::vector<FeatureLookups> features{{"fina", {2}}, {"init", {0}}, {"medi", {1}}};
    // Feature 0 is fina, 1 init and 2 medi, so {0, 1} leaves medi out for URD.
    const std::vector<LanguageSystemSpec> systems{{"arab", "", {0, 1, 2}}, {"arab", "URD", {0, 1}}};
    return SfntBuilder::withFamily("Quill Naskh")
        .setCharacters(characters)
        .setRawTable("GSUB", gsubTable(systems, features, {init, medi, fina}))
        .build();
}

FontBytes variableFont()
{
    return manyFeaturesFont(0);
}

FontBytes manyFeaturesFont(int count)
{
    const std::vector<FvarAxis> axes{{"wght", 100, 400, 900, 256},
                                     {"wdth", 50, 100, 200, 257},
                                     {"opsz", 8, 14, 144, 258},
                                     {"slnt", -12, 0, 0, 259}};
    const std::vector<FvarInstance> instances{
        {260, {100, 100, 14, 0}}, {261, {400, 100, 14, 0}}, {262, {900, 200, 14, -12}}};
    // Glyphs: .notdef, then ASCII 32..126 (space is empty: its phantom
    // points only). Points of a box: (x0,0) (x0,h) (x1,h) (x1,0), then
    // the phantom points (left, right, top, bottom).
    std::vector<std::vector<GlyphDeltas>> glyphs(96);
    for (char c = 'a'; c <= 'z'; ++c) {
        // A tuple is a peak in normalized axis coordinates, then eight x deltas and eight y
        // deltas. At wght 900 the right-hand points 2 and 3 and the right phantom point 5 move by
        // 150, so the advance grows with the box; wdth leaves point 5 at 0.
        auto &tuples = glyphs[asciiGlyph(c)];
        tuples.push_back({{1, 0, 0, 0}, {0, 0, 150, 150, 0, 150, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}});   // wght max
        tuples.push_back({{-1, 0, 0, 0}, {0, 0, -100, -100, 0, -100, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}); // wght min
        tuples.push_back({{0, 1, 0, 0}, {0, 0, 80, 80, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}});       // wdth max
        tuples.push_back({{0, 0, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 120, 120, 0, 0, 0, 0, 0}});     // opsz max
        tuples.push_back({{0, 0, 0, -1}, {0, 90, 90, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}});      // slnt min
    }
    SfntBuilder font = SfntBuilder::withFamily("Quill Variable");
    font.addName(256, "Weight").addName(257, "Width").addName(258, "Optical size").addName(259, "Slant");
    font.addName(260, "Thin").addName(261, "Regular").addName(262, "Black Wide Slanted");
    font.setRawTable("fvar", fvarTable(axes, instances)).setRawTable("gvar", gvarTable(4, glyphs));
    if (count > 0) {
        std::vector<FeatureLookups> features;
        std::vector<SubstLookup> lookups;
        std::vector<uint16_t> all;
        for (int i = 0; i < count; ++i) {
            char tag[8];
            // Index 0 gives ss01, 19 ss20, 20 cv01 and 118 cv99; the modulo keeps later tags at
            // four characters.
            std::snprintf(tag, sizeof tag, i < 20 ? "ss%02d" : "cv%02d", i < 20 ? i + 1 : (i - 20) % 99 + 1);
            features.push_back({tag, {uint16_t(i)}, uint16_t(300 + i)});
            font.addName(uint16_t(300 + i), std::string("Feature number ") + std::to_string(i + 1));
            // a goes to A, b to H; 7 shares no factor with 26, so the 26 letters get 26 different
            // capitals.
            const char from = char('a' + i % 26), to = char('A' + (i * 7) % 26);
            lookups.push_back({Kind::Single, {{asciiGlyph(from), asciiGlyph(to)}}, {}, {}});
            all.push_back(uint16_t(i));
        }
        font.setRawTable("GSUB", gsubTable({{"DFLT", "", all}, {"latn", "", all}}, features, lookups));
    }
    return font.build();
}

FontBytes plainFont()
{
    return SfntBuilder::withFamily("Quill Plain").build();
}

} // namespace quillmere::test
