/*
 * Serialises OpenType variation and layout tables (fvar, gvar, GSUB, GPOS) into big-endian byte
 * strings from plain descriptions. Small writers append numbers and tags; most nested tables are
 * built from the inside out, their offset fields left at zero until the parts are joined and their
 * positions known. gsubTable and gposTable turn lookups into subtables and pass them to
 * layoutWith, which adds the scripts and features around them. Layout offsets are 16 bits wide, so
 * the inputs must stay small enough for them.
 */
#include "OpenTypeTables.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quillmere::test {

namespace {

// Appends the low 16 bits, high byte first: 0x0102 becomes the bytes 01 02. Higher bits are
// dropped, so counts and offsets must stay below 65536.
void u16(std::string &s, uint32_t v)
{
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
    s.push_back(static_cast<char>(v & 0xFF));
}

void u32(std::string &s, uint32_t v)
{
    u16(s, v >> 16);
    u16(s, v & 0xFFFF);
}

// 16.16 fixed point, negatives in two's complement: 1.5 becomes 0x00018000 and -1 becomes
// 0xFFFF0000. The value must lie from -32768 to just under 32768.
void fixed(std::string &s, double v)
{
    u32(s, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536.0))));
}

// A tag takes exactly four bytes, or the fields after it would shift: shorter ones are padded with
// spaces, longer ones cut.
void tag(std::string &s, const std::string &t)
{
    std::string four = t.substr(0, 4);
    four.resize(4, ' ');
    s += four;
}

} // namespace

// Overwrites two bytes that must already exist; unlike u16 it does not lengthen the string.
void putU16(std::string &bytes, std::size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<char>(value >> 8);
    bytes[offset + 1] = static_cast<char>(value & 0xFF);
}

std::string fvarTable(const std::vector<FvarAxis> &axes, const std::vector<FvarInstance> &instances)
{
    std::string s;
    // The header is 16 bytes, which is where the axes start. An axis record is 20 bytes: a tag,
    // three fixed numbers and two 16-bit fields. An instance record is 4 bytes plus 4 per axis, so
    // 12 for two axes.
    u16(s, 1); u16(s, 0); u16(s, 16); u16(s, 2);
    u16(s, axes.size()); u16(s, 20);
    u16(s, instances.size()); u16(s, 4 + 4 * axes.size());
    for (const FvarAxis &axis : axes) {
        tag(s, axis.tag);
        fixed(s, axis.minimum); fixed(s, axis.defaultValue); fixed(s, axis.maximum);
        u16(s, axis.flags); u16(s, axis.nameId);
    }
    for (const FvarInstance &instance : instances) {
        u16(s, instance.nameId); u16(s, 0);
        // Runs over the axes, not the given coordinates, so that the record keeps the size
        // declared in the header. Missing coordinates become 0 and surplus ones are ignored.
        for (std::size_t i = 0; i < axes.size(); ++i)
            fixed(s, i < instance.coordinates.size() ? instance.coordinates[i] : 0.0);
    }
    return s;
}

