/*
 * Takes sfnt font files apart and puts them together in memory, table by table. faceTables reads
 * one face's directory into views of the caller's bytes, and buildSfnt copies such tables into a
 * new single-face file; extractFace joins the two. renamedHead copies no table data: it writes new
 * directories and naming tables whose offsets point past the head into the file's bytes. Since
 * tables are views, the file's buffer must outlive them.
 */
#include "fontinfo/FaceExtract.h"

#include "base/RandomAccessSource.h"
#include "fontinfo/SfntFile.h"
#include "fontinfo/SourceWindow.h"

#include <algorithm>
#include <bit>

namespace quillmere {

namespace {

// Writes the low 16 bits, high byte first, and drops the rest: 0x0409 becomes 04 09, and 0x12345
// becomes 23 45.
void put16(std::vector<std::byte> &out, std::uint32_t value)
{
    out.push_back(std::byte(value >> 8));
    out.push_back(std::byte(value));
}

void put32(std::vector<std::byte> &out, std::uint32_t value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

// The sum of the big-endian 32-bit words of bytes, the last one padded.
std::uint32_t checksum(std::span<const std::byte> bytes)
{
    // The bytes 00 00 00 01 02 give the words 0x00000001 and 0x02000000, so 0x02000001. Overflow
    // wraps modulo 2^32, as sfnt checksums are defined.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < bytes.size() ? std::to_integer<std::uint32_t>(bytes[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// The tables a font engine draws from, and the naming table.
constexpr std::string_view kEngineTables[] = {
    "cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "cvt ", "fpgm", "glyf", "loca", "prep",
    "CFF ", "CFF2", "VORG", "EBDT", "EBLC", "gasp", "hdmx", "kern", "LTSH", "VDMX", "vhea", "vmtx", "BASE",
    "GDEF", "GPOS", "GSUB", "JSTF", "MATH", "CBDT", "CBLC", "COLR", "CPAL", "SVG ", "sbix", "avar", "cvar",
    "fvar", "gvar", "HVAR", "MVAR", "VVAR", "STAT", "morx", "feat", "trak"};

bool isEngineTable(std::uint32_t tag)
{
    return std::ranges::any_of(kEngineTables, [tag](std::string_view known) { return sfntTag(known) == tag; });
}

// An sfnt offset table and its search fields, for count tables.
void putOffsetTable(std::vector<std::byte> &out, std::uint32_t version, std::uint32_t count)
{
    // The largest power of two not above count. For 10 tables it is 8, and the fields become 128,
    // 3 and 32. A count of 0 uses 1, because countr_zero(0) would give 32.
    const std::uint32_t power = count == 0 ? 1 : std::bit_floor(count);
    put32(out, version);
    put16(out, count);
    put16(out, power * 16);
    put16(out, std::uint32_t(std::countr_zero(power)));
    put16(out, count * 16 - power * 16);
}

} // namespace

std::span<const std::string_view> engineTableTags()
{
    return kEngineTables;
}

// One bad table rejects the whole face, so callers get either the full directory or nothing.
std::vector<SfntTable> faceTables(std::span<const std::byte> file, std::uint32_t faceIndex)
{
    MemorySource source(file);
    SourceWindow window(source);
    const auto base = SfntFile::faceOffset(window, faceIndex);
    sfnt::OffsetTable header;
    if (!base || window.read(*base, header) < sizeof header)
        return {};
    const std::size_t count = header.numTables.value();
    const std::uint64_t first = *base + sizeof header;
    // Checks the whole directory before any record is read: 10 tables in a plain file need 12 +
    // 160 = 172 bytes.
    if (count == 0 || first + count * sizeof(sfnt::TableRecord) > file.size())
        return {};
    std::vector<SfntTable> tables;
    for (std::size_t i = 0; i < count; ++i) {
        sfnt::TableRecord record;
        window.read(first + i * sizeof record, record);
        // Widened to 64 bits so that the sum of two 32-bit values cannot wrap past the size check.
        const std::uint64_t offset = record.offset.value();
        const std::uint64_t length = record.length.value();
        if (offset + length > file.size())
            return {};
        std::uint32_t tag = 0;
        for (const char c : record.tableTag.c)
            tag = (tag << 8) | std::uint8_t(c);
        // Table offsets count from the start of the file, in a collection too, so base is not
        // added.
        tables.push_back({tag, file.subspan(std::size_t(offset), std::size_t(length)), record.checksum.value()});
    }
    return tables;
}

void buildSfnt(std::vector<SfntTable> tables, const std::function<std::span<std::byte>(std::size_t)> &allocate)
{
    // Readers may search the directory by halves, which needs the tags in ascending order.
    std::ranges::sort(tables, {}, &SfntTable::tag);
    const bool cff = std::ranges::any_of(tables, [](const SfntTable &t) {
        return t.tag == sfntTag("CFF ") || t.tag == sfntTag("CFF2");
    });
    const auto count = std::uint32_t(tables.size());
    std::vector<std::byte> head;
    putOffsetTable(head, cff ? sfntTag("OTTO") : 0x00010000u, count);
    // The first table starts right behind the directory: for 3 tables at 12 + 3 * 16 = 60.
    std::size_t offset = head.size() + tables.size() * sizeof(sfnt::TableRecord);
    for (const SfntTable &table : tables) {
        put32(head, table.tag);
        // Computed from the bytes, not taken from table.checksum, which is 0 for tables a caller
        // gathered without a directory, as decodedWebFont does.
        put32(head, checksum(table.bytes));
        put32(head, std::uint32_t(offset));
        put32(head, std::uint32_t(table.bytes.size()));
        // The directory keeps the true length while the offset moves on by whole words: a table of
        // 5 bytes takes up 8.
        offset += (table.bytes.size() + 3) / 4 * 4;
    }
    const std::span<std::byte> out = allocate(offset);
    // An allocator that returns a span of another size gets nothing written.
    if (out.size() != offset)
        return;
    std::byte *at = std::ranges::copy(head, out.data()).out;
    for (const SfntTable &table : tables) {
        at = std::ranges::copy(table.bytes, at).out;
        // Fills up to the rounding used for the offsets, 3 bytes after a table of 5 and none after
        // one of 8, so each table lands where its record says.
        const std::size_t pad = (4 - table.bytes.size() % 4) % 4;
        at = std::fill_n(at, pad, std::byte{0});
    }
}

std::vector<std::byte> buildSfnt(std::vector<SfntTable> tables)
{
    std::vector<std::byte> out;
    buildSfnt(std::move(tables), [&out](std::size_t size) {
        out.resize(size);
        return std::span<std::byte>(out);
    });
    return out;
}

std::vector<std::byte> extractFace(std::span<const std::byte> file, std::uint32_t faceIndex)
{
    MemorySource source(file);
    SourceWindow window(source);
    // A file that is not a collection already is its own face 0: it is copied byte for byte,
    // without reading its directory.
    if (!SfntFile::isCollection(window))
        return faceIndex == 0 ? std::vector<std::byte>(file.begin(), file.end()) : std::vector<std::byte>();
    std::vector<SfntTable> tables = faceTables(file, faceIndex);
    return tables.empty() ? std::vector<std::byte>() : buildSfnt(std::move(tables));
}

std::vector<std::byte> namingTable(std::u16string_view family, std::u16string_view style)
{
    // PostScript names are printable ASCII without spaces or brackets.
    std::u16string postscript;
    for (const char16_t c : std::u16string(family) + u"-" + std::u16string(style)) {
        // Family "Foo (a.ttf)" with style "Bold" becomes "Fooa.ttf-Bold". The min below makes the
        // resize only ever shorten the name.
        if (c > 32 && c < 127 && std::u16string_view(u"[](){}<>/%").find(c) == std::u16string_view::npos)
            postscript += c;
    }
    postscript.resize(std::min<std::size_t>(postscript.size(), 63));
    const std::u16string full = std::u16string(family) + u" " + std::u16string(style);
    const std::u16string_view strings[] = {family, style, full, postscript};
    const std::uint16_t ids[] = {1, 2, 4, 6};
    constexpr std::uint32_t records = 4;
    std::vector<std::byte> out;
    put16(out, 0);
    put16(out, records);
    // The strings start behind the 6-byte header and four 12-byte records, at 54.
    put16(out, 6 + records * 12);
    std::uint32_t at = 0;
    for (std::uint32_t i = 0; i < records; ++i) {
        // Windows, Unicode BMP, English (United States).
        put16(out, 3);
        put16(out, 1);
        put16(out, 0x409);
        put16(out, ids[i]);
        // Lengths are in bytes, two per UTF-16 unit. The cap of 2000 units keeps the lengths and
        // offsets within their 16-bit fields, and the loop that writes the text must cut at the
        // same point. "Foo" and "Bold" give lengths 6 and 8 at offsets 0 and 6.
        const auto bytes = std::uint32_t(std::min<std::size_t>(strings[i].size(), 2000) * 2);
        put16(out, bytes);
        put16(out, at);
        at += bytes;
    }
    for (const std::u16string_view text : strings) {
        for (const char16_t c : text.substr(0, 2000))
            put16(out, c);
    }
    return out;
}

std::vector<std::byte> renamedHead(std::span<const std::byte> file, std::span<const FaceRename> names)
{
    if (names.empty())
        return {};
    MemorySource source(file);
    SourceWindow window(source);
    struct Face
    {
        std::vector<SfntTable> tables; // the engine's tables, sorted, the naming table last
        std::vector<std::byte> name;
    };
    std::vector<Face> faces;
    // A face listed many times is read once.
    std::vector<std::pair<std::uint64_t, std::vector<SfntTable>>> read;
    for (std::uint32_t i = 0; i < names.size(); ++i) {
        // A missing face gets a key of all ones; faceTables then finds nothing for it and the
        // whole call returns empty.
        const std::uint64_t base = SfntFile::faceOffset(window, i).value_or(~std::uint64_t(0));
        auto known = std::ranges::find(read, base, &std::pair<std::uint64_t, std::vector<SfntTable>>::first);
        if (known == read.end()) {
            std::vector<SfntTable> tables;
            for (const SfntTable &table : faceTables(file, i)) {
                // The file's own naming table is left out because a new one replaces it, and of
                // records with the same tag the first is kept.
                if (isEngineTable(table.tag) && table.tag != sfntTag("name")
                    && std::ranges::find(tables, table.tag, &SfntTable::tag) == tables.end())
                    tables.push_back(table);
            }
            if (tables.empty())
                return {};
            std::ranges::sort(tables, {}, &SfntTable::tag);
            read.emplace_back(base, std::move(tables));
            // emplace_back may have moved the elements, so the iterator is taken anew.
            known = read.end() - 1;
        }
        faces.push_back({known->second, namingTable(names[i].family, names[i].style)});
    }
    // Offset tables and directories, then the naming tables, then file.
    const auto count = std::uint32_t(faces.size());
    const bool collection = count > 1;
    // Sizes are worked out before anything is written, because directories hold absolute offsets.
    // Two faces of 10 kept tables each: the collection header takes 20 bytes, each directory 12 +
    // 11 * 16 = 188, so they start at 20 and 208 and the naming tables at 396.
    std::size_t size = collection ? 12 + 4 * std::size_t(count) : 0;
    std::vector<std::size_t> directoryAt;
    for (const Face &face : faces) {
        directoryAt.push_back(size);
        size += sizeof(sfnt::OffsetTable) + (face.tables.size() + 1) * sizeof(sfnt::TableRecord);
    }
    std::vector<std::size_t> nameAt;
    for (const Face &face : faces) {
        nameAt.push_back(size);
        size += (face.name.size() + 3) / 4 * 4;
    }
    const std::size_t headSize = size; // a multiple of 4: the file's tables keep their alignment
    // Offsets have 32 bits, so head and file together must fit in them.
    if (headSize + file.size() > 0xFFFFFFFFu)
        return {};
    std::vector<std::byte> head;
    head.reserve(headSize);
    if (collection) {
        put32(head, sfntTag("ttcf"));
        put32(head, 0x00010000u);
        put32(head, count);
        for (const std::size_t at : directoryAt)
            put32(head, std::uint32_t(at));
    }
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Face &face = faces[i];
        const bool cff = std::ranges::any_of(face.tables, [](const SfntTable &t) {
            return t.tag == sfntTag("CFF ") || t.tag == sfntTag("CFF2");
        });
        putOffsetTable(head, cff ? sfntTag("OTTO") : 0x00010000u, std::uint32_t(face.tables.size() + 1));
        bool named = false;
        // Slots the new naming table into tag order, between "maxp" and "post" for example. named
        // keeps it to one record; if no kept tag sorts after "name", it is written after the loop.
        const auto putName = [&] {
            put32(head, sfntTag("name"));
            put32(head, checksum(face.name));
            put32(head, std::uint32_t(nameAt[i]));
            put32(head, std::uint32_t(face.name.size()));
            named = true;
        };
        for (const SfntTable &table : face.tables) {
            if (!named && table.tag > sfntTag("name"))
                putName();
            put32(head, table.tag);
            // Taken over from the file's directory, which avoids summing the table's bytes again.
            put32(head, table.checksum);
            // The table's place in file, shifted by the head: one at 1000 behind a head of 396
            // bytes is listed at 1396.
            put32(head, std::uint32_t(headSize + std::size_t(table.bytes.data() - file.data())));
            put32(head, std::uint32_t(table.bytes.size()));
        }
        if (!named)
            putName();
    }
    // Must follow the same order and padding as nameAt above, so that head ends at exactly
    // headSize.
    for (const Face &face : faces) {
        head.insert(head.end(), face.name.begin(), face.name.end());
        head.resize((head.size() + 3) / 4 * 4, std::byte{0});
    }
    return head;
}

} // namespace quillmere
