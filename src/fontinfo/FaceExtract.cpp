#include "fontinfo/FaceExtract.h"

#include "base/RandomAccessSource.h"
#include "fontinfo/SfntFile.h"
#include "fontinfo/SourceWindow.h"

#include <algorithm>
#include <bit>

namespace quillmere {

namespace {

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
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < bytes.size() ? std::to_integer<std::uint32_t>(bytes[i + k]) : 0);
        sum += word;
    }
    return sum;
}

} // namespace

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
    if (count == 0 || first + count * sizeof(sfnt::TableRecord) > file.size())
        return {};
    std::vector<SfntTable> tables;
    for (std::size_t i = 0; i < count; ++i) {
        sfnt::TableRecord record;
        window.read(first + i * sizeof record, record);
        const std::uint64_t offset = record.offset.value();
        const std::uint64_t length = record.length.value();
        if (offset + length > file.size())
            return {};
        std::uint32_t tag = 0;
        for (const char c : record.tableTag.c)
            tag = (tag << 8) | std::uint8_t(c);
        tables.push_back({tag, file.subspan(std::size_t(offset), std::size_t(length))});
    }
    return tables;
}

void buildSfnt(std::vector<SfntTable> tables, const std::function<std::span<std::byte>(std::size_t)> &allocate)
{
    std::ranges::sort(tables, {}, &SfntTable::tag);
    const bool cff = std::ranges::any_of(tables, [](const SfntTable &t) {
        return t.tag == sfntTag("CFF ") || t.tag == sfntTag("CFF2");
    });
    const auto count = std::uint32_t(tables.size());
    const std::uint32_t power = count == 0 ? 1 : std::bit_floor(count);
    std::vector<std::byte> head;
    put32(head, cff ? sfntTag("OTTO") : 0x00010000u);
    put16(head, count);
    put16(head, power * 16);
    put16(head, std::uint32_t(std::countr_zero(power)));
    put16(head, count * 16 - power * 16);
    std::size_t offset = head.size() + tables.size() * sizeof(sfnt::TableRecord);
    for (const SfntTable &table : tables) {
        put32(head, table.tag);
        put32(head, checksum(table.bytes));
        put32(head, std::uint32_t(offset));
        put32(head, std::uint32_t(table.bytes.size()));
        offset += (table.bytes.size() + 3) / 4 * 4;
    }
    const std::span<std::byte> out = allocate(offset);
    if (out.size() != offset)
        return;
    std::byte *at = std::ranges::copy(head, out.data()).out;
    for (const SfntTable &table : tables) {
        at = std::ranges::copy(table.bytes, at).out;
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
    put16(out, 6 + records * 12);
    std::uint32_t at = 0;
    for (std::uint32_t i = 0; i < records; ++i) {
        // Windows, Unicode BMP, English (United States).
        put16(out, 3);
        put16(out, 1);
        put16(out, 0x409);
        put16(out, ids[i]);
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

std::vector<SfntTable> withNamingTable(std::vector<SfntTable> tables, std::span<const std::byte> name)
{
    std::erase_if(tables, [](const SfntTable &table) { return table.tag == sfntTag("name"); });
    tables.push_back({sfntTag("name"), name});
    return tables;
}

} // namespace quillmere
