/*
 * Builds each family's QFont on first request and keeps it for the one style in force. font()
 * draws on the style, the resolver and the style-name hook, so replacing a hook empties m_fonts.
 */
#include "views/FaceCache.h"

#include <QImage>
#include <QPainter>

namespace quillmere {

void FaceCache::setHooks(Resolve resolve, Prepare prepare)
{
    m_resolve = std::move(resolve);
    m_prepare = std::move(prepare);
    m_fonts.clear();
}

void FaceCache::setStyleNames(StyleName styleName)
{
    m_styleName = std::move(styleName);
    m_fonts.clear();
}

QString FaceCache::resolved(const QString &family) const
{
    return m_resolve ? m_resolve(family) : family;
}

void FaceCache::prepare(const QStringList &needed, const QStringList &ahead)
{
    if (!m_prepare)
        return;
    // Names are resolved here just as font() resolves them, so the hook gets the families the
    // fonts will ask for.
    const auto faces = [this](const QStringList &families) {
        QStringList resolvedFamilies;
        resolvedFamilies.reserve(families.size());
        for (const QString &family : families)
            resolvedFamilies.push_back(resolved(family));
        return resolvedFamilies;
    };
    m_prepare(faces(needed), faces(ahead), m_style.flags & 1, m_style.flags & 2);
}

void FaceCache::setStyle(const SampleStyle &style)
{
    // Only a new point size or new flags empty the cache; a style differing elsewhere is stored
    // and the fonts stay.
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
        // A full cache is emptied whole. A reference returned by font() may therefore dangle after
        // the next call for another family, so use it at once or copy the QFont.
        if (m_fonts.size() >= m_capacity)
            m_fonts.clear();
        const bool bold = m_style.flags & 1, italic = m_style.flags & 2;
        const QString styleName = m_styleName ? m_styleName(family, bold, italic) : QString();
        it = m_fonts.insert(family, m_style.font(resolved(family), styleName));
    }
    return *it;
}

void FaceCache::preload(const QString &family, const QString &text)
{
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
