#pragma once

// One face of a font file as HarfBuzz reads it: its variable axes, named
// instances, script and language systems and layout features, and text
// shaped with chosen settings into glyphs, positions (font units, no
// hinting) and outlines. HarfBuzz's own OpenType functions draw glyf, CFF
// and CFF2 outlines at any axis values, so no rasteriser library is
// involved; colour and bitmap glyphs are not drawn (see canPreview).
//
// Everything a file's tables claim is bounded: HarfBuzz checks each table
// before use, and the lists read here stop at fixed counts.

#include "shaping/FaceSettings.h"
#include "shaping/FeatureNames.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

struct FaceAxis
{
    std::string tag;
    std::string name; // from the naming table; the tag when it has none
    double minimum = 0, defaultValue = 0, maximum = 0;
    bool hidden = false;
};

struct FaceInstance
{
    std::string name;
    std::vector<double> coordinates; // one per axis, in axis order
};

// A script the face's GSUB or GPOS lists, with its language systems.
struct ScriptSystems
{
    std::string script;                 // OpenType tag: "latn", "arab", "DFLT"
    std::vector<std::string> languages; // OpenType tags besides the default: "TRK ", "URD "
};

struct FaceFeature
{
    std::string tag;
    std::string name;  // readable: the font's own name for ssXX/cvXX, else the registered one
    bool inGsub = false, inGpos = false;
    bool onByDefault = false;
    FeatureGroup group = FeatureGroup::Other;

    // "Small capitals (smcp)"; an unknown tag alone.
    [[nodiscard]] std::string label() const { return name.empty() ? tag : name + " (" + tag + ")"; }
};

struct ShapedGlyph
{
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0; // the code unit of the text where its cluster starts
    std::int32_t xAdvance = 0, yAdvance = 0, xOffset = 0, yOffset = 0;
};

// A glyph's outline in font units, y upwards.
struct Outline
{
    enum class Op : std::uint8_t { Move, Line, Quad, Cubic, Close };
    struct Segment
    {
        Op op;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // control points (Quad: the first only)
        float x = 0, y = 0;                   // end point
        bool operator==(const Segment &) const = default;
    };
    std::vector<Segment> segments;
    bool operator==(const Outline &) const = default;
};

// A glyph a feature of GSUB can put in place of another (single and
// alternate substitutions).
struct GlyphAlternate
{
    std::uint32_t glyph = 0;
    std::string feature;
    bool operator==(const GlyphAlternate &) const = default;
};

// The face's vertical metrics in font units at some axis values (y up:
// the descender is negative).
struct FaceMetrics
{
    int ascender = 800, descender = -200, lineGap = 0;
    int underlinePosition = -100, underlineThickness = 50;
    int strikeoutPosition = 250, strikeoutThickness = 50;
};

class ShapingFace
{
public:
    // The face at index of a font file's bytes (copied); null when HarfBuzz
    // finds no such face or it has no glyphs.
    [[nodiscard]] static std::unique_ptr<ShapingFace> open(std::span<const std::byte> bytes, unsigned index);
    // The same without a copy: owner keeps the bytes alive for as long as
    // the face needs them (a large collection is read once, not twice).
    [[nodiscard]] static std::unique_ptr<ShapingFace> open(std::shared_ptr<const void> owner,
                                                           std::span<const std::byte> bytes, unsigned index);
    ~ShapingFace();
    ShapingFace(const ShapingFace &) = delete;
    ShapingFace &operator=(const ShapingFace &) = delete;

    [[nodiscard]] unsigned unitsPerEm() const { return m_upem; }
    [[nodiscard]] unsigned glyphCount() const { return m_glyphs; }
    // Whether its glyphs are outlines this unit draws: glyf, CFF or CFF2,
    // and no colour layers or bitmaps (COLR, CBDT, sbix) that a renderer
    // would draw instead.
    [[nodiscard]] bool canPreview() const { return m_outlines && !m_colour; }
    [[nodiscard]] bool hasColourGlyphs() const { return m_colour; }

    [[nodiscard]] const std::vector<FaceAxis> &axes() const { return m_axes; }
    [[nodiscard]] const std::vector<FaceInstance> &instances() const { return m_instances; }
    [[nodiscard]] const std::vector<ScriptSystems> &scripts() const { return m_scripts; }
    // The features of a script's language system (language empty: its
    // default one) in both tables, or with script empty every feature of
    // both; in tag order, each once.
    [[nodiscard]] std::vector<FaceFeature> features(const std::string &script = {},
                                                      const std::string &language = {}) const;

    // The glyphs of a text (UTF-8 or UTF-16) with the settings; clusters
    // count the text's code units.
    [[nodiscard]] std::vector<ShapedGlyph> shape(std::string_view utf8, const FaceSettings &settings) const;
    [[nodiscard]] std::vector<ShapedGlyph> shape(std::u16string_view utf16, const FaceSettings &settings) const;
    // One run of a longer text in a given direction (the rest of the text
    // is context, as Arabic joining needs), its glyphs in visual order;
    // clusters count the whole text's code units.
    [[nodiscard]] std::vector<ShapedGlyph> shapeRun(std::u16string_view utf16, std::size_t start, std::size_t length,
                                                    bool rightToLeft, const FaceSettings &settings) const;
    // A glyph's outline at the settings' axis values.
    [[nodiscard]] Outline outline(std::uint32_t glyph, const FaceSettings &settings) const;

    [[nodiscard]] FaceMetrics metrics(const FaceSettings &settings) const;
    // The OpenType script tag of the text's first character of a script,
    // as this face lists it ("dev2" before "deva" where it has both); empty
    // when the text has none or the face lists none of its tags.
    [[nodiscard]] std::string scriptOf(std::u16string_view text) const;

    [[nodiscard]] std::uint32_t glyphOf(char32_t character) const;
    // The glyphs GSUB's single and alternate substitutions offer for a
    // glyph, each with the first feature (in tag order) that reaches it.
    [[nodiscard]] std::vector<GlyphAlternate> alternates(std::uint32_t glyph) const;

    // Fixed bounds on what a file can make this unit do.
    static constexpr unsigned MostAxes = 64;
    static constexpr unsigned MostInstances = 256;
    static constexpr unsigned MostScripts = 256;
    static constexpr unsigned MostLanguages = 256;  // per script
    static constexpr unsigned MostFeatures = 1024;  // per table and language system
    static constexpr unsigned MostLookups = 256;    // per feature
    static constexpr std::size_t MostTextUnits = 4096;
    static constexpr std::size_t MostSegments = 65536; // per outline

private:
    struct Handles;
    explicit ShapingFace(std::unique_ptr<Handles> handles);
    void readAxes();
    void readScripts();
    // Makes the font's variations the settings' ones (kept until they change).
    void applyVariations(const FaceSettings &settings) const;
    template<typename Add>
    std::vector<ShapedGlyph> shapeWith(Add add, const FaceSettings &settings) const;

    std::unique_ptr<Handles> m_hb;
    unsigned m_upem = 1000;
    unsigned m_glyphs = 0;
    bool m_outlines = false;
    bool m_colour = false;
    std::vector<FaceAxis> m_axes;
    std::vector<FaceInstance> m_instances;
    std::vector<ScriptSystems> m_scripts;
};

// "wght" from a tag's four bytes, as HarfBuzz keeps them.
[[nodiscard]] std::string tagText(std::uint32_t tag);

} // namespace quillmere
