/*
 * Finds the naming table of one face and decodes its Windows English (US) strings. Each reader
 * works in two passes over one SourceWindow: forEachEnglishRecord hands over the matching records,
 * and only after that walk does readString fetch and decode the chosen strings. The readers differ
 * in which records they keep: the last of an ID, the first of an ID, or all that have a label. A
 * missing table gives an empty result, not an error.
 */
#include "fontinfo/NameTable.h"

#include "base/Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

namespace quillmere {

namespace {

// The position in the array is the name ID, so an entry may be blanked but not removed. An empty
// label keeps ReadReportNames from collecting that ID.
constexpr std::array<std::string_view, 21> kLabels{
    "Copyright",
    "",
    "",
    "Unique font identifier",
    "Full font name",
    "Version",
    "Postscript name",
    "Trademark",
    "Manufacturer",
    "Designer",
    "Description",
    "URL vendor",
    "URL designer",
    "License description",
    "License info URL",
    "Reserved",
    "Preferred family",
    "Preferred subfamily",
    "",
    "Sample text",
    "PostScript CID findfont name",
};

// One naming record as the profiles need it, with its string's file offset.
struct Record
{
    std::uint16_t nameId = 0;
    std::uint16_t length = 0;
    // Table offset, storage offset and string offset summed: a table at 1000 with storage at 30
    // and a string at 12 gives 1042. 64 bits keep the sum from wrapping.
    std::uint64_t stringAt = 0;
};

// Calls accept(record) for every platform-3, English (US) record of the
// table at location, in file order; records cut by the end of the file read
// their missing fields as 0.
template<typename Accept>
void forEachEnglishRecord(SourceWindow &window, const TableLocation &location, Accept accept)
{
    // Usually the whole table comes in with this one read.
    window.prefetch(location.offset, std::max<std::uint64_t>(location.length, sizeof(sfnt::NameHeader)));
    sfnt::NameHeader header;
    // Version and count, the first four bytes, must be inside the file; without a count there is
    // nothing to walk.
    if (window.read(location.offset, header) < offsetof(sfnt::NameHeader, storageOffset))
        return;
    const std::uint64_t count = header.count.value();
    const std::uint64_t storage = location.offset + header.storageOffset.value();
    const std::uint64_t first = location.offset + sizeof header;
    // accept must not read through the window while this loop runs, as that may move the window
    // away from these records.
    const ByteReader records(window.get(first, count * sizeof(sfnt::NameRecord)));
    for (std::uint64_t k = 0; k < count; ++k) {
        sfnt::NameRecord raw;
        // The first record wholly past the end stops the walk, so a false count of 65535 costs
        // nothing in a short file. A record with only four bytes inside reads language 0 and is
        // passed over.
        if (sfnt::readLayout(records, k * sizeof raw, raw) == 0)
            break;
        if (raw.platformId.value() != kPlatformWindows || raw.languageId.value() != kLanguageEnglishUS)
            continue;
        accept(Record{raw.nameId.value(), raw.length.value(), storage + raw.stringOffset.value()});
    }
}

std::string readString(SourceWindow &window, const Record &record, std::size_t buffer)
{
    // The profile's buffer bounds the read; the odd-length rule applies to
    // the length that fits.
    const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(record.length, buffer));
    return DecodeNameString(window.get(record.stringAt, length), length);
}

} // namespace

std::string_view NameLabel(std::uint16_t nameId)
{
    return nameId < kLabels.size() ? kLabels[nameId] : std::string_view();
}

std::string DecodeNameString(std::span<const std::byte> bytes, std::uint32_t length)
{
    const std::uint32_t half = length / 2;
    // Length 7 has half 3, which is odd, so it takes 4 units; length 5 has half 2 and takes 2.
    const std::uint32_t units = half + ((length % 2 == 1 && half % 2 == 1) ? 1 : 0);
    const std::size_t inside = std::min<std::size_t>(bytes.size(), length);
    // Counts a unit as soon as its first byte is inside. With length 8 but only 5 bytes present,
    // units is 4 and take is 3, the third unit being half there.
    const std::size_t take = std::min<std::size_t>(units, (inside + 1) / 2);
    if (inside >= 2 * take)
        return utf16beToUtf8(bytes.first(2 * take));
    // The last unit reaches past the string or the file: its missing byte is 0.
    std::vector<std::byte> padded(2 * take);
    // At this point inside is exactly 2 * take - 1, so the copy fits and leaves one zero byte at
    // the end.
    std::memcpy(padded.data(), bytes.data(), inside);
    return utf16beToUtf8(padded);
}

