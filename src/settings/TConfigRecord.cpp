/*
 * Keeps a settings record as one fixed-size byte image whose fields are read and changed in place
 * by offset. fromBytes copies an existing image and SetDefaultSettings fills in starting values.
 * Changes go through store, which writes little-endian numbers, or storeText, which ends a path
 * with a zero; bytes that neither touches keep what they held.
 */
#include "settings/TConfigRecord.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Text.h"

#include <algorithm>
#include <cstring>

namespace quillmere {

std::optional<TConfigRecord> TConfigRecord::fromBytes(std::span<const std::byte> data)
{
    ByteReader reader(data);
    // Input shorter than Size gives no record at all, rather than a partly filled one.
    const auto image = reader.bytes(Size);
    if (!image)
        return std::nullopt;
    TConfigRecord record;
    std::copy(image->begin(), image->end(), record.m_bytes.begin());
    return record;
}

void TConfigRecord::SetDefaultSettings(std::string_view programFolder)
{
    store(OffSignature, ValidSignature, 4);
    store(OffColWidthAll, 200, 4);
    store(OffColWidthSel, 200, 4);
    const std::uint32_t reserved[] = {180, 92, 180, 220, 225, 280};
    for (std::size_t i = 0; i < std::size(reserved); ++i)
        store(OffReserved12 + 4 * i, reserved[i], 4);
    store(OffMaximizeAtStart, 1, 1);
    store(OffColumnHeaders, 0, 1);
    // 9767936 is 0x950C00 with red in the lowest byte, so the field holds 00 0C 95 00.
    store(OffTextColor, 9767936, 4); // red 0, green 12, blue 149
    store(OffBackColor, 0xFFFFFF, 4);
    store(OffFontSize, 18, 2);
    store(OffFontStyle, 0, 1);
    store(OffTextAlign, 2, 1);
    store(OffNumberMode, 0, 1);
    store(OffCurrentChar, 32, 2);
    store(OffReservedByte56, 0, 1);
    // The subfolder is appended directly, so programFolder must end in a slash: "/opt/q/" becomes
    // "/opt/q/Uninstalled Fonts/".
    std::string path(programFolder);
    path += "Uninstalled Fonts/";
    storeText(OffReservedPath1, path);
    storeText(OffReservedPath2, path);
    store(OffMinimizeToTray, 0, 1);
    store(OffReservedFlag1082, 1, 1);
    store(OffReservedFlag1083, 1, 1);
    store(OffTabSelectedVisible, 0, 1);
    store(OffTabZoomVisible, 1, 1);
    store(OffTabCharMapVisible, 1, 1);
    store(OffTabInfoVisible, 1, 1);
    store(OffReservedFlag1088, 1, 1);
}

void TConfigRecord::prepareForSave()
{
    if (u8(OffReservedByte56) == 255)
        store(OffReservedByte56, 0, 1);
}

std::uint8_t TConfigRecord::tabVisible(int page) const
{
    // Pages 1 to 4 are the four bytes right after OffReservedFlag1083; without the range test,
    // page 0 would reach that flag itself.
    return page >= 1 && page <= 4 ? u8(OffReservedFlag1083 + std::size_t(page)) : 0;
}

void TConfigRecord::setTabVisible(int page, bool v)
{
    if (page >= 1 && page <= 4)
        store(OffReservedFlag1083 + std::size_t(page), v, 1);
}

std::string_view TConfigRecord::reservedPath(int which) const
{
    const std::size_t offset = which == 0 ? OffReservedPath1 : OffReservedPath2;
    const char *text = reinterpret_cast<const char *>(m_bytes.data() + offset);
    // strnlen stays inside the field even when a loaded image has no zero there. The view points
    // into the record and must not outlive it.
    return {text, ::strnlen(text, PathFieldSize)};
}

std::uint8_t TConfigRecord::u8(std::size_t offset) const
{
    return offset < Size ? std::to_integer<std::uint8_t>(m_bytes[offset]) : 0;
}

std::uint32_t TConfigRecord::u32n(std::size_t offset, std::size_t width) const
{
    ByteReader reader(m_bytes);
    reader.seek(offset);
    // Any width other than 2 reads four bytes; a failed read gives 0.
    if (width == 2)
        return reader.u16le().value_or(0);
    return reader.u32le().value_or(0);
}

void TConfigRecord::store(std::size_t offset, std::uint64_t value, std::size_t width)
{
    storeLE(m_bytes, offset, value, width);
}

// The text goes in with its zero; what lies behind the zero is left alone.
// A path that does not fit is cut on a UTF-8 character boundary.
void TConfigRecord::storeText(std::size_t offset, std::string_view text)
{
    // One byte is held back so that the closing zero always fits the field.
    const std::string_view fitting = cutUtf8(text, PathFieldSize - 1);
    std::memcpy(m_bytes.data() + offset, fitting.data(), fitting.size());
    m_bytes[offset + fitting.size()] = std::byte{0};
}

} // namespace quillmere
