/*
 * Edits a face's chosen axis values and feature states and writes them out as CSS text. The
 * setters keep defaults out of both maps, so cssFor can print each entry it finds without
 * comparing it to anything. Tags go through cssString and axis values through plainNumber; script
 * and language take no part in the CSS.
 */
#include "shaping/FaceSettings.h"

#include <cmath>
#include <cstdio>

namespace quillmere {

namespace {

// A tag as a CSS string: quotes and backslashes escaped (a damaged font's
// tag may hold any byte), controls and bytes past ASCII as escapes.
std::string cssString(const std::string &tag)
{
    std::string out = "\"";
    for (const char c : tag) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // The space after the hex digits ends the CSS escape; without it byte 0x01 before the
            // letter a would read as \1a, one different character.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%x ", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

void FaceSettings::setAxis(const std::string &tag, double value, double defaultValue)
{
    // A value a hair off its default, such as 400.0000001 for 400, counts as the default and
    // leaves no entry.
    if (std::abs(value - defaultValue) < 1e-6)
        variations.erase(tag);
    else
        variations[tag] = value;
}

void FaceSettings::setFeature(const std::string &tag, bool on, bool onByDefault)
{
    if (on == onByDefault)
        features.erase(tag);
    else
        features[tag] = on;
}

std::string plainNumber(double value)
{
    if (!std::isfinite(value))
        return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string out(text);
    // 650 prints as 650.000 and 87.5 as 87.500; the point stops the stripping, so 650 loses its
    // decimals but keeps its own zero.
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    // A tiny negative such as -0.0001 prints as -0.000 and arrives here as -0.
    return out == "-0" ? "0" : out;
}

std::string cssFor(const FaceSettings &settings)
{
    std::string css;
    if (!settings.features.empty()) {
        css += "font-feature-settings: ";
        bool first = true;
        for (const auto &[tag, on] : settings.features) {
            css += (first ? "" : ", ") + cssString(tag) + (on ? " 1" : " 0");
            first = false;
        }
        css += ";\n";
    }
    if (!settings.variations.empty()) {
        css += "font-variation-settings: ";
        bool first = true;
        for (const auto &[tag, value] : settings.variations) {
            css += (first ? "" : ", ") + cssString(tag) + " " + plainNumber(value);
            first = false;
        }
        css += ";\n";
    }
    return css;
}

} // namespace quillmere
