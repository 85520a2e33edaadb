/*
 * Turns what is known of a face into text twice over from one place: factsOf() writes each figure
 * both as plain values and in the wording a section shows, and forFace() lays out the labelled
 * ones as headed paragraphs. Facts without a label are passed over there, because the Format line
 * and the axis and layout lists, cut at Limits::maxItems, cover them in their own words.
 * forFamily() is the outer loop: it looks the family up in the index, opens each file, reads its
 * facts and strings the sections together. No state is kept between calls.
 */
#include "fontinfo/FactsReport.h"

namespace quillmere::FactsReport {

namespace {

constexpr char kQuote = '"';

void add(InfoLines &lines, std::string text, InfoStyle style = InfoStyle::Plain)
{
    lines.push_back({std::move(text), style});
}

// One headed paragraph: the label, its text, then an empty line that sets it off from what
// follows, so callers add no spacing of their own.
void field(InfoLines &lines, std::string label, std::string text)
{
    add(lines, std::move(label), InfoStyle::HeadingBlack);
    add(lines, std::move(text));
    add(lines, {});
}

std::string unreadable(std::string_view table)
{
    return "The " + std::string(table) + " table could not be read.";
}

std::string quoted(std::string_view text)
{
    return kQuote + std::string(text) + kQuote;
}

// "a, b, c" with at most limit items, then "and n more".
template<typename Item, typename Text>
std::string joined(const std::vector<Item> &items, std::size_t limit, Text text)
{
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i)
        out += (i == 0 ? "" : ", ") + text(items[i]);
    // The test also keeps the unsigned subtraction from wrapping. With limit 2, four items a to d
    // give "a, b and 2 more".
    if (items.size() > limit)
        out += " and " + std::to_string(items.size() - limit) + " more";
    return out.empty() ? "None" : out;
}

// An axis wght from 100 to 900 with default 400 and the name Weight reads: wght "Weight": 100 to
// 900, default 400. A hidden axis is still listed, with the remark at its end.
std::string axisText(const VariationAxis &axis)
{
    std::string text = axis.tag;
    if (!axis.name.empty())
        text += " " + quoted(axis.name);
    text += ": " + FactText::axisValue(axis.minimum) + " to " + FactText::axisValue(axis.maximum) + ", default "
            + FactText::axisValue(axis.defaultValue);
    return axis.hidden ? text + ", hidden" : text;
}

// A face without fvar gets no lines here, whereas addLayout() says that its table is missing. Axes
// and instances are cut at limits.maxItems separately, so each list has its own remainder line:
// 300 axes at the default 256 end in "and 44 more".
void addVariations(InfoLines &lines, const Variations &variations, const Limits &limits)
{
    if (variations.state == TableState::Absent)
        return;
    add(lines, "Variation axes", InfoStyle::HeadingBlack);
    // Axes and instances come from the same table, so one line under the first heading stands for
    // both lists.
    if (variations.state == TableState::Damaged) {
        add(lines, unreadable("fvar"));
        add(lines, {});
        return;
    }
    if (variations.axes.empty())
        add(lines, "None");
    for (std::size_t i = 0; i < variations.axes.size() && i < limits.maxItems; ++i)
        add(lines, axisText(variations.axes[i]));
    if (variations.axes.size() > limits.maxItems)
        add(lines, "and " + std::to_string(variations.axes.size() - limits.maxItems) + " more");
    add(lines, {});
    add(lines, "Named instances", InfoStyle::HeadingBlack);
    if (variations.instances.empty())
        add(lines, "None");
    for (std::size_t i = 0; i < variations.instances.size() && i < limits.maxItems; ++i) {
        const NamedInstance &instance = variations.instances[i];
        // The name ID tells nameless instances apart and shows which naming record gave no name.
        add(lines, instance.name.empty() ? "Unnamed (name ID " + std::to_string(instance.nameId) + ")" : instance.name);
    }
    if (variations.instances.size() > limits.maxItems)
        add(lines, "and " + std::to_string(variations.instances.size() - limits.maxItems) + " more");
    add(lines, {});
}

// The heading is written whatever the table's state, so GSUB and GPOS each have a paragraph in
// every section that gets this far.
void addLayout(InfoLines &lines, std::string_view tag, const LayoutFacts &layout, const Limits &limits)
{
    add(lines, "OpenType layout (" + std::string(tag) + ")", InfoStyle::HeadingBlack);
    if (layout.state == TableState::Absent) {
        add(lines, "No " + std::string(tag) + " table");
    } else if (layout.state == TableState::Damaged) {
        add(lines, unreadable(tag));
    } else {
        add(lines, "Scripts: " + joined(layout.scripts, limits.maxItems, [](const std::string &s) { return s; }));
        add(lines, "Features: " + joined(layout.features, limits.maxItems, [](const LayoutFeature &feature) {
                       return feature.name.empty() ? feature.tag : feature.tag + " " + quoted(feature.name);
                   }));
    }
    add(lines, {});
}

// Walks the nibbles from the top down and keeps leading zeros, so the result has four digits for
// any value: 0x0104 gives 0, 1, 0, 4 and reads "0x0104".
std::string hex4(std::uint16_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4)
        text.push_back(kDigits[(value >> shift) & 0xF]);
    return text;
}

