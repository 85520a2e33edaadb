/*
 * Answers three questions about a four-letter feature tag from fixed data: its readable name, the
 * group it is listed under and whether shaping applies it unasked. Nothing is stored between
 * calls. Names come from the numbered ssXX and cvXX patterns first and then from the sorted table,
 * while groups and default states come from short tag lists searched by oneOf. An unknown tag is
 * no error: it gets an empty name, the group Other and a default state of off.
 */
#include "shaping/FeatureNames.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillmere {

namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// The OpenType feature registry's tags, sorted for a binary search; ssXX
// and cvXX are numbered below.
constexpr std::array Registered = std::to_array<Entry>({
    {"aalt", "Access all alternates"}, {"abvf", "Above-base forms"}, {"abvm", "Above-base mark positioning"},
    {"abvs", "Above-base substitutions"}, {"afrc", "Alternative fractions"}, {"akhn", "Akhand"},
    {"blwf", "Below-base forms"}, {"blwm", "Below-base mark positioning"}, {"blws", "Below-base substitutions"},
    {"c2pc", "Petite capitals from capitals"}, {"c2sc", "Small capitals from capitals"},
    {"calt", "Contextual alternates"}, {"case", "Case-sensitive forms"}, {"ccmp", "Glyph composition / decomposition"},
    {"cfar", "Conjunct form after ro"}, {"chws", "Contextual half-width spacing"}, {"cjct", "Conjunct forms"},
    {"clig", "Contextual ligatures"}, {"cpct", "Centered CJK punctuation"}, {"cpsp", "Capital spacing"},
    {"cswh", "Contextual swash"}, {"curs", "Cursive positioning"}, {"dist", "Distances"},
    {"dlig", "Discretionary ligatures"}, {"dnom", "Denominators"}, {"dtls", "Dotless forms"},
    {"expt", "Expert forms"}, {"falt", "Final glyph on line alternates"}, {"fin2", "Terminal forms #2"},
    {"fin3", "Terminal forms #3"}, {"fina", "Terminal forms"}, {"flac", "Flattened accent forms"},
    {"frac", "Fractions"}, {"fwid", "Full widths"}, {"half", "Half forms"}, {"haln", "Halant forms"},
    {"halt", "Alternate half widths"}, {"hist", "Historical forms"}, {"hkna", "Horizontal kana alternates"},
    {"hlig", "Historical ligatures"}, {"hngl", "Hangul"}, {"hojo", "Hojo kanji forms"},
    {"hwid", "Half widths"}, {"init", "Initial forms"}, {"isol", "Isolated forms"}, {"ital", "Italics"},
    {"jalt", "Justification alternates"}, {"jp04", "JIS2004 forms"}, {"jp78", "JIS78 forms"},
    {"jp83", "JIS83 forms"}, {"jp90", "JIS90 forms"}, {"kern", "Kerning"}, {"lfbd", "Left bounds"},
    {"liga", "Standard ligatures"}, {"ljmo", "Leading jamo forms"}, {"lnum", "Lining figures"},
    {"locl", "Localized forms"}, {"ltra", "Left-to-right alternates"}, {"ltrm", "Left-to-right mirrored forms"},
    {"mark", "Mark positioning"}, {"med2", "Medial forms #2"}, {"medi", "Medial forms"},
    {"mgrk", "Mathematical Greek"}, {"mkmk", "Mark to mark positioning"}, {"mset", "Mark positioning via substitution"},
    {"nalt", "Alternate annotation forms"}, {"nlck", "NLC kanji forms"}, {"nukt", "Nukta forms"},
    {"numr", "Numerators"}, {"onum", "Oldstyle figures"}, {"opbd", "Optical bounds"}, {"ordn", "Ordinals"},
    {"ornm", "Ornaments"}, {"palt", "Proportional alternate widths"}, {"pcap", "Petite capitals"},
    {"pkna", "Proportional kana"}, {"pnum", "Proportional figures"}, {"pref", "Pre-base forms"},
    {"pres", "Pre-base substitutions"}, {"pstf", "Post-base forms"}, {"psts", "Post-base substitutions"},
    {"pwid", "Proportional widths"}, {"qwid", "Quarter widths"}, {"rand", "Randomize"}, {"rclt", "Required contextual alternates"},
    {"rkrf", "Rakar forms"}, {"rlig", "Required ligatures"}, {"rphf", "Reph form"}, {"rtbd", "Right bounds"},
    {"rtla", "Right-to-left alternates"}, {"rtlm", "Right-to-left mirrored forms"}, {"ruby", "Ruby notation forms"},
    {"rvrn", "Required variation alternates"}, {"salt", "Stylistic alternates"}, {"sinf", "Scientific inferiors"},
    {"size", "Optical size"}, {"smcp", "Small capitals"}, {"smpl", "Simplified forms"}, {"ssty", "Math script style alternates"},
    {"stch", "Stretching glyph decomposition"}, {"subs", "Subscript"}, {"sups", "Superscript"}, {"swsh", "Swash"},
    {"titl", "Titling"}, {"tjmo", "Trailing jamo forms"}, {"tnam", "Traditional name forms"},
    {"tnum", "Tabular figures"}, {"trad", "Traditional forms"}, {"twid", "Third widths"}, {"unic", "Unicase"},
    {"valt", "Alternate vertical metrics"}, {"vatu", "Vattu variants"}, {"vchw", "Vertical contextual half-width spacing"},
    {"vert", "Vertical writing"}, {"vhal", "Alternate vertical half metrics"}, {"vjmo", "Vowel jamo forms"},
    {"vkna", "Vertical kana alternates"}, {"vkrn", "Vertical kerning"}, {"vpal", "Proportional alternate vertical metrics"},
    {"vrt2", "Vertical alternates and rotation"}, {"vrtr", "Vertical alternates for rotation"}, {"zero", "Slashed zero"},
});

