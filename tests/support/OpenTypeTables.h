#pragma once

// The bytes of fvar, GSUB and GPOS tables with a known layout, for
// SfntBuilder::setRawTable; each field where the format puts it, so a
// test can also cut or bend one.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quillmere::test {

struct FvarAxis
{
    std::string tag;
    double minimum = 0, defaultValue = 0, maximum = 0;
    uint16_t nameId = 0;
    uint16_t flags = 0; // 1: hidden
};

struct FvarInstance
{
    uint16_t nameId = 0;
    std::vector<double> coordinates; // one per axis; missing ones are 0
};

// Axes at offset 16, each 20 bytes; instances of 4 + 4 * axes bytes follow.
[[nodiscard]] std::string fvarTable(const std::vector<FvarAxis> &axes, const std::vector<FvarInstance> &instances);

struct LayoutFeatureSpec
{
    std::string tag;
    uint16_t uiNameId = 0; // non-zero: FeatureParams naming the feature (ssXX, cvXX)
    uint16_t lookups = 1;  // lookup indices the feature lists
};

// A version 1.0 GSUB/GPOS: header (10 bytes), ScriptList at 10 (each
// script with an empty default LangSys), FeatureList after it, an empty
// LookupList last. Offsets: see the returned positions.
struct LayoutTable
{
    std::string bytes;
    uint16_t scriptListAt = 0;
    uint16_t featureListAt = 0;
    uint16_t firstFeatureAt = 0; // the first Feature table
};
[[nodiscard]] LayoutTable layoutTable(const std::vector<std::string> &scripts,
                                      const std::vector<LayoutFeatureSpec> &features);

// GSUB and GPOS with working lookups, for shaping tests. Glyph ids as the
// font has them (SfntBuilder: glyph i + 1 draws its i-th character in code
// order).
struct SubstLookup
{
    enum class Kind { Single, Alternate, Ligature } kind = Kind::Single;
    std::vector<std::pair<uint16_t, uint16_t>> single;                      // glyph: its substitute
    std::vector<std::pair<uint16_t, std::vector<uint16_t>>> alternates;     // glyph: its alternates
    std::vector<std::pair<std::vector<uint16_t>, uint16_t>> ligatures;      // components: ligature
};
// A pair adjustment: the first glyph's advance changes by xAdvance.
struct PairAdjust
{
    uint16_t first = 0, second = 0;
    int16_t xAdvance = 0;
};
struct FeatureLookups
{
    std::string tag;
    std::vector<uint16_t> lookups;
    uint16_t uiNameId = 0; // non-zero: FeatureParams naming the feature (ssXX, cvXX)
};
// One language system: a script with its default (language empty) or a
// named language, listing features by index.
struct LanguageSystemSpec
{
    std::string script;
    std::string language;
    std::vector<uint16_t> features;
};
[[nodiscard]] std::string gsubTable(const std::vector<LanguageSystemSpec> &systems,
                                    const std::vector<FeatureLookups> &features,
                                    const std::vector<SubstLookup> &lookups);
// Each lookup one PairPos format 1 subtable.
[[nodiscard]] std::string gposTable(const std::vector<LanguageSystemSpec> &systems,
                                    const std::vector<FeatureLookups> &features,
                                    const std::vector<std::vector<PairAdjust>> &lookups);

// A glyph's deltas in one region: peak per axis (-1..1), and x and y
// deltas for each of its points, the four phantom points last.
struct GlyphDeltas
{
    std::vector<double> peak;
    std::vector<int16_t> x, y;
};
// gvar (long offsets, no shared tuples, every tuple over all points).
[[nodiscard]] std::string gvarTable(uint16_t axisCount, const std::vector<std::vector<GlyphDeltas>> &glyphs);

// Writes a big-endian u16 at offset of bytes (which must hold it).
void putU16(std::string &bytes, std::size_t offset, uint16_t value);

} // namespace quillmere::test
