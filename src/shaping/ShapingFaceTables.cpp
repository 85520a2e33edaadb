// What a face's tables declare: its variable axes and named instances, its
// scripts, language systems and layout features, and a glyph's alternates.
#include "shaping/ShapingHandles.h"

#include <set>

namespace quillmere {

using namespace shaping_detail;

// Reads the axes first, because each instance's coordinate list takes its length and order from
// m_axes.
void ShapingFace::readAxes()
{
    hb_face_t *face = m_hb->face;
    // MostAxes equals the page size of paged, so a single call fetches them; of 70 declared axes
    // the first 64 are kept.
    const auto infos = paged<hb_ot_var_axis_info_t>(MostAxes, [&](unsigned start, unsigned *count, auto *out) {
        return hb_ot_var_get_axis_infos(face, start, count, out);
    });
    for (const hb_ot_var_axis_info_t &info : infos) {
        FaceAxis axis{tagText(info.tag), nameOf(face, info.name_id), info.min_value, info.default_value,
                           info.max_value, (info.flags & HB_OT_VAR_AXIS_FLAG_HIDDEN) != 0};
        if (axis.name.empty())
            axis.name = axis.tag;
        m_axes.push_back(std::move(axis));
    }
    const unsigned instances = std::min(hb_ot_var_get_named_instance_count(face), MostInstances);
    // At least one element, so coords.data() points at real storage even for a face without axes.
    std::vector<float> coords(std::max<std::size_t>(1, m_axes.size()));
    for (unsigned i = 0; i < instances; ++i) {
        unsigned count = unsigned(m_axes.size());
        // The buffer serves every instance, so it is zeroed first; a coordinate HarfBuzz leaves
        // unwritten then reads 0, not the previous instance's value.
        std::fill(coords.begin(), coords.end(), 0.f);
        hb_ot_var_named_instance_get_design_coords(face, i, &count, coords.data());
        FaceInstance instance{nameOf(face, hb_ot_var_named_instance_get_subfamily_name_id(face, i)), {}};
        // Counted from 1 for the reader: the unnamed instance at index 0 becomes "Instance 1".
        if (instance.name.empty())
            instance.name = "Instance " + std::to_string(i + 1);
        instance.coordinates.assign(coords.begin(), coords.begin() + std::ptrdiff_t(m_axes.size()));
        m_instances.push_back(std::move(instance));
    }
}

// Merges the scripts of GSUB and GPOS into one sorted list. If GSUB lists latn with "TRK " and
// GPOS lists latn with "ROM ", the result is a single latn entry holding "ROM " and "TRK ".
void ShapingFace::readScripts()
{
    hb_face_t *face = m_hb->face;
    std::map<std::string, std::set<std::string>> systems;
    for (const hb_tag_t table : Tables) {
        const auto scripts = paged<hb_tag_t>(MostScripts, [&](unsigned start, unsigned *count, hb_tag_t *out) {
            return hb_ot_layout_table_get_script_tags(face, table, start, count, out);
        });
        // The position s doubles as the table's own script index, which holds because paged starts
        // at 0 and keeps the order. Sorting or filtering scripts before this loop would ask for
        // the wrong languages.
        for (unsigned s = 0; s < scripts.size(); ++s) {
            // Indexing the map creates the entry even when no language follows, so a script with
            // only a default system is still listed.
            auto &languages = systems[tagText(scripts[s])];
            const auto tags = paged<hb_tag_t>(MostLanguages, [&](unsigned start, unsigned *count, hb_tag_t *out) {
                return hb_ot_layout_script_get_language_tags(face, table, s, start, count, out);
            });
            for (const hb_tag_t tag : tags)
                languages.insert(tagText(tag));
        }
    }
    for (auto &[script, languages] : systems)
        m_scripts.push_back({script, {languages.begin(), languages.end()}});
}

// Collects feature indices table by table, then folds them into a map keyed by tag, which gives
// the tag order and joins records that share a tag.
std::vector<FaceFeature> ShapingFace::features(const std::string &script, const std::string &language) const
{
    hb_face_t *face = m_hb->face;
    std::map<std::string, FaceFeature> found;
    for (const hb_tag_t table : Tables) {
        std::vector<unsigned> indices;
        if (script.empty()) {
            // With a null count HarfBuzz writes no tags and returns just the total, here capped
            // before indices are made from it.
            const unsigned total = std::min(hb_ot_layout_table_get_feature_tags(face, table, 0, nullptr, nullptr),
                                            MostFeatures);
            for (unsigned i = 0; i < total; ++i)
                indices.push_back(i);
        } else {
            unsigned scriptIndex = 0;
            // A script may be in one table only, so its absence here skips this table and not the
            // whole search.
            if (!hb_ot_layout_table_find_script(face, table, tagOf(script), &scriptIndex))
                continue;
            unsigned languageIndex = HB_OT_LAYOUT_DEFAULT_LANGUAGE_INDEX;
            if (!language.empty()) {
                const hb_tag_t tag = tagOf(language);
                // A language this table does not list falls back to the script's default system,
                // so the caller still gets features.
                if (!hb_ot_layout_script_select_language(face, table, scriptIndex, 1, &tag, &languageIndex))
                    languageIndex = HB_OT_LAYOUT_DEFAULT_LANGUAGE_INDEX;
            }
            indices = paged<unsigned>(MostFeatures, [&](unsigned start, unsigned *count, unsigned *out) {
                return hb_ot_layout_language_get_feature_indexes(face, table, scriptIndex, languageIndex, start,
                                                                 count, out);
            });
            // HarfBuzz reports a language system's required feature apart from its ordinary list,
            // so it is added by hand.
            unsigned required = HB_OT_LAYOUT_NO_FEATURE_INDEX;
            if (hb_ot_layout_language_get_required_feature_index(face, table, scriptIndex, languageIndex, &required))
                indices.push_back(required);
        }
        for (const unsigned index : indices) {
            hb_tag_t tag = 0;
            unsigned one = 1;
            hb_ot_layout_table_get_feature_tags(face, table, index, &one, &tag);
            // No tag came back for this index; leaving before the map is touched avoids an entry
            // with an empty tag.
            if (one == 0)
                continue;
            const std::string text = tagText(tag);
            FaceFeature &feature = found[text];
            if (feature.tag.empty()) {
                feature.tag = text;
                feature.group = featureGroup(text);
                feature.onByDefault = featureOnByDefault(text);
            }
            (table == HB_OT_TAG_GSUB ? feature.inGsub : feature.inGpos) = true;
            // GSUB is visited first, so a name found there is kept when GPOS has the same tag.
            if (feature.name.empty() || !feature.inGsub) {
                hb_ot_name_id_t label = HB_OT_NAME_ID_INVALID;
                if (hb_ot_layout_feature_get_name_ids(face, table, index, &label, nullptr, nullptr, nullptr, nullptr))
                    feature.name = nameOf(face, label);
            }
        }
    }
    std::vector<FaceFeature> list;
    list.reserve(found.size());
    for (auto &[tag, feature] : found) {
        // The registered name is only a fallback, applied after both tables had their chance to
        // supply the font's own.
        if (feature.name.empty())
            feature.name = registeredFeatureName(tag);
        list.push_back(std::move(feature));
    }
    return list;
}

// Asks each lookup of each GSUB feature what it offers for the glyph, first as an alternate set
// and then, if that yields nothing, through a substitution closure. The seen set starts with the
// glyph itself, so it is never offered as its own alternate, and the first feature to reach a
// glyph names it.
std::vector<GlyphAlternate> ShapingFace::alternates(std::uint32_t glyph) const
{
    hb_face_t *face = m_hb->face;
    std::vector<GlyphAlternate> found;
    std::set<std::uint32_t> seen{glyph};
    // Features in tag order, but aalt last: it gathers every alternate, so
    // it names only those no other feature reaches.
    const unsigned total = std::min(hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GSUB, 0, nullptr, nullptr),
                                    MostFeatures);
    // The table index travels with the tag, since lookups are asked for by index and the sort
    // changes the positions.
    std::vector<std::pair<std::string, unsigned>> features;
    for (unsigned i = 0; i < total; ++i) {
        hb_tag_t tag = 0;
        unsigned one = 1;
        hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GSUB, i, &one, &tag);
        features.emplace_back(tagText(tag), i);
    }
    // When just one of the two is aalt, the other goes first: "zero" sorts before "aalt". Features
    // with equal tags keep their table order.
    std::stable_sort(features.begin(), features.end(), [](const auto &a, const auto &b) {
        const bool aAll = a.first == "aalt", bAll = b.first == "aalt";
        return aAll != bAll ? bAll : a.first < b.first;
    });
    // Lookups that gave no alternate set. Features often share a lookup, and the costlier closure
    // below need run only once for each.
    std::set<unsigned> askedLookups;
    for (const auto &[tag, index] : features) {
        const unsigned feature = index; // a lambda cannot take a structured binding everywhere
        const auto lookups = paged<unsigned>(MostLookups, [&](unsigned start, unsigned *count, unsigned *out) {
            return hb_ot_layout_feature_get_lookups(face, HB_OT_TAG_GSUB, feature, start, count, out);
        });
        for (const unsigned lookup : lookups) {
            hb_codepoint_t alternates[64];
            unsigned count = 64;
            hb_ot_layout_lookup_get_glyph_alternates(face, lookup, glyph, 0, &count, alternates);
            // count went in as the room in the array and came back as the number written, so at
            // most 64 alternates per lookup are taken.
            for (unsigned k = 0; k < count; ++k)
                if (alternates[k] < m_glyphs && seen.insert(alternates[k]).second)
                    found.push_back({alternates[k], tag});
            if (count > 0 || !askedLookups.insert(lookup).second)
                continue;
            const hb_codepoint_t alone = glyph;
            // Tests the glyph as a whole one-glyph input, so a lookup that needs more glyphs, such
            // as a ligature, is passed over.
            if (!hb_ot_layout_lookup_would_substitute(face, lookup, &alone, 1, false))
                continue;
            // This HarfBuzz answers the question for alternate sets only: a
            // single substitution is found as the glyphs the lookup reaches
            // from this glyph alone.
            hb_set_t *reached = hb_set_create();
            // The closure adds to the set it is given, so the starting glyph stays in it and is
            // dropped later by seen.
            hb_set_add(reached, glyph);
            hb_ot_layout_lookup_substitute_closure(face, lookup, reached);
            // HB_SET_VALUE_INVALID makes hb_set_next start at the smallest member. The size test
            // stops a huge closure from growing the result past 4096 entries.
            for (hb_codepoint_t g = HB_SET_VALUE_INVALID; hb_set_next(reached, &g) && found.size() < 4096;)
                if (g < m_glyphs && seen.insert(g).second)
                    found.push_back({g, tag});
            // The set belongs to this pass; an early continue added after its creation would leak
            // it.
            hb_set_destroy(reached);
        }
    }
    return found;
}

} // namespace quillmere
