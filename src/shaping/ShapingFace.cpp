/*
 * Opens one face of a font file with HarfBuzz and reports the glyphs a text turns into, their
 * outlines, the line metrics and which of the face's scripts a text belongs to. open checks the
 * bytes and builds blob, face and font in that order; the constructor then sets the scale and
 * gathers the face's fixed facts. Shaping, outlines and metrics share that one font, so each first
 * calls applyVariations to bring it to the axis values asked for. The public shaping methods
 * differ in how they fill the buffer, and shapeWith does the rest.
 */
#include "shaping/ShapingHandles.h"

namespace quillmere {

using namespace shaping_detail;

namespace {

bool hasTable(hb_face_t *face, const char *tag)
{
    // HarfBuzz hands back an empty blob for a missing table, so a table of length zero counts as
    // absent too. The reference is ours and has to be given back.
    hb_blob_t *blob = hb_face_reference_table(face, hb_tag_from_string(tag, 4));
    const bool present = hb_blob_get_length(blob) > 0;
    hb_blob_destroy(blob);
    return present;
}

// The outline collector behind hb_font_get_glyph_shape.
void addSegment(void *data, Outline::Segment segment)
{
    auto *outline = static_cast<Outline *>(data);
    // Segments past the limit are dropped, which bounds the memory a glyph can take; the outline
    // then simply ends early.
    if (outline->segments.size() < ShapingFace::MostSegments)
        outline->segments.push_back(segment);
}

hb_draw_funcs_t *outlineFuncs()
{
    // Built once, on first use, and shared by all faces. The callbacks keep no state of their own:
    // the Outline to fill arrives as the draw data that outline() passes.
    static hb_draw_funcs_t *const funcs = [] {
        hb_draw_funcs_t *f = hb_draw_funcs_create();
        using Op = Outline::Op;
        hb_draw_funcs_set_move_to_func(
            f, [](hb_draw_funcs_t *, void *d, hb_draw_state_t *, float x, float y, void *) {
                addSegment(d, {Op::Move, 0, 0, 0, 0, x, y});
            }, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(
            f, [](hb_draw_funcs_t *, void *d, hb_draw_state_t *, float x, float y, void *) {
                addSegment(d, {Op::Line, 0, 0, 0, 0, x, y});
            }, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(
            f, [](hb_draw_funcs_t *, void *d, hb_draw_state_t *, float cx, float cy, float x, float y, void *) {
                addSegment(d, {Op::Quad, cx, cy, 0, 0, x, y});
            }, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(
            f, [](hb_draw_funcs_t *, void *d, hb_draw_state_t *, float c1x, float c1y, float c2x, float c2y, float x,
                  float y, void *) { addSegment(d, {Op::Cubic, c1x, c1y, c2x, c2y, x, y}); },
            nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(
            f, [](hb_draw_funcs_t *, void *d, hb_draw_state_t *, void *) { addSegment(d, {Op::Close}); }, nullptr,
            nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

} // namespace

std::string tagText(std::uint32_t tag)
{
    char text[4];
    hb_tag_to_string(tag, text);
    // hb_tag_to_string writes four characters and no terminating zero, so the length must be
    // given.
    return std::string(text, 4);
}

std::unique_ptr<ShapingFace> ShapingFace::open(std::span<const std::byte> bytes, unsigned index)
{
    auto copy = std::make_shared<std::vector<std::byte>>(bytes.begin(), bytes.end());
    // The span is taken before the pointer is moved away. Moving a shared_ptr leaves the vector
    // where it is, so the span stays valid.
    const std::span<const std::byte> held(copy->data(), copy->size());
    return open(std::move(copy), held, index);
}

std::unique_ptr<ShapingFace> ShapingFace::open(std::shared_ptr<const void> owner, std::span<const std::byte> bytes,
                                               unsigned index)
{
    // The upper limit is the largest signed 32-bit value; HarfBuzz takes the length as an unsigned
    // 32-bit number, so a larger size could be cut short in the conversion below.
    if (bytes.empty() || bytes.size() > 0x7FFFFFFFu)
        return nullptr;
    auto hb = std::make_unique<Handles>();
    // The blob holds a reference to the owner and lets it go when HarfBuzz
    // is done with the bytes.
    auto *keep = new std::shared_ptr<const void>(std::move(owner));
    // The callback gets a single raw pointer, hence the shared_ptr on the heap. HarfBuzz also
    // calls it when it cannot create the blob, so keep must not be deleted here.
    hb->blob = hb_blob_create(reinterpret_cast<const char *>(bytes.data()), unsigned(bytes.size()),
                              HB_MEMORY_MODE_READONLY, keep,
                              [](void *data) { delete static_cast<std::shared_ptr<const void> *>(data); });
    // A collection of two faces accepts 0 and 1. Bytes HarfBuzz does not recognise as a font count
    // zero faces, so they fail here for any index.
    if (index >= hb_face_count(hb->blob))
        return nullptr;
    hb->face = hb_face_create(hb->blob, index);
    if (hb_face_get_glyph_count(hb->face) == 0)
        return nullptr;
    hb->font = hb_font_create(hb->face); // HarfBuzz's own OpenType functions
    return std::unique_ptr<ShapingFace>(new ShapingFace(std::move(hb)));
}

ShapingFace::ShapingFace(std::unique_ptr<Handles> handles)
    : m_hb(std::move(handles))
{
    hb_face_t *face = m_hb->face;
    m_upem = std::max(1u, hb_face_get_upem(face));
    // With the scale equal to the em, HarfBuzz's positions are plain font units: an advance of 600
    // units comes back as 600.
    hb_font_set_scale(m_hb->font, int(m_upem), int(m_upem)); // font units
    m_glyphs = hb_face_get_glyph_count(face);
    m_outlines = hasTable(face, "glyf") || hasTable(face, "CFF ") || hasTable(face, "CFF2");
    m_colour = hasTable(face, "COLR") || hasTable(face, "CBDT") || hasTable(face, "sbix");
    readAxes();
    readScripts();
}

// Defined here because the unique_ptr needs the complete Handles type to delete it.
ShapingFace::~ShapingFace() = default;


// Changes the shared font although the method is const, and remembers the values set so that
// repeated calls with the same axes cost one map comparison. HarfBuzz puts axes missing from the
// list back to their defaults, so an empty map undoes earlier settings.
void ShapingFace::applyVariations(const FaceSettings &settings) const
{
    if (settings.variations == m_hb->applied)
        return;
    std::vector<hb_variation_t> variations;
    for (const auto &[tag, value] : settings.variations)
        variations.push_back({tagOf(tag), float(value)});
    hb_font_set_variations(m_hb->font, variations.data(), unsigned(variations.size()));
    m_hb->applied = settings.variations;
}

// Shapes whatever text add puts into a fresh buffer. The order matters: text and chosen properties
// first, then the guess for what is still unset, then shaping, and the results are copied out
// before the buffer goes.
template<typename Add>
std::vector<ShapedGlyph> ShapingFace::shapeWith(Add add, const FaceSettings &settings) const
{
    applyVariations(settings);
    hb_buffer_t *buffer = hb_buffer_create();
    add(buffer);
    // add may have set the direction; the rest is guessed from the text.
    // The chosen OpenType tags as the script and language HarfBuzz selects
    // those systems by; what is not chosen comes from the text.
    if (!settings.script.empty() || !settings.language.empty()) {
        hb_script_t script = HB_SCRIPT_INVALID;
        hb_language_t language = HB_LANGUAGE_INVALID;
        // The conversion needs a script tag even when just a language is chosen. DFLT stands in
        // then, and the test on settings.script below keeps the resulting script out of the
        // buffer.
        hb_ot_tags_to_script_and_language(tagOf(settings.script.empty() ? std::string("DFLT") : settings.script),
                                          settings.language.empty() ? HB_TAG_NONE : tagOf(settings.language),
                                          &script, &language);
        // The default script system is what HarfBuzz selects for text of no
        // script of its own.
        if (settings.script == "DFLT")
            script = HB_SCRIPT_COMMON;
        if (!settings.script.empty() && script != HB_SCRIPT_INVALID && script != HB_SCRIPT_UNKNOWN)
            hb_buffer_set_script(buffer, script);
        if (!settings.language.empty() && language != HB_LANGUAGE_INVALID)
            hb_buffer_set_language(buffer, language);
    }
    // Fills in only the properties still unset, so it has to follow the text and the choices
    // above. A language not chosen becomes the process's default language.
    hb_buffer_guess_segment_properties(buffer);
    std::vector<hb_feature_t> features;
    // Each feature covers the whole buffer. Those not listed keep HarfBuzz's own default, which is
    // why an off state is passed as an explicit 0.
    for (const auto &[tag, on] : settings.features)
        features.push_back({tagOf(tag), on ? 1u : 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    hb_shape(m_hb->font, buffer, features.data(), unsigned(features.size()));

    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(count);
    // After shaping, codepoint holds a glyph index and no longer a character. cluster is the
    // offset of the source text in the units added, bytes for UTF-8 and 16-bit units for UTF-16,
    // so a ligature of the first two letters has cluster 0.
    for (unsigned i = 0; i < count; ++i)
        glyphs.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance, positions[i].y_advance,
                          positions[i].x_offset, positions[i].y_offset});
    hb_buffer_destroy(buffer);
    return glyphs;
}

std::vector<ShapedGlyph> ShapingFace::shape(std::string_view utf8, const FaceSettings &settings) const
{
    utf8 = utf8.substr(0, MostTextUnits);
    return shapeWith([&](hb_buffer_t *buffer) { hb_buffer_add_utf8(buffer, utf8.data(), int(utf8.size()), 0, -1); },
                     settings);
}

std::vector<ShapedGlyph> ShapingFace::shape(std::u16string_view utf16, const FaceSettings &settings) const
{
    utf16 = utf16.substr(0, MostTextUnits);
    return shapeWith(
        [&](hb_buffer_t *buffer) {
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(utf16.data()), int(utf16.size()), 0, -1);
        },
        settings);
}

std::vector<ShapedGlyph> ShapingFace::shapeRun(std::u16string_view utf16, std::size_t start, std::size_t length,
                                               bool rightToLeft, const FaceSettings &settings) const
{
    utf16 = utf16.substr(0, MostTextUnits);
    start = std::min(start, utf16.size());
    // start is limited first, so the subtraction cannot wrap. In a text of 10 units, start 8 with
    // length 5 becomes length 2, and start 12 becomes an empty run at 10.
    length = std::min(length, utf16.size() - start);
    return shapeWith(
        [&](hb_buffer_t *buffer) {
            // The whole text goes in with the run marked inside it, so HarfBuzz sees the
            // neighbouring characters, which Arabic joining depends on. Clusters count from the
            // start of the text, not of the run.
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(utf16.data()), int(utf16.size()),
                                unsigned(start), int(length));
            hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        },
        settings);
}

Outline ShapingFace::outline(std::uint32_t glyph, const FaceSettings &settings) const
{
    applyVariations(settings);
    Outline outline;
    // A glyph number beyond the face's count gives an empty outline.
    if (glyph < m_glyphs)
        hb_font_get_glyph_shape(m_hb->font, glyph, outlineFuncs(), &outline);
    return outline;
}

FaceMetrics ShapingFace::metrics(const FaceSettings &settings) const
{
    applyVariations(settings);
    FaceMetrics m;
    auto get = [&](hb_ot_metrics_tag_t tag, int &out) {
        hb_position_t value = 0;
        // Where the face lacks a value, HarfBuzz supplies a substitute. Both are in font units
        // because of the font's scale.
        hb_ot_metrics_get_position_with_fallback(m_hb->font, tag, &value);
        out = value;
    };
    get(HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, m.ascender);
    get(HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, m.descender);
    get(HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, m.lineGap);
    get(HB_OT_METRICS_TAG_UNDERLINE_OFFSET, m.underlinePosition);
    get(HB_OT_METRICS_TAG_UNDERLINE_SIZE, m.underlineThickness);
    get(HB_OT_METRICS_TAG_STRIKEOUT_OFFSET, m.strikeoutPosition);
    get(HB_OT_METRICS_TAG_STRIKEOUT_SIZE, m.strikeoutThickness);
    // A damaged face's figures are held to a sane band around its em.
    const int em = int(m_upem);
    auto clamp = [&](int &v, int low, int high) { v = std::clamp(v, low, high); };
    clamp(m.ascender, 0, 4 * em);
    clamp(m.descender, -4 * em, 0);
    clamp(m.lineGap, 0, 4 * em);
    clamp(m.underlinePosition, -em, em);
    clamp(m.strikeoutPosition, -em, em);
    // The added 1 keeps the upper bound at least 1 for a tiny em, as std::clamp requires low not
    // above high. An em of 1000 allows 1 to 251.
    clamp(m.underlineThickness, 1, em / 4 + 1);
    clamp(m.strikeoutThickness, 1, em / 4 + 1);
    // This also catches figures the clamping has just brought to 0, such as a negative ascender
    // with a positive descender. An em of 1000 then gets 800 and -200, so a line never has zero
    // height.
    if (m.ascender == 0 && m.descender == 0) {
        m.ascender = em * 4 / 5;
        m.descender = -em / 5;
    }
    return m;
}

std::string ShapingFace::scriptOf(std::u16string_view text) const
{
    hb_unicode_funcs_t *unicode = hb_unicode_funcs_get_default();
    for (std::size_t i = 0; i < text.size() && i < MostTextUnits; ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair and steps over its second half: D83A DD00 becomes 0x10000 +
        // 0xE800 + 0x100 = 0x1E900. A lone surrogate is left as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        const hb_script_t script = hb_unicode_script(unicode, c);
        if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN)
            continue;
        hb_tag_t tags[4];
        unsigned count = 4;
        hb_ot_tags_from_script_and_language(script, HB_LANGUAGE_INVALID, &count, tags, nullptr, nullptr);
        // A script can have several OpenType tags, as Devanagari has dev2 and deva. The tags form
        // the outer loop so that HarfBuzz's order of preference decides, not the order of the
        // face's list.
        for (unsigned k = 0; k < count; ++k)
            for (const ScriptSystems &system : m_scripts)
                if (system.script == tagText(tags[k]))
                    return system.script;
        // The first character with a script of its own settles the answer; later characters are
        // not tried when the face lacks that script.
        return {};
    }
    return {};
}

// Looks up the character alone, with no shaping or features; 0, the missing-glyph number, means
// the face does not map it.
std::uint32_t ShapingFace::glyphOf(char32_t character) const
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(m_hb->font, character, &glyph) ? glyph : 0;
}


} // namespace quillmere
