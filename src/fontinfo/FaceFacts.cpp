/*
 * Gathers facts about one face of a font file and turns some of them into display text.
 * ReadFaceFacts runs one small reader per table; a reader that does not find its table leaves its
 * fields at their defaults, so absent and damaged tables stay distinguishable. Names come last,
 * because the ids to look up are found in the variation and layout facts. The FactText functions
 * work from the stored values alone and read no font data.
 */
#include "fontinfo/FaceFacts.h"

#include "fontinfo/NameTable.h"
#include "fontinfo/SfntFile.h"
#include "fontinfo/TableView.h"

#include <cstdlib>
#include <set>

namespace quillmere {

namespace {

// Tells whether the table can be located; its contents are not examined.
bool has(SourceWindow &window, std::uint32_t face, std::string_view tag)
{
    return SfntFile::findTable(window, face, tag).has_value();
}

Outlines outlinesOf(SourceWindow &window, std::uint32_t face)
{
    // A face with both (a few converted fonts) is drawn from its CFF data
    // when the system prefers it, but it is glyf that makes it TrueType.
    if (has(window, face, "glyf"))
        return Outlines::TrueType;
    if (has(window, face, "CFF2"))
        return Outlines::Cff2;
    if (has(window, face, "CFF "))
        return Outlines::Cff;
    // Reached only without glyf or CFF data, so a face with both outlines and embedded bitmaps
    // counts as an outline font.
    if (has(window, face, "EBDT") || has(window, face, "CBDT") || has(window, face, "sbix"))
        return Outlines::BitmapOnly;
    return Outlines::None;
}

void readHead(SourceWindow &window, std::uint32_t face, FaceFacts &facts)
{
    const auto location = SfntFile::findTable(window, face, "head");
    if (!location)
        return;
    TableView head(window, *location);
    const auto revision = head.fixed(4);
    const auto unitsPerEm = head.u16(18);
    // A table too short for either field is marked damaged, and the pair below is stored only when
    // both could be read.
    facts.head = head.damaged() ? TableState::Damaged : TableState::Read;
    if (revision && unitsPerEm) {
        facts.fontRevision = *revision;
        facts.unitsPerEm = *unitsPerEm;
    }
}

void readMaxp(SourceWindow &window, std::uint32_t face, FaceFacts &facts)
{
    const auto location = SfntFile::findTable(window, face, "maxp");
    if (!location)
        return;
    TableView maxp(window, *location);
    const auto glyphs = maxp.u16(4);
    // A damaged table leaves glyphCount at 0, so check the state before taking 0 as a real count.
    facts.maxp = glyphs ? TableState::Read : TableState::Damaged;
    facts.glyphCount = glyphs.value_or(0);
}

void readOs2(SourceWindow &window, std::uint32_t face, FaceFacts &facts)
{
    const auto location = SfntFile::findTable(window, face, "OS/2");
    if (!location)
        return;
    TableView os2(window, *location);
    const auto fsType = os2.u16(8);
    auto vendor = os2.tag(58);
    // If either field cannot be read, neither is stored.
    if (!fsType || !vendor) {
        facts.os2 = TableState::Damaged;
        return;
    }
    facts.os2 = TableState::Read;
    facts.fsType = *fsType;
    // Padding goes first, or it would turn into question marks below: "AB" with two zero bytes
    // gives "AB", while "A", a zero byte, "B" and a space give "A?B".
    while (!vendor->empty() && (vendor->back() == ' ' || vendor->back() == '\0'))
        vendor->pop_back();
    // Four bytes meant as ASCII letters: anything else shows as "?".
    for (char &c : *vendor) {
        // Bytes above 0x7F are caught whether char is signed or not: as negative values by the
        // first test, as large ones by the second.
        if (c < 0x20 || c > 0x7E)
            c = '?';
    }
    facts.vendorId = std::move(*vendor);
}

void addNames(SourceWindow &window, std::uint32_t face, FaceFacts &facts)
{
    // Collects the ids first so that the naming table is read once for all of them; the set drops
    // ids that several axes, instances or features share.
    std::set<std::uint16_t> ids;
    for (const VariationAxis &axis : facts.variations.axes)
        ids.insert(axis.nameId);
    for (const NamedInstance &instance : facts.variations.instances)
        ids.insert(instance.nameId);
    for (const LayoutFacts *layout : {&facts.gsub, &facts.gpos}) {
        for (const LayoutFeature &feature : layout->features) {
            // An id of 0 marks a feature without a name, here and in the loop that fills the names
            // in.
            if (feature.nameId != 0)
                ids.insert(feature.nameId);
        }
    }
    const std::vector<std::uint16_t> wanted(ids.begin(), ids.end());
    const auto names = ReadNamesById(window, face, wanted);
    auto nameOf = [&](std::uint16_t id) {
        const auto it = names.find(id);
        // An id the font has no name for gives an empty string.
        return it == names.end() ? std::string() : it->second;
    };
    for (VariationAxis &axis : facts.variations.axes)
        axis.name = nameOf(axis.nameId);
    for (NamedInstance &instance : facts.variations.instances)
        instance.name = nameOf(instance.nameId);
    for (LayoutFacts *layout : {&facts.gsub, &facts.gpos}) {
        for (LayoutFeature &feature : layout->features) {
            if (feature.nameId != 0)
                feature.name = nameOf(feature.nameId);
        }
    }
}

// Thousandths of a 16.16 value, rounded half away from zero, in 64 bits.
std::int64_t thousandths(std::int32_t fixed)
{
    const std::int64_t scaled = std::int64_t(fixed) * 1000;
    // Division truncates toward zero, so half the divisor is added to the magnitude and the sign
    // put back after. 72090, about 1.1, gives 72090000 / 65536, rounded to 1100.
    const std::int64_t magnitude = (std::llabs(scaled) + 32768) / 65536;
    return scaled < 0 ? -magnitude : magnitude;
}

std::string decimals(std::int32_t fixed, bool trim)
{
    const std::int64_t value = thousandths(fixed);
    const std::int64_t magnitude = std::llabs(value);
    std::string fraction = std::to_string(magnitude % 1000);
    // Restores leading zeros: 1050 thousandths leave "50", which becomes "050", so the text is
    // "1.050", or "1.05" when trimmed.
    fraction.insert(0, 3 - fraction.size(), '0');
    if (trim) {
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    }
    // The sign comes from the rounded value, since the whole part of -0.5 is 0 and would lose it.
    // A tiny negative value that rounds to 0 shows no minus.
    std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / 1000);
    return fraction.empty() ? text : text + "." + fraction;
}

} // namespace

