/*
 * Turns the packed numbers of a style record into Qt colours, alignments and fonts, working from
 * the current fields at each call.
 */
#include "views/SampleStyle.h"

#include <algorithm>

namespace quillmere {

QColor SampleStyle::colour(std::uint32_t value)
{
    // For example, 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

std::uint16_t SampleStyle::resizedListSize(int size, int change)
{
    // The sum is made in 64 bits so that it cannot overflow before the clamp; 12 with a change of
    // -5 gives 10.
    return std::uint16_t(std::clamp(std::int64_t(size) + change, std::int64_t(MinListSize), std::int64_t(UINT16_MAX)));
}

int SampleStyle::drawableSize(int pointSize)
{
    return std::clamp(pointSize, 1, 1000);
}

Qt::Alignment SampleStyle::alignment() const
{
    switch (align) {
    case 0:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    }
}

QFont SampleStyle::font(const QString &family, const QString &styleName) const
{
    QFont font;
    // Set the family list explicitly so that no substitute list is merged in.
    font.setFamilies({family});
    font.setPointSize(drawableSize(pointSize));
    font.setBold(flags & 1);
    font.setItalic(flags & 2);
    font.setUnderline(flags & 4);
    font.setStrikeOut(flags & 8);
    font.setStyleStrategy(QFont::NoFontMerging);
    // Once a style name is set, Qt matches the face by it and ignores weight and slant in the
    // matching.
    if (!styleName.isEmpty())
        font.setStyleName(styleName);
    return font;
}

} // namespace quillmere
