#pragma once

#include "views/SampleStyle.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

namespace quillmere {

// The sample fonts of the rows, one QFont per family in the current style.
// Building a QFont and resolving its face costs more than drawing a row, so
// the fonts are kept; a change of style empties the cache.
class FaceCache
{
public:
    explicit FaceCache(int capacity = 4096) : m_capacity(capacity) {}

    void setStyle(const SampleStyle &style);
    [[nodiscard]] const SampleStyle &style() const { return m_style; }
    [[nodiscard]] const QFont &font(const QString &family);
    // Loads the family's face ahead of its first drawing.
    void preload(const QString &family, const QString &text);
    [[nodiscard]] bool contains(const QString &family) const { return m_fonts.contains(family); }

private:
    SampleStyle m_style;
    QHash<QString, QFont> m_fonts;
    QImage m_scratch;
    int m_capacity;
};

} // namespace quillmere