FaceFacts ReadFaceFacts(SourceWindow &window, std::uint32_t faceIndex)
{
    FaceFacts facts;
    facts.faceIndex = faceIndex;
    facts.collection = SfntFile::isCollection(window);
    facts.faceCount = SfntFile::faceCount(window);
    facts.fileSize = window.size();
    readHead(window, faceIndex, facts);
    readMaxp(window, faceIndex, facts);
    readOs2(window, faceIndex, facts);
    facts.outlines = outlinesOf(window, faceIndex);
    facts.variations = ReadVariations(window, faceIndex);
    facts.gsub = ReadLayout(window, faceIndex, "GSUB");
    facts.gpos = ReadLayout(window, faceIndex, "GPOS");
    // Must follow the readers above, whose states it tests. A damaged table still counts as
    // present, and a naming table alone is enough.
    facts.hasTables = facts.head != TableState::Absent || facts.maxp != TableState::Absent
                      || facts.os2 != TableState::Absent || facts.outlines != Outlines::None
                      || LocateNameTable(window, faceIndex).has_value();
    addNames(window, faceIndex, facts);
    return facts;
}

FaceFacts ReadFaceFacts(RandomAccessSource &source, std::uint32_t faceIndex)
{
    SourceWindow window(source);
    return ReadFaceFacts(window, faceIndex);
}

namespace FactText {

std::string format(const FaceFacts &facts)
{
    std::string text;
    switch (facts.outlines) {
    case Outlines::TrueType: text = "TrueType outlines"; break;
    case Outlines::Cff: text = "CFF outlines"; break;
    case Outlines::Cff2: text = "CFF2 outlines"; break;
    case Outlines::BitmapOnly: text = "Bitmap glyphs only"; break;
    case Outlines::None: text = "No glyph outlines"; break;
    }
    // The index is printed as stored, counting from 0: "TrueType outlines, font 0 of a collection
    // of 4".
    if (facts.collection)
        text += ", font " + std::to_string(facts.faceIndex) + " of a collection of " + std::to_string(facts.faceCount);
    if (facts.variable())
        text += ", variable";
    return text;
}

// Keeps all three decimals, so 1.5 reads "1.500".
std::string revision(std::int32_t fixed)
{
    return decimals(fixed, false);
}

// Drops trailing zeros, and the point with them: 400 reads "400" and 62.5 reads "62.5".
std::string axisValue(std::int32_t fixed)
{
    return decimals(fixed, true);
}

std::string embedding(std::uint16_t fsType)
{
    // The usage bits are meant to be exclusive; when a font sets several,
    // the least restrictive applies.
    std::string text = (fsType & 0x0008)   ? "Editable"
                       : (fsType & 0x0004) ? "Preview and print"
                       : (fsType & 0x0002) ? "Restricted"
                                           : "Installable";
    // These two bits are independent of the usage level and of each other: 0x0104 gives "Preview
    // and print, no subsetting".
    if (fsType & 0x0100)
        text += ", no subsetting";
    if (fsType & 0x0200)
        text += ", bitmap only";
    return text;
}

} // namespace FactText
} // namespace quillmere
