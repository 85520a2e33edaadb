// SfntBuilder::toWoff and toWoff2: web font files of a built font, written
// without a compressor. WOFF stores each table as it is; WOFF2 puts the
// tables into the brotli stream as stored (uncompressed) meta-blocks and
// transforms none, so a decoder hands back the sfnt's tables unchanged.

#include "SfntBuilder.h"
#include "SfntBytes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quillmere::test {
namespace {

// The tags a WOFF2 directory names by index; any other is written out (index 63).
constexpr std::array<std::string_view, 63> kKnownTags = {
    "cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "cvt ", "fpgm", "glyf",
    "loca", "prep", "CFF ", "VORG", "EBDT", "EBLC", "gasp", "hdmx", "kern", "LTSH", "PCLT",
    "VDMX", "vhea", "vmtx", "BASE", "GDEF", "GPOS", "GSUB", "EBSC", "JSTF", "MATH", "CBDT",
    "CBLC", "COLR", "CPAL", "SVG ", "sbix", "acnt", "avar", "bdat", "bloc", "bsln", "cvar",
    "fdsc", "feat", "fmtx", "fvar", "gvar", "hsty", "just", "lcar", "mort", "morx", "opbd",
    "prop", "trak", "Zapf", "Silf", "Glat", "Gloc", "Feat", "Sill"};
constexpr uint8_t kArbitraryTag = 63;
// glyf and loca stored as they are; for every other table 0 is the null transform.
constexpr uint8_t kNullTransformGlyfLoca = 3 << 6;

// Brotli's bit order: each value goes in least significant bit first,
// filling each byte from its low bit up.
class BitWriter
{
public:
    void bits(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (m_used == 8) {
                m_s.push_back('\0');
                m_used = 0;
            }
            if ((value >> i) & 1)
                m_s.back() = static_cast<char>(static_cast<uint8_t>(m_s.back()) | (1u << m_used));
            ++m_used;
        }
    }
    // Zero bits up to the byte's end, then whole bytes.
    void bytes(std::string_view raw)
    {
        m_s += raw;
        m_used = 8;
    }
    std::string &str() { return m_s; }

private:
    std::string m_s;
    int m_used = 8;
};

// A brotli stream that stores data: 64 KiB meta-blocks with ISUNCOMPRESSED
// set (MNIBBLES 4 holds MLEN - 1 up to 0xFFFF), then an empty last block.
std::string brotliStored(std::string_view data)
{
    constexpr size_t kBlock = 65536;
    BitWriter out;
    out.bits(0, 1); // WBITS 16: the window only limits back-references, and stored blocks have none
    for (size_t at = 0; at < data.size(); at += kBlock) {
        const size_t length = std::min(kBlock, data.size() - at);
        out.bits(0, 1);              // ISLAST
        out.bits(0, 2);              // MNIBBLES: 4
        out.bits(length - 1, 16);    // MLEN - 1
        out.bits(1, 1);              // ISUNCOMPRESSED
        out.bytes(data.substr(at, length));
    }
    out.bits(1, 1); // ISLAST
    out.bits(1, 1); // ISLASTEMPTY
    return std::move(out.str());
}

// The table records of a one-face sfnt, sorted by tag, as web fonts list them.
struct Entry
{
    std::string tag;
    uint32_t checksum, offset, length;
};

uint32_t readU(const FontBytes &sfnt, size_t offset, size_t bytes)
{
    uint32_t v = 0;
    for (size_t i = 0; i < bytes && offset + i < sfnt.size(); ++i)
        v = (v << 8) | std::to_integer<uint32_t>(sfnt[offset + i]);
    return v;
}

std::vector<Entry> sortedEntries(const FontBytes &sfnt)
{
    std::vector<Entry> entries;
    const uint32_t count = readU(sfnt, 4, 2);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t record = 12 + 16 * i;
        std::string tag(4, ' ');
        for (size_t c = 0; c < 4 && record + c < sfnt.size(); ++c)
            tag[c] = static_cast<char>(sfnt[record + c]);
        entries.push_back({tag, readU(sfnt, record + 4, 4), readU(sfnt, record + 8, 4), readU(sfnt, record + 12, 4)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
    return entries;
}

} // namespace

FontBytes SfntBuilder::toWoff(const FontBytes &sfnt)
{
    const std::vector<Entry> entries = sortedEntries(sfnt);
    const auto count = static_cast<uint32_t>(entries.size());
    uint32_t sfntSize = 12 + 16 * count;
    for (const Entry &e : entries)
        sfntSize += (e.length + 3) / 4 * 4;

    Out data;
    uint32_t offset = 44 + 20 * count;
    Out directory;
    for (const Entry &e : entries) {
        directory.raw(e.tag);
        directory.u32(offset + static_cast<uint32_t>(data.size()));
        directory.u32(e.length); // compLength == origLength: stored as is
        directory.u32(e.length);
        directory.u32(e.checksum);
        data.raw(std::string_view(reinterpret_cast<const char *>(sfnt.data()) + e.offset, e.length));
        data.pad4();
    }
    Out out;
    out.raw("wOFF");
    out.u32(readU(sfnt, 0, 4));
    out.u32(offset + static_cast<uint32_t>(data.size()));
    out.u16(count);
    out.u16(0);
    out.u32(sfntSize);
    out.u16(1); out.u16(0); // font version
    out.zeros(20);          // no metadata, no private data
    out.raw(directory.str());
    out.raw(data.str());
    return toBytes(out.str());
}

FontBytes SfntBuilder::toWoff2(const FontBytes &sfnt)
{
    const std::string_view file(reinterpret_cast<const char *>(sfnt.data()), sfnt.size());
    const std::vector<Entry> entries = sortedEntries(sfnt);
    const auto count = static_cast<uint32_t>(entries.size());

    // The decoder rebuilds the sfnt with every table padded to four bytes;
    // in the stream the tables follow each other unpadded.
    uint32_t sfntSize = 12 + 16 * count;
    Out directory;
    std::string tables;
    for (const Entry &e : entries) {
        const auto known = std::find(kKnownTags.begin(), kKnownTags.end(), e.tag);
        const auto index = static_cast<uint8_t>(known != kKnownTags.end() ? known - kKnownTags.begin() : kArbitraryTag);
        const bool glyfOrLoca = e.tag == "glyf" || e.tag == "loca";
        directory.u8(index | (glyfOrLoca ? kNullTransformGlyfLoca : 0));
        if (index == kArbitraryTag)
            directory.raw(e.tag);
        directory.base128(e.length); // origLength; no transformLength without a transform
        tables += file.substr(e.offset, e.length);
        sfntSize += (e.length + 3) / 4 * 4;
    }
    const std::string compressed = brotliStored(tables);
    constexpr uint32_t kHeader = 48;
    const size_t end = kHeader + directory.size() + compressed.size();
    const auto length = static_cast<uint32_t>((end + 3) / 4 * 4);

    Out out;
    out.raw("wOF2");
    out.u32(readU(sfnt, 0, 4)); // flavor: the sfnt version
    out.u32(length);
    out.u16(count);
    out.u16(0);
    out.u32(sfntSize);
    out.u32(compressed.size());
    out.u16(1); out.u16(0); // font version
    out.u32(0); out.u32(0); out.u32(0); // no metadata
    out.u32(0); out.u32(0);             // no private data
    out.raw(directory.str());
    out.raw(compressed);
    out.zeros(length - out.size());
    return toBytes(out.str());
}

} // namespace quillmere::test
