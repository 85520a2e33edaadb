#pragma once

// The bytes of fvar, GSUB and GPOS tables with a known layout, for
// SfntBuilder::setRawTable; each field where the format puts it, so a
// test can also cut or bend one.

#include <cstdint>
#include <string>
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

// Writes a big-endian u16 at offset of bytes (which must hold it).
void putU16(std::string &bytes, std::size_t offset, uint16_t value);

} // namespace quillmere::test
