#pragma once

#include <QColor>
#include <QFont>

#include <cstdint>

namespace quillmere {

// How the samples are drawn: size, style flags, colours and alignment, as
// the settings record holds them. Values out of range are made safe here,
// where they are used; the record keeps its bytes.
struct SampleStyle
{
    int pointSize = 18;
    std::uint8_t flags = 0; // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    std::uint32_t textColor = 0;
    std::uint32_t backColor = 0xFFFFFF;
    std::uint8_t align = 2; // 0 left, 1 right, 2 centre

    // The smallest size the size commands go down to.
    static constexpr int MinListSize = 10;
    // The size after a size command: at least MinListSize and at most what
    // the record's 16-bit field holds.
    [[nodiscard]] static std::uint16_t resizedListSize(int size, int change);

    // A record colour (red in the low byte) as a QColor; the high byte is ignored.
    [[nodiscard]] static QColor colour(std::uint32_t value);
    // Sizes are limited to what a font engine can draw.
    [[nodiscard]] static int drawableSize(int pointSize);
    [[nodiscard]] Qt::Alignment alignment() const;
    // The row's family in this style, with no fallback to other fonts for
    // glyphs the family lacks. A style name, where given, picks the face
    // itself (a family Qt knows only as another name of a face).
    [[nodiscard]] QFont font(const QString &family, const QString &styleName = {}) const;
};

} // namespace quillmere
