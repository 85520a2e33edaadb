#pragma once

// Reads English (United States) naming records from sfnt files, in two
// profiles: the index profile (family, subfamily and full name of each face,
// for the font file index) and the report profile (every labelled record,
// for the Info report).
//
// What is checked and what is tolerated: nothing in the file is trusted.
// Every offset is summed in 64 bits, so an offset near 2^32 cannot wrap to a
// valid-looking one. A structure or string that lies partly outside the file
// yields the part inside (bytes past the end read as 0); one wholly outside
// yields nothing. Versions, checksums and table lengths are not validated:
// version 0 and 1 naming tables read alike, and a file that is no font at
// all just yields no names. The work per face is bounded: strings are cut
// to the profile's buffer (1024 bytes for the index, 32769 for the report),
// the index profile decodes at most three strings, and the report profile
// stops at ReportLimits, saying so. Nothing is ever thrown or reported.

#include "base/RandomAccessSource.h"
#include "fontinfo/SfntFile.h"
#include "fontinfo/SourceWindow.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

inline constexpr std::uint16_t kPlatformWindows = 3;
inline constexpr std::uint16_t kLanguageEnglishUS = 0x0409;
inline constexpr std::size_t kIndexStringBuffer = 1024;
inline constexpr std::size_t kReportStringBuffer = 32769;

// The index profile's names; a name whose record is absent is empty.
struct IndexNames
{
    std::string family;    // name ID 1
    std::string subfamily; // name ID 2
    std::string fullName;  // name ID 4
    friend bool operator==(const IndexNames &, const IndexNames &) = default;
};

struct NameEntry
{
    std::uint16_t nameId = 0;
    std::string_view label; // NameLabel(nameId), static text
    std::string text;       // UTF-8
    friend bool operator==(const NameEntry &, const NameEntry &) = default;
};

struct ReportLimits
{
    std::size_t maxEntries = 1024;
    std::size_t maxTextBytes = 256 * 1024; // UTF-8 bytes of all entries' texts
};

struct ReportNames
{
    std::vector<NameEntry> entries; // in the order of the records in the file
    bool truncated = false;         // a limit stopped the reading early
};

// The label of a name ID in the Info report, or empty when the ID is never
// shown (1, 2, 18 and 21 and above).
[[nodiscard]] std::string_view NameLabel(std::uint16_t nameId);

// Decodes a record's UTF-16BE string of `length` bytes, of which `bytes`
// holds the part that lies inside the file (possibly fewer). It takes
// round-half-even(length / 2) code units, so an odd length 3, 7, 11, ...
// takes one unit more than lies in the string: that unit's low byte, past
// the string, is 0. Units past the end of the file are dropped.
[[nodiscard]] std::string DecodeNameString(std::span<const std::byte> bytes, std::uint32_t length);

// The naming table of face faceIndex, or none when its directory has no
// record tagged "name" (numTables = 0 included) or the file has no such face.
[[nodiscard]] std::optional<TableLocation> LocateNameTable(SourceWindow &window, std::uint32_t faceIndex = 0);
[[nodiscard]] std::optional<TableLocation> LocateNameTable(RandomAccessSource &source, std::uint32_t faceIndex = 0);

// Platform 3, language 0x0409, IDs 1, 2, 4; the last such record of an ID wins.
[[nodiscard]] IndexNames ReadIndexNames(SourceWindow &window, std::uint32_t faceIndex = 0);
[[nodiscard]] IndexNames ReadIndexNames(RandomAccessSource &source, std::uint32_t faceIndex = 0);

// Platform 3, language 0x0409, every record whose ID has a label, in file
// order, duplicates included.
[[nodiscard]] ReportNames ReadReportNames(SourceWindow &window, std::uint32_t faceIndex = 0,
                                          ReportLimits limits = {});
[[nodiscard]] ReportNames ReadReportNames(RandomAccessSource &source, std::uint32_t faceIndex = 0,
                                          ReportLimits limits = {});

// Platform 3, language 0x0409, the decoded text of the first record of
// each of ids (IDs with no such record are left out): the names that fvar
// axes and instances and stylistic sets refer to.
[[nodiscard]] std::map<std::uint16_t, std::string> ReadNamesById(SourceWindow &window, std::uint32_t faceIndex,
                                                                std::span<const std::uint16_t> ids);

} // namespace quillmere