LayoutTable layoutTable(const std::vector<std::string> &scripts, const std::vector<LayoutFeatureSpec> &features)
{
    LayoutTable table;
    // ScriptList: count, records (tag, offset), then one Script table per
    // record: defaultLangSys at 4, no LangSys records; LangSys: lookupOrder,
    // requiredFeatureIndex 0xFFFF, no feature indices.
    std::string scriptList;
    u16(scriptList, scripts.size());
    // The count takes 2 bytes, a record 6 and a Script table 10, so two scripts have their tables
    // at 14 and 24 from the start of the list.
    const std::size_t scriptsAt = 2 + 6 * scripts.size();
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        tag(scriptList, scripts[i]);
        u16(scriptList, scriptsAt + 10 * i);
    }
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        u16(scriptList, 4); u16(scriptList, 0);
        u16(scriptList, 0); u16(scriptList, 0xFFFF); u16(scriptList, 0);
    }
    // FeatureList: count, records, then each Feature table (params offset,
    // lookup count, indices) followed by its FeatureParams (version, name ID).
    std::string featureList;
    u16(featureList, features.size());
    std::size_t at = 2 + 6 * features.size();
    std::vector<std::string> bodies;
    for (const LayoutFeatureSpec &feature : features) {
        std::string body;
        // Counted from the start of this Feature table, past its two leading fields and the lookup
        // indices: 6 with one lookup. Zero means there are no parameters.
        const std::size_t params = feature.uiNameId != 0 ? 4 + 2 * feature.lookups : 0;
        u16(body, params); u16(body, feature.lookups);
        for (uint16_t k = 0; k < feature.lookups; ++k)
            u16(body, 0);
        if (feature.uiNameId != 0) {
            u16(body, 0); u16(body, feature.uiNameId);
        }
        tag(featureList, feature.tag);
        u16(featureList, at);
        // Summing the sizes gives the right offsets because the bodies are appended below in this
        // same order.
        at += body.size();
        bodies.push_back(std::move(body));
    }
    for (const std::string &body : bodies)
        featureList += body;

    table.scriptListAt = 10;
    // These positions count from the start of the whole table, whose header is 10 bytes. One
    // script makes an 18-byte ScriptList, so the FeatureList is at 28; with two features, the
    // first Feature table is at 42.
    table.featureListAt = static_cast<uint16_t>(10 + scriptList.size());
    table.firstFeatureAt = static_cast<uint16_t>(table.featureListAt + 2 + 6 * features.size());
    const auto lookupListAt = static_cast<uint16_t>(table.featureListAt + featureList.size());
    u16(table.bytes, 1); u16(table.bytes, 0);
    u16(table.bytes, table.scriptListAt); u16(table.bytes, table.featureListAt); u16(table.bytes, lookupListAt);
    table.bytes += scriptList + featureList;
    u16(table.bytes, 0); // LookupList: no lookups
    return table;
}

} // namespace quillmere::test