std::optional<TableLocation> LocateNameTable(SourceWindow &window, std::uint32_t faceIndex)
{
    return SfntFile::findTable(window, faceIndex, "name");
}

std::optional<TableLocation> LocateNameTable(RandomAccessSource &source, std::uint32_t faceIndex)
{
    SourceWindow window(source);
    return LocateNameTable(window, faceIndex);
}

IndexNames ReadIndexNames(SourceWindow &window, std::uint32_t faceIndex)
{
    const auto location = LocateNameTable(window, faceIndex);
    if (!location)
        return {};
    // The last record of each ID wins, so only those three are decoded.
    std::optional<Record> family, subfamily, fullName;
    // Later records overwrite earlier ones. If the winner's string lies outside the file, the name
    // stays empty; an earlier duplicate is not tried.
    forEachEnglishRecord(window, *location, [&](const Record &record) {
        switch (record.nameId) {
        case 1: family = record; break;
        case 2: subfamily = record; break;
        case 4: fullName = record; break;
        default: break;
        }
    });
    IndexNames names;
    if (family)
        names.family = readString(window, *family, kIndexStringBuffer);
    if (subfamily)
        names.subfamily = readString(window, *subfamily, kIndexStringBuffer);
    if (fullName)
        names.fullName = readString(window, *fullName, kIndexStringBuffer);
    return names;
}

IndexNames ReadIndexNames(RandomAccessSource &source, std::uint32_t faceIndex)
{
    SourceWindow window(source);
    return ReadIndexNames(window, faceIndex);
}

ReportNames ReadReportNames(SourceWindow &window, std::uint32_t faceIndex, ReportLimits limits)
{
    ReportNames result;
    const auto location = LocateNameTable(window, faceIndex);
    if (!location)
        return result;
    // Records first (the window may move while strings are read), then strings.
    std::vector<Record> accepted;
    forEachEnglishRecord(window, *location, [&](const Record &record) {
        if (!NameLabel(record.nameId).empty())
            accepted.push_back(record);
    });
    std::size_t textBytes = 0;
    for (const Record &record : accepted) {
        // Checked before decoding, so truncated is set only when a further record is waiting:
        // exactly maxEntries records are not a truncation.
        if (result.entries.size() >= limits.maxEntries) {
            result.truncated = true;
            break;
        }
        std::string text = readString(window, record, kReportStringBuffer);
        // A text that would pass the limit is left out whole and ends the reading, even if a
        // later, shorter one would fit. Labels do not count towards the total.
        if (textBytes + text.size() > limits.maxTextBytes) {
            result.truncated = true;
            break;
        }
        textBytes += text.size();
        result.entries.push_back({record.nameId, NameLabel(record.nameId), std::move(text)});
    }
    return result;
}

std::map<std::uint16_t, std::string> ReadNamesById(SourceWindow &window, std::uint32_t faceIndex,
                                                   std::span<const std::uint16_t> ids)
{
    std::map<std::uint16_t, std::string> names;
    const auto location = ids.empty() ? std::nullopt : LocateNameTable(window, faceIndex);
    if (!location)
        return names;
    const std::set<std::uint16_t> wanted(ids.begin(), ids.end());
    std::map<std::uint16_t, Record> first;
    // emplace leaves an existing key alone, so the first record of an ID stays, the opposite of
    // ReadIndexNames.
    forEachEnglishRecord(window, *location, [&](const Record &record) {
        if (wanted.contains(record.nameId))
            first.emplace(record.nameId, record);
    });
    for (const auto &[nameId, record] : first)
        names.emplace(nameId, readString(window, record, kIndexStringBuffer));
    return names;
}

ReportNames ReadReportNames(RandomAccessSource &source, std::uint32_t faceIndex, ReportLimits limits)
{
    SourceWindow window(source);
    return ReadReportNames(window, faceIndex, limits);
}

} // namespace quillmere