// The opening shared by forFace() and the branch of forFamily() for files that could not be
// opened, so both kinds of section start alike. The two empty lines part it from the section
// before.
InfoLines sectionHead(const FontFileEntry &entry)
{
    InfoLines lines;
    add(lines, {});
    add(lines, {});
    // Pushed directly because this line also carries the path as a third member, which add() has
    // no parameter for.
    lines.push_back({"Font file - " + InfoReport::fileLabel(entry), InfoStyle::HeadingNavy, entry.path});
    add(lines, {});
    field(lines, "Path", entry.path);
    return lines;
}

} // namespace

std::vector<Fact> factsOf(const FaceFacts &facts, std::optional<std::uint64_t> fileSize)
{
    std::vector<Fact> out;
    // Called only for tables that are present, so any state but Read means damaged.
    const auto stateWord = [](TableState state) { return state == TableState::Read ? "read" : "damaged"; };
    // A figure read from table: value as the tool prints it, text as the section shows it.
    const auto figure = [&](std::string key, std::string label, std::string table, TableState state,
                            std::string value, std::string text) {
        Fact fact{std::move(key), std::move(label), std::move(table), state, {}, {}};
        // An absent table leaves values and text empty, but the fact is pushed all the same:
        // forFace() needs it to write its "No ... table" line.
        if (state == TableState::Read) {
            fact.values = {std::move(value)};
            fact.text = std::move(text);
        } else if (state == TableState::Damaged) {
            fact.values = {"damaged"};
        }
        out.push_back(std::move(fact));
    };
    // Indexed by the enumerator's number, so the words must keep the order in which Outlines
    // declares its members; a new member needs its word here at the same position.
    static constexpr std::string_view kOutlines[] = {"TrueType", "CFF", "CFF2", "bitmap", "none"};
    figure("outlines", {}, {}, TableState::Read, std::string(kOutlines[static_cast<int>(facts.outlines)]), {});
    figure("faces", {}, {}, TableState::Read, std::to_string(facts.faceCount), {});
    // With fileSize 1000 and 2400 bytes read, the section shows "1000 bytes in the file, 2400
    // bytes unpacked", while the plain value is 2400.
    const std::string size = std::to_string(facts.fileSize);
    // A web font is read from its tables unpacked: both sizes, the file's first.
    figure("size", "Size", {}, TableState::Read, size,
           fileSize ? std::to_string(*fileSize) + " bytes in the file, " + size + " bytes unpacked" : size + " bytes");
    const std::string glyphs = std::to_string(facts.glyphCount);
    figure("glyphs", "Glyphs", "maxp", facts.maxp, glyphs, glyphs);
    const std::string unitsPerEm = std::to_string(facts.unitsPerEm);
    figure("unitsPerEm", "Units per em", "head", facts.head, unitsPerEm, unitsPerEm);
    const std::string revision = FactText::revision(facts.fontRevision);
    figure("revision", "Font revision", "head", facts.head, revision, revision);
    // An empty vendor ID stays empty in the values and becomes "None" only in the section's text.
    figure("vendor", "Vendor ID", "OS/2", facts.os2, facts.vendorId, facts.vendorId.empty() ? "None" : facts.vendorId);
    figure("fsType", "Embedding", "OS/2", facts.os2, std::to_string(facts.fsType),
           FactText::embedding(facts.fsType) + " (fsType " + hex4(facts.fsType) + ")");

    const Variations &variations = facts.variations;
    // From here on the facts have neither label nor text, so they reach only readers of the
    // values; the section lists the same data through addVariations() and addLayout().
    if (variations.state != TableState::Absent) {
        out.push_back({"fvar", {}, "fvar", variations.state, {stateWord(variations.state)}, {}});
        for (const VariationAxis &axis : variations.axes) {
            // The values are placed by position: tag, minimum, default, maximum, name. axisText()
            // puts the default last, so the two orders must not be confused. The name keeps its
            // place even when empty.
            out.push_back({"axis", {}, "fvar", TableState::Read,
                           {axis.tag, FactText::axisValue(axis.minimum), FactText::axisValue(axis.defaultValue),
                            FactText::axisValue(axis.maximum), axis.name},
                           {}});
        }
        for (const NamedInstance &instance : variations.instances) {
            out.push_back(
                {"instance", {}, "fvar", TableState::Read, {std::to_string(instance.nameId), instance.name}, {}});
        }
    }
    // Pointers in the pairs spare a copy of each table's lists.
    for (const auto &[tag, layout] : {std::pair{"GSUB", &facts.gsub}, std::pair{"GPOS", &facts.gpos}}) {
        if (layout->state == TableState::Absent)
            continue;
        const std::string key(tag);
        out.push_back({key, {}, key, layout->state, {stateWord(layout->state)}, {}});
        // A damaged table is told by its state fact alone; empty script and feature lists would
        // look like a table that was read and holds none.
        if (layout->state != TableState::Read)
            continue;
        std::string scripts, features;
        for (const std::string &script : layout->scripts)
            scripts += (scripts.empty() ? "" : ",") + script;
        for (const LayoutFeature &feature : layout->features)
            features += (features.empty() ? "" : ",") + feature.tag;
        out.push_back({key + ".scripts", {}, key, TableState::Read, {scripts}, {}});
        out.push_back({key + ".features", {}, key, TableState::Read, {features}, {}});
        // Named features get a fact each, as their names cannot go into the comma-separated list
        // of tags above.
        for (const LayoutFeature &feature : layout->features) {
            if (!feature.name.empty())
                out.push_back({key + ".name", {}, key, TableState::Read, {feature.tag, feature.name}, {}});
        }
    }
    return out;
}

