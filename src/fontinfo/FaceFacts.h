#pragma once

// What a face of a font file is, beyond its names: its outlines, size
// figures, revision and vendor, embedding permissions, variation axes and
// OpenType layout. Read from the face's head, maxp, OS/2, fvar, GSUB and
// GPOS tables through TableView: nothing in the file is trusted, every
// array is checked against its table before it is walked (so a count from
// the file bounds no loop by itself), and a table that is cut short, points
// past its end or counts more than it holds is marked damaged and yields no
// figures. Nothing is ever thrown.

#include "base/RandomAccessSource.h"
#include "fontinfo/SourceWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillmere {

enum class TableState {
    Absent,  // the face's directory has no such table
    Read,    // read whole; its figures hold
    Damaged, // present, but it could not be read
};

enum class Outlines { TrueType, Cff, Cff2, BitmapOnly, None };

struct VariationAxis
{
    std::string tag;
    std::uint16_t nameId = 0;
    std::string name; // English name of nameId, empty when the font has none
    std::int32_t minimum = 0, defaultValue = 0, maximum = 0; // 16.16
    bool hidden = false;
    friend bool operator==(const VariationAxis &, const VariationAxis &) = default;
};

struct NamedInstance
{
    std::uint16_t nameId = 0;
    std::string name;
    friend bool operator==(const NamedInstance &, const NamedInstance &) = default;
};

struct Variations
{
    TableState state = TableState::Absent;
    std::vector<VariationAxis> axes;        // in file order
    std::vector<NamedInstance> instances;   // in file order
    friend bool operator==(const Variations &, const Variations &) = default;
};

struct LayoutFeature
{
    std::string tag;
    std::uint16_t nameId = 0; // ssXX and cvXX only: the name ID of their FeatureParams, or 0
    std::string name;
    friend bool operator==(const LayoutFeature &, const LayoutFeature &) = default;
};

// The script and feature tags of a GSUB or GPOS table, each once, in tag order.
struct LayoutFacts
{
    TableState state = TableState::Absent;
    std::vector<std::string> scripts;
    std::vector<LayoutFeature> features;
    friend bool operator==(const LayoutFacts &, const LayoutFacts &) = default;
};

struct FaceFacts
{
    std::uint32_t faceIndex = 0;
    std::uint32_t faceCount = 1;
    bool collection = false;
    std::uint64_t fileSize = 0;
    bool hasTables = false; // the face has a font's table directory
    Outlines outlines = Outlines::None;

    TableState head = TableState::Absent;
    std::uint16_t unitsPerEm = 0;
    std::int32_t fontRevision = 0; // 16.16

    TableState maxp = TableState::Absent;
    std::uint16_t glyphCount = 0;

    TableState os2 = TableState::Absent;
    std::string vendorId; // four bytes, trailing spaces and NULs dropped
    std::uint16_t fsType = 0;

    Variations variations; // fvar
    LayoutFacts gsub, gpos;

    [[nodiscard]] bool variable() const { return variations.state != TableState::Absent; }
    friend bool operator==(const FaceFacts &, const FaceFacts &) = default;
};

// The facts of face faceIndex (fvar axis and instance names and stylistic
// set names from the face's English naming records).
[[nodiscard]] FaceFacts ReadFaceFacts(SourceWindow &window, std::uint32_t faceIndex);
[[nodiscard]] FaceFacts ReadFaceFacts(RandomAccessSource &source, std::uint32_t faceIndex);

// The tables alone, names left empty.
[[nodiscard]] Variations ReadVariations(SourceWindow &window, std::uint32_t faceIndex);
[[nodiscard]] LayoutFacts ReadLayout(SourceWindow &window, std::uint32_t faceIndex, std::string_view tag);

namespace FactText {

// "TrueType outlines", then the collection and variation remarks.
[[nodiscard]] std::string format(const FaceFacts &facts);
// A 16.16 value to three decimals: 0x00010000 -> "1.000", 0x0001C000 -> "1.750".
[[nodiscard]] std::string revision(std::int32_t fixed);
// A 16.16 value to at most three decimals, trailing zeros dropped: "100", "0.5", "-12.25".
[[nodiscard]] std::string axisValue(std::int32_t fixed);
// OS/2 fsType in words: "Installable", "Restricted", "Preview and print",
// "Editable", then "no subsetting" and "bitmap only" when set.
[[nodiscard]] std::string embedding(std::uint16_t fsType);

} // namespace FactText
} // namespace quillmere