namespace quillmere::test {

namespace {

// Two's complement: -50 is written as 0xFFCE.
void i16(std::string &s, int v)
{
    u16(s, static_cast<uint16_t>(static_cast<int16_t>(v)));
}

// Coverage format 1 over sorted glyphs.
std::string coverage(const std::vector<uint16_t> &glyphs)
{
    std::string s;
    u16(s, 1); u16(s, glyphs.size());
    for (const uint16_t g : glyphs)
        u16(s, g);
    return s;
}

// A subtable: its header (whose offset fields are relative to its start),
// then the parts it points at, in order; each part's offset is written at
// the given places of the header.
struct Subtable
{
    std::string header;
    std::vector<std::pair<std::size_t, std::string>> parts; // where its offset goes, the part
    // A part's offset is the length reached just before it is appended: an 8-byte header with
    // parts of 6 and 10 bytes gets the offsets 8 and 14. The places must already exist in the
    // header. As offsets are relative to the table's own start, the result can itself be a part of
    // a larger table.
    std::string bytes() const
    {
        std::string out = header;
        for (const auto &[at, part] : parts) {
            putU16(out, at, uint16_t(out.size()));
            out += part;
        }
        return out;
    }
};

std::string substSubtable(const SubstLookup &lookup)
{
    Subtable t;
    switch (lookup.kind) {
    case SubstLookup::Kind::Single: {
        auto pairs = lookup.single;
        // Coverage needs ascending glyphs, and the substitutes must follow the same order, as the
        // two are matched by index: 5 to 9 and 3 to 7 give coverage 3, 5 and substitutes 7, 9.
        std::sort(pairs.begin(), pairs.end());
        std::vector<uint16_t> from;
        u16(t.header, 2); u16(t.header, 0); u16(t.header, pairs.size());
        for (const auto &[a, b] : pairs) {
            from.push_back(a);
            u16(t.header, b);
        }
        t.parts.push_back({2, coverage(from)});
        break;
    }
    case SubstLookup::Kind::Alternate: {
        auto sets = lookup.alternates;
        std::sort(sets.begin(), sets.end());
        std::vector<uint16_t> from;
        u16(t.header, 1); u16(t.header, 0); u16(t.header, sets.size());
        t.header.append(2 * sets.size(), '\0');
        // Holds the place of the coverage, so that it comes first after the header; its bytes are
        // filled in once the loop has collected the glyphs.
        t.parts.push_back({2, {}});
        for (std::size_t i = 0; i < sets.size(); ++i) {
            from.push_back(sets[i].first);
            std::string set;
            u16(set, sets[i].second.size());
            for (const uint16_t g : sets[i].second)
                u16(set, g);
            t.parts.push_back({6 + 2 * i, set});
        }
        t.parts[0].second = coverage(from);
        break;
    }
    case SubstLookup::Kind::Ligature: {
        std::map<uint16_t, std::vector<std::pair<std::vector<uint16_t>, uint16_t>>> byFirst;
        // One set per first glyph, with the map putting those glyphs in coverage order. A ligature
        // needs at least one component, since front() is taken from it.
        for (const auto &[components, ligature] : lookup.ligatures)
            byFirst[components.front()].push_back({components, ligature});
        std::vector<uint16_t> from;
        u16(t.header, 1); u16(t.header, 0); u16(t.header, byFirst.size());
        t.header.append(2 * byFirst.size(), '\0');
        t.parts.push_back({2, {}});
        std::size_t i = 0;
        for (const auto &[first, ligatures] : byFirst) {
            from.push_back(first);
            Subtable set;
            u16(set.header, ligatures.size());
            set.header.append(2 * ligatures.size(), '\0');
            // The ligatures of a set keep the caller's order, which is their order of preference:
            // a longer one must be given before a shorter one that begins it.
            for (std::size_t k = 0; k < ligatures.size(); ++k) {
                std::string ligature;
                // The component count includes the first glyph, but the list leaves it out because
                // the coverage already names it; three components give a count of 3 and two
                // glyphs.
                u16(ligature, ligatures[k].second); u16(ligature, ligatures[k].first.size());
                for (std::size_t c = 1; c < ligatures[k].first.size(); ++c)
                    u16(ligature, ligatures[k].first[c]);
                set.parts.push_back({2 + 2 * k, ligature});
            }
            t.parts.push_back({6 + 2 * i++, set.bytes()});
        }
        t.parts[0].second = coverage(from);
        break;
    }
    }
    return t.bytes();
}

std::string pairSubtable(std::vector<PairAdjust> pairs)
{
    std::map<uint16_t, std::vector<PairAdjust>> byFirst;
    for (const PairAdjust &pair : pairs)
        byFirst[pair.first].push_back(pair);
    Subtable t;
    // Value format 0x0004 gives the first glyph a horizontal advance adjustment and nothing else;
    // the 0 after it gives the second glyph no value. A pair record is therefore 4 bytes. The
    // header's fixed part is 10 bytes, where the set offsets begin.
    u16(t.header, 1); u16(t.header, 0); u16(t.header, 0x0004); u16(t.header, 0); u16(t.header, byFirst.size());
    t.header.append(2 * byFirst.size(), '\0');
    std::vector<uint16_t> from;
    t.parts.push_back({2, {}});
    std::size_t i = 0;
    for (auto &[first, seconds] : byFirst) {
        from.push_back(first);
        // Records are looked up by their second glyph, so they must ascend within a set.
        std::sort(seconds.begin(), seconds.end(), [](const PairAdjust &a, const PairAdjust &b) { return a.second < b.second; });
        std::string set;
        u16(set, seconds.size());
        for (const PairAdjust &p : seconds) {
            u16(set, p.second); i16(set, p.xAdvance);
        }
        t.parts.push_back({10 + 2 * i++, set});
    }
    t.parts[0].second = coverage(from);
    return t.bytes();
}

std::string layoutWith(const std::vector<LanguageSystemSpec> &systems, const std::vector<FeatureLookups> &features,
                       uint16_t lookupType, const std::vector<std::string> &subtables)
{
    // ScriptList, scripts and their language systems sorted by tag.
    std::map<std::string, std::map<std::string, std::vector<uint16_t>>> scripts;
    for (const LanguageSystemSpec &system : systems) {
        std::string script = system.script, language = system.language;
        script.resize(4, ' ');
        // An empty language stands for the script's default system and must stay empty, since
        // padding would turn it into a tag of four spaces. If a script and language pair occurs
        // twice, the later entry replaces the earlier.
        if (!language.empty())
            language.resize(4, ' ');
        scripts[script][language] = system.features;
    }
    auto langSys = [](const std::vector<uint16_t> &indices) {
        std::string s;
        // 0xFFFF says that no feature is required; the indices that follow are positions in the
        // features argument.
        u16(s, 0); u16(s, 0xFFFF); u16(s, indices.size());
        for (const uint16_t i : indices)
            u16(s, i);
        return s;
    };
    Subtable scriptList;
    u16(scriptList.header, scripts.size());
    std::size_t r = 0;
    for (const auto &[script, languages] : scripts) {
        tag(scriptList.header, script);
        u16(scriptList.header, 0);
        Subtable table;
        const bool hasDefault = languages.contains("");
        u16(table.header, 0);
        // The default system has its own offset field at the start of the table and is not counted
        // among the records. Without one, that field stays 0.
        u16(table.header, languages.size() - (hasDefault ? 1 : 0));
        std::size_t k = 0;
        for (const auto &[language, indices] : languages) {
            if (language.empty()) {
                table.parts.push_back({0, langSys(indices)});
                continue;
            }
            tag(table.header, language);
            u16(table.header, 0);
            // Records start at 4 and take 6 bytes, the offset following the 4-byte tag: the second
            // named language has its offset at 14. The counter k skips the default system, which
            // has no record.
            table.parts.push_back({4 + 6 * k++ + 4, langSys(indices)});
        }
        scriptList.parts.push_back({2 + 6 * r++ + 4, table.bytes()});
    }
    Subtable featureList;
    u16(featureList.header, features.size());
    // Features stay in the caller's order; sorting them here would break the indices held by the
    // language systems.
    for (std::size_t i = 0; i < features.size(); ++i) {
        tag(featureList.header, features[i].tag);
        u16(featureList.header, 0);
        std::string body;
        const std::size_t count = features[i].lookups.size();
        u16(body, features[i].uiNameId ? 4 + 2 * count : 0); u16(body, count);
        for (const uint16_t l : features[i].lookups)
            u16(body, l);
        if (features[i].uiNameId) {
            u16(body, 0); u16(body, features[i].uiNameId);
        }
        featureList.parts.push_back({2 + 6 * i + 4, body});
    }
    Subtable lookupList;
    u16(lookupList.header, subtables.size());
    lookupList.header.append(2 * subtables.size(), '\0');
    for (std::size_t i = 0; i < subtables.size(); ++i) {
        std::string lookup;
        // The lookup's own header is 8 bytes (type, flags, subtable count and one offset), so its
        // single subtable starts at 8.
        u16(lookup, lookupType); u16(lookup, 0); u16(lookup, 1); u16(lookup, 8);
        lookup += subtables[i];
        lookupList.parts.push_back({2 + 2 * i, lookup});
    }
    Subtable header;
    u16(header.header, 1); u16(header.header, 0);
    u16(header.header, 0); u16(header.header, 0); u16(header.header, 0);
    // The ScriptList, FeatureList and LookupList offsets sit at 4, 6 and 8; gsubTable reads the
    // last of them back.
    header.parts = {{4, scriptList.bytes()}, {6, featureList.bytes()}, {8, lookupList.bytes()}};
    return header.bytes();
}

} // namespace

std::string gsubTable(const std::vector<LanguageSystemSpec> &systems, const std::vector<FeatureLookups> &features,
                      const std::vector<SubstLookup> &lookups)
{
    // Each lookup keeps its own type: written one by one, then the types
    // patched in (a lookup list may mix them).
    std::vector<std::string> subtables;
    for (const SubstLookup &lookup : lookups)
        subtables.push_back(substSubtable(lookup));
    // The type 1 passed here is provisional and is overwritten for each lookup below.
    std::string table = layoutWith(systems, features, 1, subtables);
    // Without the casts, a byte of 0x80 or more could be sign-extended where char is signed and
    // spoil the offset.
    const std::size_t lookupListAt = (uint8_t(table[8]) << 8) | uint8_t(table[9]);
    for (std::size_t i = 0; i < lookups.size(); ++i) {
        // Lookup offsets count from the start of the LookupList, and a lookup begins with its
        // type. With the list at 60 and two lookups, the first offset is 6, so its type is at 66.
        const std::size_t at = lookupListAt + ((uint8_t(table[lookupListAt + 2 + 2 * i]) << 8)
                                               | uint8_t(table[lookupListAt + 3 + 2 * i]));
        const uint16_t type = lookups[i].kind == SubstLookup::Kind::Single      ? 1
                              : lookups[i].kind == SubstLookup::Kind::Alternate ? 3 : 4;
        putU16(table, at, type);
    }
    return table;
}

std::string gposTable(const std::vector<LanguageSystemSpec> &systems, const std::vector<FeatureLookups> &features,
                      const std::vector<std::vector<PairAdjust>> &lookups)
{
    std::vector<std::string> subtables;
    for (const auto &pairs : lookups)
        subtables.push_back(pairSubtable(pairs));
    // Every lookup here is a pair adjustment, type 2, so no types need patching afterwards.
    return layoutWith(systems, features, 2, subtables);
}

std::string gvarTable(uint16_t axisCount, const std::vector<std::vector<GlyphDeltas>> &glyphs)
{
    std::vector<std::string> data;
    for (const std::vector<GlyphDeltas> &tuples : glyphs) {
        std::string d;
        // A glyph without tuples gets no bytes at all, which leaves its two offsets equal and
        // marks it as not varying.
        if (!tuples.empty()) {
            std::string headers, serialized;
            serialized.push_back('\0'); // shared point numbers: all points
            for (const GlyphDeltas &tuple : tuples) {
                std::string deltas;
                // The x deltas come first, then the y deltas. As the shared point list means all
                // points, both lists need a value for each point of the glyph, the four phantom
                // points included.
                for (const auto *list : {&tuple.x, &tuple.y}) {
                    for (std::size_t at = 0; at < list->size(); at += 64) {
                        const std::size_t run = std::min<std::size_t>(64, list->size() - at);
                        // A run holds at most 64 deltas; the control byte has 0x40 for 16-bit
                        // values and the run length less one. Seventy deltas become a run of 64
                        // under 0x7F and one of 6 under 0x45.
                        deltas.push_back(static_cast<char>(0x40 | (run - 1)));
                        for (std::size_t k = 0; k < run; ++k)
                            i16(deltas, (*list)[at + k]);
                    }
                }
                // The size covers this tuple's deltas but not the shared point byte. 0x8000 says
                // that the peak follows in the header, as 2.14 numbers: 1.0 is 16384 and -0.5 is
                // -8192. Axes without a given peak get 0.
                u16(headers, deltas.size()); u16(headers, 0x8000);
                for (uint16_t a = 0; a < axisCount; ++a)
                    i16(headers, int(std::lround((a < tuple.peak.size() ? tuple.peak[a] : 0.0) * 16384)));
                serialized += deltas;
            }
            // 0x8000 announces the shared point numbers, and the low bits hold the tuple count.
            // The offset after it leads past the headers: 12 for one tuple on two axes.
            u16(d, 0x8000 | tuples.size());
            u16(d, 4 + headers.size());
            d += headers + serialized;
            if (d.size() % 2)
                d.push_back('\0');
        }
        data.push_back(std::move(d));
    }
    std::string s;
    const std::size_t count = glyphs.size();
    // The header is 20 bytes, followed by one 32-bit offset per glyph and a closing one: three
    // glyphs put the data at 36. There are no shared tuples, so their offset points there too.
    const std::size_t arrayAt = 20 + 4 * (count + 1);
    u16(s, 1); u16(s, 0); u16(s, axisCount); u16(s, 0); u32(s, arrayAt);
    u16(s, count); u16(s, 1); u32(s, arrayAt);
    uint32_t offset = 0;
    for (const std::string &d : data) {
        u32(s, offset);
        offset += d.size();
    }
    // The closing offset gives the last glyph its length, as a length is the difference of two
    // neighbours: glyphs of 0 and 10 bytes give 0, 0, 10.
    u32(s, offset);
    for (const std::string &d : data)
        s += d;
    return s;
}

} // namespace quillmere::test