InfoLines forFace(const FontFileEntry &entry, const FaceFacts &facts, const Limits &limits, bool unpacked)
{
    InfoLines lines = sectionHead(entry);
    // Without a table directory there are no figures to show, so the section ends after its Format
    // paragraph.
    if (!facts.hasTables) {
        field(lines, "Format", "Not a TrueType or OpenType font");
        return lines;
    }
    field(lines, "Format", FactText::format(facts));
    // entry.fileSize is the packed file's size and facts.fileSize the size read; the first is
    // passed on only when the two mean different things.
    for (const Fact &fact : factsOf(facts, unpacked ? std::optional(entry.fileSize) : std::nullopt)) {
        // The labelled facts are the size, glyph, revision, vendor and embedding figures; they
        // keep the order of factsOf().
        if (fact.label.empty())
            continue;
        field(lines, fact.label,
              fact.state == TableState::Read      ? fact.text
              : fact.state == TableState::Damaged ? unreadable(fact.table)
                                                  : "No " + fact.table + " table");
    }
    // The lists follow with the section's own limits and wording.
    addVariations(lines, facts.variations, limits);
    addLayout(lines, "GSUB", facts.gsub, limits);
    addLayout(lines, "GPOS", facts.gpos, limits);
    return lines;
}

InfoLines forFamily(std::string_view family, const FontFileIndex &index, const SourceOpener &open,
                    const FaceExtras &extras, const Limits &limits)
{
    InfoLines lines;
    // Entries whose names could not be read have an empty family, so looking up an empty name
    // would gather all of those unrelated files.
    if (family.empty())
        return lines;
    for (const std::size_t i : index.FilesOfFamily(family)) {
        const FontFileEntry &entry = index[i];
        // Opened afresh for each entry, so a collection with three matching faces is opened three
        // times. The result lives to the end of the pass, which keeps the source alive while
        // ReadFaceFacts() reads from it.
        const OpenResult opened = open ? open(entry.path) : OpenResult{};
        InfoLines section;
        if (opened.source) {
            section = forFace(entry, ReadFaceFacts(*opened.source, entry.faceIndex), limits, opened.unpacked);
        } else {
            section = sectionHead(entry);
            field(section, "Format", "The file could not be read: " + opened.error.reason);
        }
        lines.insert(lines.end(), section.begin(), section.end());
        // The extras depend on the entry alone, so they are added even when the file could not be
        // opened. An empty std::function must not be called, hence the test.
        if (extras) {
            const InfoLines more = extras(entry);
            lines.insert(lines.end(), more.begin(), more.end());
        }
    }
    return lines;
}

} // namespace quillmere::FactsReport
