#include "OpenTypeTables.h"

#include <cmath>

namespace quillmere::test {

namespace {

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

void fixed(std::string &s, double v)
{
    u32(s, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536.0))));
}

void tag(std::string &s, const std::string &t)
{
    std::string four = t.substr(0, 4);
    four.resize(4, ' ');
    s += four;
}

} // namespace

void putU16(std::string &bytes, std::size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<char>(value >> 8);
    bytes[offset + 1] = static_cast<char>(value & 0xFF);
}

std::string fvarTable(const std::vector<FvarAxis> &axes, const std::vector<FvarInstance> &instances)
{
    std::string s;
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
        const std::size_t params = feature.uiNameId != 0 ? 4 + 2 * feature.lookups : 0;
        u16(body, params); u16(body, feature.lookups);
        for (uint16_t k = 0; k < feature.lookups; ++k)
            u16(body, 0);
        if (feature.uiNameId != 0) {
            u16(body, 0); u16(body, feature.uiNameId);
        }
        tag(featureList, feature.tag);
        u16(featureList, at);
        at += body.size();
        bodies.push_back(std::move(body));
    }
    for (const std::string &body : bodies)
        featureList += body;

    table.scriptListAt = 10;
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
