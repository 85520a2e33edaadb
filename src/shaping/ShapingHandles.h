#pragma once

// What the two halves of ShapingFace share: HarfBuzz's handles of the face
// and the small readers of its lists. Only for ShapingFace's own files.

#include "shaping/ShapingFace.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace quillmere {

struct ShapingFace::Handles
{
    hb_blob_t *blob = nullptr;
    hb_face_t *face = nullptr;
    hb_font_t *font = nullptr;
    // The variations the font is set to, as the settings held them.
    std::map<std::string, double> applied;

    ~Handles()
    {
        hb_font_destroy(font);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
};

namespace shaping_detail {

inline hb_tag_t tagOf(const std::string &text)
{
    std::string four = text.substr(0, 4);
    four.resize(4, ' ');
    return HB_TAG(four[0], four[1], four[2], four[3]);
}

// A name of the naming table, English where the font has it.
inline std::string nameOf(hb_face_t *face, hb_ot_name_id_t id)
{
    if (id == HB_OT_NAME_ID_INVALID)
        return {};
    char text[256];
    for (hb_language_t language : {hb_language_from_string("en", -1), HB_LANGUAGE_INVALID}) {
        unsigned size = sizeof text;
        if (hb_ot_name_get_utf8(face, id, language, &size, text) > 0 && size > 0)
            return std::string(text, size);
    }
    return {};
}

// Every item of a list HarfBuzz hands out a page at a time, up to most.
template<typename T, typename Get>
std::vector<T> paged(unsigned most, Get get)
{
    std::vector<T> items;
    T page[64];
    for (unsigned start = 0; start < most;) {
        unsigned count = std::min<unsigned>(64, most - start);
        const unsigned total = get(start, &count, page);
        items.insert(items.end(), page, page + count);
        start += count;
        if (count == 0 || start >= total)
            break;
    }
    return items;
}

inline constexpr hb_tag_t Tables[] = {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS};

} // namespace shaping_detail
} // namespace quillmere
