/*
 * Turns the builder's stored settings into the bytes of a TrueType font, alone or inside a
 * collection. Setters only record state. At build time tables() derives the sorted character
 * codes, writes the generated tables from them, then applies replacements, omissions and ordering.
 * buildAt() puts the directory in front, pads the tables and fills in the checksum of the head
 * table. build(), buildCollection() and buildListedTimes() all go through buildAt() and differ in
 * the base they pass, since directory offsets count from the start of the whole file rather than
 * of the font.
 */
#include "SfntBuilder.h"
#include "SfntBytes.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace quillmere::test {
namespace {

constexpr uint16_t kUnitsPerEm = 1000;
constexpr int16_t kAscender = 800;
constexpr int16_t kDescender = -200;
constexpr int16_t kSideBearing = 50;
// The largest advance either mode yields: 400 + 4 * 50 when advances vary, 600 when monospaced.
// The bounds in head and hhea are built on it, so it must change along with advanceOf in tables().
constexpr int16_t kMaxAdvance = 600;
// A fixed timestamp (seconds since 1904) keeps the output byte-for-byte stable.
constexpr uint32_t kTimestamp = 3'700'000'000u;

// Adds the data up as big-endian 32-bit words, wrapping at 2^32. A short last word is filled with
// zeros on the right, so 01 02 03 counts as 0x01020300 and the sum is the same before and after
// padding to four bytes.
uint32_t checksum(std::string_view data)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < data.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < data.size() ? static_cast<uint8_t>(data[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// Overwrites four bytes in place, big-endian; the caller must make sure that at + 4 lies within s.
void putU32At(std::string &s, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        s[at + k] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
}

// Lenient UTF-8 decoding: a malformed sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        // The number of continuation bytes the lead byte announces; -1 for a byte that cannot
        // start a sequence, which keeps ok false below.
        const int extra = b < 0x80             ? 0
                          : (b & 0xE0) == 0xC0 ? 1
                          : (b & 0xF0) == 0xE0 ? 2
                          : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cb = static_cast<uint8_t>(s[i + k]);
            ok = (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(ok ? c : U'\uFFFD');
        // After a failure only the lead byte is skipped, so the bytes behind it get their own
        // chance: E2 41 gives U+FFFD and then 'A'.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// Cuts or pads with spaces to exactly four bytes. The setters key their maps this way, so "cvt"
// and "cvt " name the same table, and a key compares equal to the tag in the directory.
std::string tag4(std::string_view tag)
{
    std::string t(tag.substr(0, 4));
    t.resize(4, ' ');
    return t;
}

// searchRange, entrySelector and rangeShift of a binary-searchable array.
void searchFields(Out &out, uint32_t count, uint32_t unit)
{
    // Finds the largest power of two not above count. For 10 records of 16 bytes the selector is
    // 3, the range 16 << 3 = 128 and the shift 160 - 128 = 32; a count of 0 gives three zeros.
    uint32_t selector = 0;
    while ((2u << selector) <= count)
        ++selector;
    const uint32_t range = count == 0 ? 0 : unit << selector;
    out.u16(range);
    out.u16(selector);
    out.u16(count * unit - range);
}

} // namespace

SfntBuilder::SfntBuilder()
{
    for (char32_t c = 32; c <= 126; ++c)
        m_characters.push_back(c);
}

SfntBuilder SfntBuilder::withFamily(std::string_view family, std::string_view subfamily)
{
    SfntBuilder font;
    font.addName(NameId::Family, family).addName(NameId::Subfamily, subfamily);
    std::string full(family);
    if (subfamily != "Regular")
        full.append(" ").append(subfamily);
    font.addName(NameId::FullName, full);
    std::string postScript;
    // Only ASCII letters, digits and hyphens survive: "My Font" with "Bold Italic" becomes
    // "MyFont-BoldItalic".
    for (const char c : std::string(family) + "-" + std::string(subfamily)) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')
            postScript.push_back(c);
    }
    font.addName(NameId::PostScriptName, postScript);
    // A case-sensitive substring search, so "SemiBold" also gets 700 and "ExtraLight" 300; Bold
    // wins if both words occur.
    auto has = [&](std::string_view word) { return subfamily.find(word) != std::string_view::npos; };
    font.setWeight(has("Bold") ? 700 : has("Light") ? 300 : 400);
    font.setItalic(has("Italic") || has("Oblique"));
    return font;
}

SfntBuilder &SfntBuilder::addName(uint16_t nameId, std::string_view utf8)
{
    // The flag leaves the encoding open until nameTable() runs, so setSymbolCmap() may be called
    // before or after the names are added.
    m_names.push_back({NameRecord{3, 1, 0x0409, nameId, utf16be(utf8)}, true});
    return *this;
}

SfntBuilder &SfntBuilder::setCharacters(std::string_view utf8)
{
    m_characters = decodeUtf8(utf8);
    return *this;
}

SfntBuilder &SfntBuilder::overrideTableOffset(std::string_view tag, uint32_t offset)
{
    m_offsets[tag4(tag)] = offset;
    return *this;
}

SfntBuilder &SfntBuilder::setRawTable(std::string_view tag, std::string bytes)
{
    m_rawTables[tag4(tag)] = std::move(bytes);
    return *this;
}

SfntBuilder &SfntBuilder::omitTable(std::string_view tag)
{
    // tables() applies omissions after replacements, so a tag given both here and to setRawTable()
    // is left out.
    m_omitted.push_back(tag4(tag));
    return *this;
}

std::string SfntBuilder::utf16be(std::string_view utf8)
{
    Out out;
    for (char32_t c : decodeUtf8(utf8)) {
        // The decoder lets four-byte forms through up to 0x1FFFFF, and anything above 0x10FFFF
        // would not fit a surrogate pair.
        if (c > 0x10FFFF)
            c = U'\uFFFD';
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits give 0xD83D and whose lower ten give
            // 0xDE00.
            c -= 0x10000;
            out.u16(0xD800 + (c >> 10));
            out.u16(0xDC00 + (c & 0x3FF));
        } else {
            out.u16(c);
        }
    }
    return std::move(out.str());
}

// The codes the cmap maps, ascending; glyph i + 1 draws code i.
std::vector<char32_t> SfntBuilder::codePoints() const
{
    // The set sorts and removes duplicates; glyph numbering and the cmap's runs both depend on
    // strictly ascending codes. Without a symbol cmap, surrogates and codes from U+FFFF up are
    // dropped, 0xFFFF being taken by the cmap's closing segment.
    std::set<char32_t> codes;
    for (const char32_t c : m_characters) {
        if (m_symbol && c <= 0xFF)
            codes.insert(m_symbolBytes ? c : 0xF000 + c);
        else if (!m_symbol && c < 0xFFFF && (c < 0xD800 || c > 0xDFFF))
            codes.insert(c);
    }
    return {codes.begin(), codes.end()};
}

std::string SfntBuilder::nameTable() const
{
    static const std::string languageTag = utf16be("en-US");
    Out header, storage;
    header.u16(m_nameVersion);
    header.u16(m_names.size());
    // Where string storage starts: 6 header bytes, 12 per record and, from version 1, 6 more for
    // the tag count and its one record. Two names in version 0 give 30.
    header.u16(6 + 12 * m_names.size() + (m_nameVersion >= 1 ? 6 : 0));
    for (const PendingName &name : m_names) {
        const NameRecord &r = name.record;
        header.u16(r.platformId); header.u16(name.followsCmap && m_symbol ? 0 : r.encodingId);
        header.u16(r.languageId); header.u16(r.nameId);
        // The string's offset is the storage size before its bytes are appended, so it must be
        // written before the raw() call.
        header.u16(r.bytes.size()); header.u16(storage.size());
        storage.raw(r.bytes);
    }
    if (m_nameVersion >= 1) {
        header.u16(1); header.u16(languageTag.size()); header.u16(storage.size());
        storage.raw(languageTag);
    }
    header.raw(storage.str());
    return std::move(header.str());
}

std::vector<SfntBuilder::Table> SfntBuilder::tables() const
{
    const std::vector<char32_t> codes = codePoints();
    const auto numGlyphs = static_cast<uint16_t>(codes.size() + 1);
    auto advanceOf = [&](char32_t code) -> int {
        return m_monospace ? 600 : 400 + static_cast<int>(code % 5) * 50;
    };
    auto isBlank = [&](char32_t code) {
        // Undoes the U+F000 shift so that a symbol font's space is recognised as blank too.
        const char32_t c = m_symbol && !m_symbolBytes ? code - 0xF000 : code;
        return c == 0x20 || c == 0xA0;
    };
    const int height = m_glyphHeight;
    const int depth = m_glyphDepth;

    // glyf + loca (long offsets) + hmtx: .notdef, then one box per code.
    Out glyf, loca, hmtx;
    // Must run once per glyph in glyph order, since loca and hmtx are indexed by glyph id. The
    // loca entry is written before any outline, so a blank glyph starts where the next one does
    // and has length zero.
    auto addGlyph = [&](int advance, bool blank) {
        loca.u32(glyf.size());
        hmtx.u16(advance); hmtx.i16(blank ? 0 : kSideBearing);
        if (blank)
            return;
        const int x0 = kSideBearing, x1 = advance - kSideBearing;
        glyf.i16(1); // one contour
        glyf.i16(x0); glyf.i16(-depth); glyf.i16(x1); glyf.i16(height);
        glyf.u16(3); glyf.u16(0); // last point of the contour, no instructions
        for (int i = 0; i < 4; ++i)
            glyf.u8(0x01); // on curve, both coordinates as 16-bit deltas
        // Clockwise: (x0,-d) (x0,h) (x1,h) (x1,-d).
        glyf.i16(x0); glyf.i16(0); glyf.i16(x1 - x0); glyf.i16(0);
        // The y deltas, stored after all the x deltas: height 700 and depth 0 give 0, 700, 0,
        // -700.
        glyf.i16(-depth); glyf.i16(height + depth); glyf.i16(0); glyf.i16(-height - depth);
        // The outline takes 34 bytes, padded to 36 so that the next glyph starts on a multiple of
        // four.
        glyf.pad4();
    };
    addGlyph(500, false);
    for (const char32_t code : codes)
        addGlyph(advanceOf(code), isBlank(code));
    // One entry more than there are glyphs: the end of the last glyph gives its length.
    loca.u32(glyf.size());

    Out head;
    head.u32(0x00010000); head.u32(m_fontRevision); // version, fontRevision
    head.u32(0); // checkSumAdjustment, set once the file is laid out
    head.u32(0x5F0F3CF5); head.u16(0x000B); head.u16(kUnitsPerEm);
    head.u32(0); head.u32(kTimestamp); head.u32(0); head.u32(kTimestamp);
    // The box uses the largest possible advance, not the glyphs actually present.
    head.i16(kSideBearing); head.i16(-depth); head.i16(kMaxAdvance - kSideBearing); head.i16(height);
    head.u16((m_weight >= 700 ? 1 : 0) | (m_italic ? 2 : 0)); // macStyle
    head.u16(8); head.i16(2); head.i16(1); head.i16(0); // lowestRecPPEM, hint, long loca, format

    Out hhea;
    hhea.u32(0x00010000); hhea.i16(kAscender); hhea.i16(kDescender); hhea.i16(0);
    hhea.u16(kMaxAdvance); hhea.i16(0); hhea.i16(kSideBearing); hhea.i16(kMaxAdvance - kSideBearing);
    // The metric count equals the glyph count because hmtx holds a full advance and bearing pair
    // for each glyph.
    hhea.i16(1); hhea.i16(0); hhea.i16(0); hhea.zeros(8); hhea.i16(0); hhea.u16(numGlyphs);

    Out maxp;
    maxp.u32(0x00010000); maxp.u16(numGlyphs); maxp.u16(4); maxp.u16(1);
    maxp.u16(0); maxp.u16(0); maxp.u16(2); maxp.zeros(16);

    // cmap: one format 4 subtable, a segment per run of consecutive codes.
    struct Segment { uint32_t first, last, delta; };
    std::vector<Segment> runs;
    // Codes and glyph ids both rise by one within a run, so one delta serves all of it. The
    // default set's first run starts at code 32 with glyph 1: the delta is -31, stored as 0xFFE1,
    // and 32 + 0xFFE1 wraps to 1 in 16 bits.
    for (size_t i = 0; i < codes.size(); ++i) {
        if (!runs.empty() && runs.back().last + 1 == codes[i])
            runs.back().last = codes[i];
        else
            runs.push_back({codes[i], codes[i], static_cast<uint32_t>(i + 1 - codes[i])});
    }
    runs.push_back({0xFFFF, 0xFFFF, 1}); // the closing segment maps 0xFFFF to .notdef
    const auto segments = static_cast<uint16_t>(runs.size());
    Out cmap;
    cmap.u16(0); cmap.u16(1);
    cmap.u16(3); cmap.u16(m_symbol ? 0 : 1); cmap.u32(12);
    // The length is 16 fixed bytes plus 8 per segment; the default set has two segments, 32..126
    // and the closing one, so 32.
    cmap.u16(4); cmap.u16(16 + 8 * segments); cmap.u16(0);
    cmap.u16(2 * segments);
    searchFields(cmap, segments, 2);
    for (const Segment &run : runs)
        cmap.u16(run.last);
    cmap.u16(0);
    for (const Segment &run : runs)
        cmap.u16(run.first);
    for (const Segment &run : runs)
        cmap.u16(run.delta & 0xFFFF);
    // A zero range offset means that the glyph id is simply code plus delta, with no glyph array
    // to follow.
    cmap.zeros(2 * segments); // idRangeOffset

    Out os2;
    uint32_t unicodeRange1 = 0;
    for (const char32_t c : m_characters)
        unicodeRange1 |= c < 0x80 ? 1u : c < 0x100 ? 2u : 0u;
    os2.u16(4); os2.i16(500); os2.u16(m_weight); os2.u16(5); os2.u16(m_fsType);
    for (const int v : {650, 600, 0, 75, 650, 600, 0, 350, 50, 250})
        os2.i16(v); // sub/superscript sizes and offsets, strikeout
    os2.i16(0); // sFamilyClass
    os2.zeros(10); // PANOSE: any
    os2.u32(m_symbol ? 0 : unicodeRange1); os2.u32(0); os2.u32(0); os2.u32(0);
    os2.raw(tag4(m_vendor));
    // Bit 0 is italic, bit 5 bold, and bit 6 (regular) is set only when neither applies.
    os2.u16((m_italic ? 0x01 : 0) | (m_weight >= 700 ? 0x20 : 0) | (!m_italic && m_weight < 700 ? 0x40 : 0));
    os2.u16(codes.empty() ? 0 : codes.front()); os2.u16(codes.empty() ? 0 : codes.back());
    os2.i16(kAscender); os2.i16(kDescender); os2.i16(0); os2.u16(kAscender); os2.u16(-kDescender);
    os2.u32(m_symbol ? 0x80000000u : 0x00000001u); os2.u32(0); // code pages: symbol or Latin 1
    // The break character is the space as the cmap codes it, hence 0xF020 for shifted symbol
    // codes.
    os2.i16(500); os2.i16(height); os2.u16(0); os2.u16(m_symbol && !m_symbolBytes ? 0xF020 : 0x20); os2.u16(1);

    Out post;
    post.u32(0x00030000); post.u32(m_italic ? 0xFFF40000u : 0u); // italicAngle -12.0
    post.i16(-100); post.i16(50); post.u32(m_monospace ? 1 : 0); post.zeros(16);

    std::vector<Table> list = {
        {"OS/2", std::move(os2.str())}, {"cmap", std::move(cmap.str())},
        {"glyf", std::move(glyf.str())}, {"head", std::move(head.str())},
        {"hhea", std::move(hhea.str())}, {"hmtx", std::move(hmtx.str())},
        {"loca", std::move(loca.str())}, {"maxp", std::move(maxp.str())},
        {"name", nameTable()}, {"post", std::move(post.str())},
    };
    for (const auto &[tag, bytes] : m_rawTables) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Table &t) { return t.tag == tag; });
        if (it != list.end())
            it->data = bytes;
        else
            list.push_back({tag, bytes});
    }
    std::erase_if(list, [&](const Table &t) {
        return std::find(m_omitted.begin(), m_omitted.end(), t.tag) != m_omitted.end();
    });
    // Tag order is byte order ('OS/2' before 'cmap'), as the directory asks.
    std::sort(list.begin(), list.end(), [](const Table &a, const Table &b) { return a.tag < b.tag; });
    // Runs after the sort and is stable, so the other tables stay in tag order.
    if (m_nameLast)
        std::stable_partition(list.begin(), list.end(), [](const Table &t) { return t.tag != "name"; });
    return list;
}

