#pragma once

#include "views/SampleStyle.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace quillmere {

// The sample fonts of the rows, one QFont per family in the current style:
// the one way a list family's face reaches the painters. Building a QFont
// and resolving its face costs more than drawing a row, so the fonts are
// kept; a change of style empties the cache.
class FaceCache
{
public:
    // The family Qt draws a list family in ("Default" is no family of its own).
    using Resolve = std::function<QString(const QString &family)>;
    // Makes Qt able to draw the needed families in a style, all in one
    // batch; when any is new to Qt, the families ahead go in the same batch.
    using Prepare = std::function<void(const QStringList &needed, const QStringList &ahead, bool bold, bool italic)>;

    // The style name that picks a family's own face in a style (empty for
    // nearly every family: see FaceNames::styleName).
    using StyleName = std::function<QString(const QString &family, bool bold, bool italic)>;

    explicit FaceCache(int capacity = 4096) : m_capacity(capacity) {}

    void setHooks(Resolve resolve, Prepare prepare);
    void setStyleNames(StyleName styleName);
    void setStyle(const SampleStyle &style);
    // The installed fonts changed: fonts are made anew.
    void clear() { m_fonts.clear(); }
    [[nodiscard]] const SampleStyle &style() const { return m_style; }
    // Before a paint: the families about to be drawn reach Qt together,
    // with those likely to be drawn next.
    void prepare(const QStringList &needed, const QStringList &ahead = {});
    [[nodiscard]] const QFont &font(const QString &family);
    // Loads the family's face ahead of its first drawing.
    void preload(const QString &family, const QString &text);
    [[nodiscard]] bool contains(const QString &family) const { return m_fonts.contains(family); }

private:
    [[nodiscard]] QString resolved(const QString &family) const;

    SampleStyle m_style;
    QHash<QString, QFont> m_fonts;
    QImage m_scratch;
    int m_capacity;
    Resolve m_resolve;
    Prepare m_prepare;
    StyleName m_styleName;
};

} // namespace quillmere
