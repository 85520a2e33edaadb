#include "ui/painting/SampleDelegate.h"

#include "fontlist/FamilyListModel.h"
#include "views/FaceCache.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// How a sample is drawn: in which font (the row's, or a smaller size of
// it), from which point of its baseline.
struct SamplePlace
{
    QFont font;
    QPointF origin;
};

// The ink of text, relative to the start of its baseline: the glyphs' own
// extent, not the line's, for a face may draw far above its ascent or below
// its descent (stacked marks, a sloping Nastaliq word). An underline is ink
// too.
QRectF inkOf(const QFont &font, const QPaintDevice *device, const QString &text)
{
    const QFontMetricsF metrics(font, device);
    QRectF ink = metrics.tightBoundingRect(text);
    if (font.underline() && !ink.isEmpty())
        ink.setBottom(std::max(ink.bottom(), metrics.underlinePos() + metrics.lineWidth()));
    return ink;
}

// Places text in font so that all of its ink lies inside area, aligned
// across it as asked (a visual alignment: left, right or centre).
SamplePlace placeSample(const QFont &font, const QPaintDevice *device, const QString &text, const QRectF &area,
                        Qt::Alignment alignment)
{
    SamplePlace place{font, {}};
    QRectF ink = inkOf(font, device, text);
    // Taller than the row: a smaller size of the face, rather than glyphs
    // cut by the row or drawn over its neighbours. Glyphs do not shrink
    // quite in proportion (hinting rounds them to pixels), so the size is
    // measured again, and made smaller still if need be.
    for (int tries = 0; ink.height() > area.height() && tries < 4; ++tries) {
        const qreal size = place.font.pointSizeF() * area.height() / ink.height() * (tries == 0 ? 1.0 : 0.95);
        if (size < 1)
            break;
        place.font.setPointSizeF(size);
        ink = inkOf(place.font, device, text);
    }
    const QFontMetricsF metrics(place.font, device);
    // Where the baseline stands when the line's ascent and descent are
    // centred in the area, as for any row; moved only as far as the ink
    // needs to stay inside.
    qreal baseline = area.top() + (area.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    if (!ink.isEmpty() && ink.height() <= area.height()) {
        const qreal highest = std::ceil(area.top() - ink.top());
        const qreal lowest = std::floor(area.bottom() - ink.bottom());
        if (baseline < area.top() - ink.top())
            baseline = highest <= lowest ? highest : area.top() - ink.top();
        else if (baseline > area.bottom() - ink.bottom())
            baseline = highest <= lowest ? lowest : area.bottom() - ink.bottom();
    }
    const qreal width = metrics.horizontalAdvance(text);
    qreal x = area.left();
    if (alignment & Qt::AlignRight)
        x = area.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = area.center().x() - width / 2;
    place.origin = QPointF(x, baseline);
    return place;
}

} // namespace

SampleDelegate::SampleDelegate(FaceCache *faces, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_faces(faces)
    , m_nameFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont))
{
    m_nameFont.setBold(true);
    m_nameFont.setPointSize(12);
}

void SampleDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QRect cell = option.rect;
    painter->save();
    painter->setClipRect(cell);
    if (index.column() == FamilyListModel::FontColumn) {
        painter->fillRect(cell, selected ? option.palette.highlight() : QBrush(Qt::white));
        painter->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
        painter->setFont(m_nameFont);
        // A name too long for the column loses its middle, not its end:
        // the faces of a family share the start of their names ("Noto Sans
        // Kannada ...") and differ in the end ("Condensed SemiBold"). The
        // row's tooltip and the accessible text keep the name whole.
        const QRect area = cell.adjusted(4, 0, -2, 0);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideMiddle, area.width());
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    } else {
        const SampleStyle &style = m_faces->style();
        const QString family = index.siblingAtColumn(FamilyListModel::FontColumn).data(Qt::DisplayRole).toString();
        painter->fillRect(cell, selected ? option.palette.highlight() : QBrush(SampleStyle::colour(style.backColor)));
        // A deferred row's sample is not even chosen.
        if (!deferSample(family)) {
            painter->setPen(selected ? option.palette.highlightedText().color() : SampleStyle::colour(style.textColor));
            const QString text = index.data(Qt::DisplayRole).toString();
            const SamplePlace place =
                placeSample(m_faces->font(family), painter->device(), text, cell.adjusted(2, 1, -2, -1),
                            QStyle::visualAlignment(option.direction, style.alignment()));
            painter->setFont(place.font);
            painter->drawText(place.origin, text);
        }
    }
    painter->restore();
}

bool SampleDelegate::deferSample(const QString &family) const
{
    if (m_budgetMs < 0 || m_faces->contains(family))
        return false;
    auto *self = const_cast<SampleDelegate *>(this);
    if (!m_budgetStarted) {
        // The budget holds for this one paint: the event loop's next turn
        // ends it, and paints again if samples were left out.
        m_budgetStarted = true;
        m_deadline.setRemainingTime(m_budgetMs);
        QTimer::singleShot(0, self, [self] {
            self->m_budgetMs = -1;
            if (self->m_deferred)
                Q_EMIT self->samplesDeferred();
        });
    }
    if (!m_deadline.hasExpired())
        return false;
    m_deferred = true;
    return true;
}

} // namespace quillmere
