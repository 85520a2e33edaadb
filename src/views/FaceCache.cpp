#include "views/FaceCache.h"

#include <QFontMetricsF>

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
    // Measuring makes Qt open the face and load its metrics and the glyphs'
    // cache entries, the cost the first paint would otherwise pay.
    const QFont &f = font(family);
    QFontMetricsF metrics(f);
    (void)metrics.horizontalAdvance(text);
}

} // namespace quillmere
