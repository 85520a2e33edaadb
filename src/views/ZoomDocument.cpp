#include "views/ZoomDocument.h"

#include "views/SampleStyle.h"

#include <QTextCursor>
#include <QTextDocument>

namespace quillmere {

namespace {

constexpr int LabelSize = 8;
constexpr int ViewSize = 8;
constexpr int NoticeSize = 10;
constexpr std::uint8_t Bold = 1;

// A character format in the family at the size with the style flags: never
// a glyph from another font, so a family's gaps show as its own.
QTextCharFormat formatOf(const QString &family, int pointSize, std::uint8_t flags, const QColor &colour,
                         const QString &styleName = {})
{
    QTextCharFormat format;
    format.setFont(SampleStyle{.pointSize = pointSize, .flags = flags}.font(family, styleName));
    format.setForeground(colour);
    return format;
}

} // namespace

QString zoomLabel(int pointSize)
{
    return QString::number(pointSize).leftJustified(4, QLatin1Char(' '), true);
}

QFont ZoomDocument::viewFont() const
{
    if (!m_source.hasFont)
        return SampleStyle{.pointSize = ViewSize}.font(m_source.uiFamily);
    return SampleStyle{.pointSize = ViewSize, .flags = m_source.flags}.font(m_source.family, m_source.styleName);
}

void ZoomDocument::build(QTextDocument &document) const
{
    document.clear();
    QTextCursor cursor(&document);
    // One change for the layout to take in, not one per insertion.
    cursor.beginEditBlock();
    const QColor colour = SampleStyle::colour(m_source.textColor);
    if (m_source.hasFont) {
        bool first = true;
        for (const int size : ZoomSizes) {
            if (!first)
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            first = false;
            AppendZoomLine(cursor, zoomLabel(size) + m_source.sampleText, colour, size);
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        }
    } else {
        cursor.insertText(QString::fromLatin1(SelectedListEmpty), formatOf(m_source.uiFamily, NoticeSize, Bold, colour));
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
    cursor.endEditBlock();
}

void ZoomDocument::AppendZoomLine(QTextCursor &cursor, const QString &line, const QColor &colour, int size) const
{
    // The labels are small and plain whatever the sample's style.
    cursor.insertText(line.left(3), formatOf(m_source.labelFamily, LabelSize, 0, SampleStyle::colour(m_source.textColor)));
    // The fourth character keeps the view's own format.
    cursor.insertText(line.mid(3, 1), QTextCharFormat());
    cursor.insertText(line.mid(4), formatOf(m_source.family, size, m_source.flags, colour, m_source.styleName));
}

QTextCharFormat ZoomDocument::sampleFormat(int pointSize) const
{
    return formatOf(m_source.family, pointSize, m_source.flags, SampleStyle::colour(m_source.textColor),
                    m_source.styleName);
}

} // namespace quillmere
