#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillmere {

// The settings record, kept as the raw 1092-byte little-endian image that
// "QLMR.cfg" holds. Fields are read and written in place at their declared
// offsets; bytes no command touches (fillers, reserved fields, the bytes
// behind a text's terminating zero) are written back as they were read, so
// files of other versions of the program survive a run. Values out of range
// are made safe where they are used, never here.
class TConfigRecord
{
public:
    static constexpr std::size_t Size = 1092;
    static constexpr std::int32_t ValidSignature = 200;
    static constexpr std::size_t PathFieldSize = 512;

    // Declared offsets, in file order.
    enum Offset : std::size_t {
        OffSignature = 0,
        OffColWidthAll = 4,
        OffColWidthSel = 8,
        OffReserved12 = 12, // six reserved 32-bit values up to offset 35
        OffMaximizeAtStart = 36,
        OffColumnHeaders = 37,
        OffTextColor = 40,
        OffBackColor = 44,
        OffFontSize = 48,
        OffFontStyle = 50,
        OffTextAlign = 51,
        OffNumberMode = 52,
        OffCurrentChar = 54,
        OffReservedByte56 = 56,
        OffReservedPath1 = 57,
        OffReservedPath2 = 569,
        OffMinimizeToTray = 1081,
        OffReservedFlag1082 = 1082,
        OffReservedFlag1083 = 1083,
        OffTabSelectedVisible = 1084,
        OffTabZoomVisible = 1085,
        OffTabCharMapVisible = 1086,
        OffTabInfoVisible = 1087,
        OffReservedFlag1088 = 1088,
    };

    // A fresh record: all zero, as in a new process.
    TConfigRecord() = default;

    // The first Size bytes of data, or nothing when data is shorter. The
    // signature is not checked here (see isValid).
    [[nodiscard]] static std::optional<TConfigRecord> fromBytes(std::span<const std::byte> data);

    // Sets every field to its default; fillers and the bytes behind the text
    // terminators keep what the record held. programFolder ends with "/".
    void SetDefaultSettings(std::string_view programFolder);

    // The one normalisation a save makes: reserved byte 56 of 255 becomes 0.
    void prepareForSave();

    [[nodiscard]] bool isValid() const { return Signature() == ValidSignature; }
    [[nodiscard]] std::span<const std::byte> bytes() const { return m_bytes; }

    [[nodiscard]] std::int32_t Signature() const { return i32(OffSignature); }
    [[nodiscard]] std::int32_t ColWidthAll() const { return i32(OffColWidthAll); }
    [[nodiscard]] std::int32_t ColWidthSel() const { return i32(OffColWidthSel); }
    [[nodiscard]] std::uint8_t MaximizeAtStart() const { return u8(OffMaximizeAtStart); }
    [[nodiscard]] std::uint8_t ColumnHeaders() const { return u8(OffColumnHeaders); }
    [[nodiscard]] std::uint32_t TextColor() const { return u32(OffTextColor); }
    [[nodiscard]] std::uint32_t BackColor() const { return u32(OffBackColor); }
    [[nodiscard]] std::uint16_t FontSize() const { return static_cast<std::uint16_t>(u32n(OffFontSize, 2)); }
    [[nodiscard]] std::uint8_t FontStyle() const { return u8(OffFontStyle); }
    [[nodiscard]] std::uint8_t TextAlign() const { return u8(OffTextAlign); }
    [[nodiscard]] std::uint8_t NumberMode() const { return u8(OffNumberMode); }
    [[nodiscard]] std::int16_t CurrentChar() const { return static_cast<std::int16_t>(u32n(OffCurrentChar, 2)); }
    [[nodiscard]] std::uint8_t MinimizeToTray() const { return u8(OffMinimizeToTray); }
    [[nodiscard]] std::uint8_t TabSelectedVisible() const { return u8(OffTabSelectedVisible); }
    [[nodiscard]] std::uint8_t TabZoomVisible() const { return u8(OffTabZoomVisible); }
    [[nodiscard]] std::uint8_t TabCharMapVisible() const { return u8(OffTabCharMapVisible); }
    [[nodiscard]] std::uint8_t TabInfoVisible() const { return u8(OffTabInfoVisible); }
    // The visibility flag of page 1..4 (Selected, Zoom, CharMap, Info).
    [[nodiscard]] std::uint8_t tabVisible(int page) const;
    // A reserved path up to its first zero (or the whole field).
    [[nodiscard]] std::string_view reservedPath(int which) const;
    [[nodiscard]] std::uint8_t byteAt(std::size_t offset) const { return u8(offset); }

    void setColWidthAll(std::int32_t v) { store(OffColWidthAll, std::uint32_t(v), 4); }
    void setColWidthSel(std::int32_t v) { store(OffColWidthSel, std::uint32_t(v), 4); }
    void setMaximizeAtStart(bool v) { store(OffMaximizeAtStart, v, 1); }
    void setColumnHeaders(bool v) { store(OffColumnHeaders, v, 1); }
    void setTextColor(std::uint32_t v) { store(OffTextColor, v, 4); }
    void setBackColor(std::uint32_t v) { store(OffBackColor, v, 4); }
    void setFontSize(std::uint16_t v) { store(OffFontSize, v, 2); }
    void setFontStyle(std::uint8_t v) { store(OffFontStyle, v, 1); }
    void setTextAlign(std::uint8_t v) { store(OffTextAlign, v, 1); }
    void setNumberMode(std::uint8_t v) { store(OffNumberMode, v, 1); }
    void setCurrentChar(std::int16_t v) { store(OffCurrentChar, std::uint16_t(v), 2); }
    void setMinimizeToTray(bool v) { store(OffMinimizeToTray, v, 1); }
    void setTabVisible(int page, bool v);

private:
    [[nodiscard]] std::uint8_t u8(std::size_t offset) const;
    [[nodiscard]] std::uint32_t u32(std::size_t offset) const { return u32n(offset, 4); }
    [[nodiscard]] std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }
    [[nodiscard]] std::uint32_t u32n(std::size_t offset, std::size_t width) const;
    void store(std::size_t offset, std::uint64_t value, std::size_t width);
    void storeText(std::size_t offset, std::string_view text);

    std::array<std::byte, Size> m_bytes{};
};

} // namespace quillmere
