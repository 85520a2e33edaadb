#include "views/FaceCache.h"

#include <QImage>
#include <QPainter>

namespace quillmere {

void FaceCache::setStyle(const SampleStyle &style)
{
    if (style.pointSize == m_style.pointSize && style.flags == m_style.flags) {
        m_style = style;
        return;
    }
    m_style = style;
    m_fonts.clear();
}

const QFont &FaceCache::font(const QString &family)
{
    auto it = m_fonts.find(family);
    if (it == m_fonts.end()) {
        if (m_fonts.size() >= m_capacity)
            m_fonts.clear();
        it = m_fonts.insert(family, m_style.font(family));
    }
    return *it;
}

void FaceCache::preload(const QString &family, const QString &text)
{
    if (m_fonts.contains(family))
        return;
    // Drawing once opens the face and fills Qt's glyph cache: the cost the
    // first paint of the row would otherwise pay.
    const QFont &f = font(family);
    if (m_scratch.isNull())
        m_scratch = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&m_scratch);
    painter.setFont(f);
    painter.drawText(QPointF(0, 48), text);
}

} // namespace quillmere