// Two decimal digits after a two-letter prefix: the number, else -1.
int numbered(std::string_view tag, std::string_view prefix)
{
    // The length test comes first because tag[2] and tag[3] are read below. With the prefix ss,
    // ss03 gives 3, while ss3 and ss0a give -1. ss00 gives 0, so callers test for at least 1 to
    // turn away both that and a mismatch.
    if (tag.size() != 4 || tag.substr(0, 2) != prefix)
        return -1;
    const char a = tag[2], b = tag[3];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    return (a - '0') * 10 + (b - '0');
}

// Compares whole tags, length included, one after another; the lists are short enough to need no
// sorting, so their order is free.
bool oneOf(std::string_view tag, std::initializer_list<std::string_view> tags)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

} // namespace

std::string registeredFeatureName(std::string_view tag)
{
    // Only ss01 to ss20 are named here. A higher number such as ss21 falls through to the table,
    // which has no ssXX entries, and ends with an empty name.
    if (const int set = numbered(tag, "ss"); set >= 1 && set <= 20)
        return "Stylistic set " + std::to_string(set);
    // Two digits bound the number, so this covers cv01 to cv99.
    if (const int variant = numbered(tag, "cv"); variant >= 1)
        return "Character variant " + std::to_string(variant);
    // The search relies on the table being in ascending byte order, where digits come before
    // letters: fin2 and fin3 stand ahead of fina. An entry added out of order could make itself or
    // others impossible to find.
    const auto it = std::lower_bound(Registered.begin(), Registered.end(), tag,
                                     [](const Entry &e, std::string_view t) { return e.first < t; });
    // lower_bound stops at the first entry not below the tag, which need not be the tag itself:
    // abcd lands on abvf, and zzzz runs to the end. Both must give an empty name.
    if (it != Registered.end() && it->first == tag)
        return std::string(it->second);
    return {};
}

// The lists share no tag, so the order of the tests does not affect the result. Registered tags
// outside them, such as kern, go to Other just as unknown ones do.
FeatureGroup featureGroup(std::string_view tag)
{
    if (oneOf(tag, {"liga", "dlig", "clig", "hlig", "rlig"}))
        return FeatureGroup::Ligatures;
    if (oneOf(tag, {"lnum", "onum", "pnum", "tnum", "frac", "afrc", "zero", "numr", "dnom", "sinf", "subs", "sups", "ordn"}))
        return FeatureGroup::Figures;
    if (oneOf(tag, {"smcp", "c2sc", "pcap", "c2pc", "case", "cpsp", "unic", "titl"}))
        return FeatureGroup::Case;
    // The numbered sets and variants are recognised by pattern, with no upper limit on the set
    // number as there is for names.
    if (numbered(tag, "ss") >= 1 || numbered(tag, "cv") >= 1 || oneOf(tag, {"salt", "swsh", "cswh", "aalt", "hist"}))
        return FeatureGroup::StylisticSets;
    return FeatureGroup::Other;
}

// The views point at string literals, so they stay valid for the whole run and callers need not
// copy them.
std::string_view featureGroupName(FeatureGroup group)
{
    // There is no default label, so a compiler can warn when a new group lacks a case. Other
    // leaves the switch and shares the final return with any value outside the enumeration.
    switch (group) {
    case FeatureGroup::Ligatures: return "Ligatures";
    case FeatureGroup::Figures: return "Figures";
    case FeatureGroup::Case: return "Case";
    case FeatureGroup::StylisticSets: return "Stylistic sets and alternates";
    case FeatureGroup::Other: break;
    }
    return "Other";
}

// The answer suits the onByDefault argument of FaceSettings::setFeature. If a tag the shaper
// applies were absent from this list, turning it off would look like its default there, the entry
// would be erased and the shaper would go on applying it.
bool featureOnByDefault(std::string_view tag)
{
    // What HarfBuzz's shapers apply to horizontal text without being asked:
    // the common features and each complex shaper's forms.
    return oneOf(tag, {"abvf", "abvm", "abvs", "akhn", "blwf", "blwm", "blws", "calt", "ccmp", "cfar", "cjct",
                       "clig", "curs", "dist", "fin2", "fin3", "fina", "half", "haln", "init", "isol", "kern",
                       "liga", "ljmo", "locl", "ltra", "ltrm", "mark", "med2", "medi", "mkmk", "mset", "nukt",
                       "pref", "pres", "pstf", "psts", "rclt", "rkrf", "rlig", "rphf", "rtla", "rtlm", "rvrn",
                       "stch", "tjmo", "vatu", "vjmo"});
}

} // namespace quillmere