std::string SfntBuilder::buildAt(uint32_t base) const
{
    const std::vector<Table> list = tables();
    const auto count = static_cast<uint16_t>(list.size());

    Out out;
    out.u32(0x00010000);
    // An override changes only this field; the search fields and the records still follow the real
    // count.
    out.u16(m_numTables.value_or(count));
    searchFields(out, count, 16);
    size_t offset = 12 + 16 * list.size();
    size_t headOffset = 0;
    for (const Table &table : list) {
        const auto known = m_offsets.find(table.tag);
        out.raw(table.tag);
        out.u32(checksum(table.data));
        // An overridden offset is also relative to base. Only the record changes: the data stays
        // where the running offset puts it.
        out.u32(base + (known != m_offsets.end() ? known->second : offset));
        out.u32(table.data.size());
        if (table.tag == "head")
            headOffset = offset;
        // Rounds up just as pad4() does below; the two must agree or later records would point
        // beside their data.
        offset += (table.data.size() + 3) / 4 * 4;
    }
    for (const Table &table : list) {
        out.raw(table.data);
        out.pad4();
    }
    // The sum is taken while the field at head + 8 is still zero, so storing the difference makes
    // the whole font add up to 0xB1B0AFBA. headOffset stays 0 when there is no head table. It
    // counts from this font's start, without base, as out holds only this font.
    if (headOffset != 0 && !m_rawTables.contains("head") && out.size() >= headOffset + 12)
        putU32At(out.str(), headOffset + 8, 0xB1B0AFBAu - checksum(out.str()));
    return std::move(out.str());
}

