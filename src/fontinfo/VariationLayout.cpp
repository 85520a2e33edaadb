// The fvar, GSUB and GPOS readers of FaceFacts.h.
#include "fontinfo/FaceFacts.h"

#include "fontinfo/SfntFile.h"
#include "fontinfo/TableView.h"

#include <map>
#include <set>

namespace quillmere {

namespace {

constexpr std::uint64_t kAxisRecordSize = 20;
constexpr std::uint64_t kTagRecordSize = 6; // Tag, Offset16: script and feature records

// Accepts ss or cv with two digits after it, such as ss01 or cv12. The tag must have four
// characters, as those from TableView::tag do, because the digits are read by position.
bool namedFeature(std::string_view tag)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return (tag.starts_with("ss") || tag.starts_with("cv")) && digit(tag[2]) && digit(tag[3]);
}

// The tags of a ScriptList at listAt, each script table checked to start inside.
bool readScripts(TableView &table, std::uint64_t listAt, std::vector<std::string> &scripts)
{
    const auto count = table.u16(listAt);
    // The whole record array is checked before the loop, so a count from the file cannot drive it
    // past the table: 3 scripts need 18 bytes after the count.
    if (!count || !table.fits(listAt + 2, *count * kTagRecordSize))
        return false;
    // The set drops repeated tags and hands them on in sorted order.
    std::set<std::string> tags;
    for (std::uint64_t i = 0; i < *count; ++i) {
        const std::uint64_t record = listAt + 2 + i * kTagRecordSize;
        const auto tag = table.tag(record);
        const auto offset = table.u16(record + 4);
        // Script table: defaultLangSysOffset, langSysCount.
        if (!tag || !offset || !table.fits(listAt + *offset, 4))
            return false;
        tags.insert(*tag);
    }
    for (const std::string &tag : tags)
        scripts.push_back(tag);
    return true;
}

// Gathers the distinct feature tags in sorted order, each with its UI name ID or 0. One record
// that does not fit fails the whole list, and features is appended to only after the last record
// has passed.
bool readFeatures(TableView &table, std::uint64_t listAt, std::vector<LayoutFeature> &features)
{
    const auto count = table.u16(listAt);
    if (!count || !table.fits(listAt + 2, *count * kTagRecordSize))
        return false;
    std::map<std::string, std::uint16_t> tags;
    for (std::uint64_t i = 0; i < *count; ++i) {
        const std::uint64_t record = listAt + 2 + i * kTagRecordSize;
        const auto tag = table.tag(record);
        // Counted from the start of the list, not from this record.
        const auto offset = table.u16(record + 4);
        if (!tag || !offset)
            return false;
        // Feature table: featureParamsOffset, lookupIndexCount, the indices.
        const std::uint64_t featureAt = listAt + *offset;
        const auto params = table.u16(featureAt);
        const auto lookups = table.u16(featureAt + 2);
        if (!params || !lookups || !table.fits(featureAt + 4, 2 * std::uint64_t(*lookups)))
            return false;
        std::uint16_t nameId = 0;
        // Stylistic sets and character variants name themselves in their
        // FeatureParams (version or format, then the UI name ID).
        if (*params != 0 && namedFeature(*tag)) {
            const auto id = table.u16(featureAt + *params + 2);
            if (!id)
                return false;
            nameId = *id;
        }
        // A tag can stand in several records. The first name ID other than 0 is kept: records
        // giving 0, 257 and 258 for ss01 leave 257.
        auto [it, added] = tags.emplace(*tag, nameId);
        if (!added && it->second == 0)
            it->second = nameId;
    }
    for (const auto &[tag, nameId] : tags)
        features.push_back({tag, nameId, {}});
    return true;
}

} // namespace

Variations ReadVariations(SourceWindow &window, std::uint32_t faceIndex)
{
    Variations result;
    const auto location = SfntFile::findTable(window, faceIndex, "fvar");
    if (!location)
        return result;
    // Set before anything is read, so that each early return below reports damage; Read replaces
    // it only at the very end.
    result.state = TableState::Damaged;
    TableView fvar(window, *location);
    // majorVersion, minorVersion, axesArrayOffset, reserved, axisCount,
    // axisSize, instanceCount, instanceSize.
    const auto axesAt = fvar.u16(4);
    const auto axisCount = fvar.u16(8);
    const auto axisSize = fvar.u16(10);
    const auto instanceCount = fvar.u16(12);
    const auto instanceSize = fvar.u16(14);
    // The damaged test has to come first: it proves that the five optionals hold values before
    // they are dereferenced. Larger records than needed are accepted and stepped over by their
    // stated size. With 2 axes an instance needs at least 4 + 4 * 2 = 12 bytes.
    if (fvar.damaged() || *axisSize < kAxisRecordSize || *instanceSize < 4 + 4 * std::uint64_t(*axisCount))
        return result;
    const std::uint64_t axesBytes = std::uint64_t(*axisCount) * *axisSize;
    const std::uint64_t instancesAt = *axesAt + axesBytes;
    // The instances follow the axes directly, so one check covers both arrays. With axes at 16, 2
    // axes of 20 bytes and 3 instances of 12, it asks for 76 bytes from 16, and the instances
    // start at 56.
    if (!fvar.fits(*axesAt, axesBytes + std::uint64_t(*instanceCount) * *instanceSize))
        return result;
    for (std::uint64_t i = 0; i < *axisCount; ++i) {
        const std::uint64_t at = *axesAt + i * *axisSize;
        VariationAxis axis;
        // The fallback values here and below never reach the caller: a failed read marks the table
        // damaged, and the check after the loops then empties both lists.
        axis.tag = fvar.tag(at).value_or("");
        axis.minimum = fvar.fixed(at + 4).value_or(0);
        axis.defaultValue = fvar.fixed(at + 8).value_or(0);
        axis.maximum = fvar.fixed(at + 12).value_or(0);
        axis.hidden = (fvar.u16(at + 16).value_or(0) & 0x0001) != 0;
        axis.nameId = fvar.u16(at + 18).value_or(0);
        result.axes.push_back(std::move(axis));
    }
    // The name ID is the first field of an instance; its coordinates are not read.
    for (std::uint64_t i = 0; i < *instanceCount; ++i)
        result.instances.push_back({fvar.u16(instancesAt + i * *instanceSize).value_or(0), {}});
    if (fvar.damaged()) {
        result.axes.clear();
        result.instances.clear();
        return result;
    }
    result.state = TableState::Read;
    return result;
}

// Reads the script and feature lists of the table that tag names. A missing table leaves the
// result's initial state, while one that cannot be read whole gives Damaged with both lists empty.
LayoutFacts ReadLayout(SourceWindow &window, std::uint32_t faceIndex, std::string_view tag)
{
    LayoutFacts result;
    const auto location = SfntFile::findTable(window, faceIndex, tag);
    if (!location)
        return result;
    result.state = TableState::Damaged;
    TableView table(window, *location);
    // majorVersion, minorVersion, scriptListOffset, featureListOffset, lookupListOffset.
    const auto scriptsAt = table.u16(4);
    const auto featuresAt = table.u16(6);
    if (!scriptsAt || !featuresAt)
        return result;
    // Offset 0: the table has no such list.
    if ((*scriptsAt != 0 && !readScripts(table, *scriptsAt, result.scripts))
        || (*featuresAt != 0 && !readFeatures(table, *featuresAt, result.features))) {
        // The scripts may have been read in full before the features failed, so both lists are
        // emptied rather than half a result returned.
        result.scripts.clear();
        result.features.clear();
        return result;
    }
    result.state = TableState::Read;
    return result;
}

} // namespace quillmere