FontBytes SfntBuilder::build() const
{
    return toBytes(buildAt(0));
}

FontBytes SfntBuilder::buildCollection(const std::vector<SfntBuilder> &fonts, uint16_t majorVersion)
{
    Out out;
    out.raw("ttcf");
    out.u16(majorVersion); out.u16(0);
    out.u32(fonts.size());
    // The first font follows the 12-byte header, one offset per font and, from version 2, 12 bytes
    // of signature fields; two fonts in version 1 start at 20.
    uint32_t offset = 12 + 4 * fonts.size() + (majorVersion >= 2 ? 12 : 0);
    std::vector<std::string> parts;
    for (const SfntBuilder &font : fonts) {
        out.u32(offset);
        // Each font is built for its final position, so offset must be advanced by the finished
        // size before the next one. The bytes wait in parts until the offset list is complete.
        parts.push_back(font.buildAt(offset));
        offset += parts.back().size();
    }
    if (majorVersion >= 2)
        out.zeros(12); // no DSIG
    for (const std::string &part : parts)
        out.raw(part);
    return toBytes(out.str());
}

FontBytes SfntBuilder::buildListedTimes(uint32_t count, uint32_t nudge) const
{
    const uint32_t listed = count + (nudge ? 1 : 0);
    // Every listing shares one copy of the font. A count of 3 with a nudge of 16 lists four
    // offsets: 28 three times, then 44.
    const uint32_t offset = 12 + 4 * listed;
    Out out;
    out.raw("ttcf");
    out.u16(1); out.u16(0);
    out.u32(listed);
    for (uint32_t i = 0; i < count; ++i)
        out.u32(offset);
    if (nudge)
        out.u32(offset + nudge);
    out.raw(buildAt(offset));
    return toBytes(out.str());
}

} // namespace quillmere::test
