#include "ui/SampleDelegate.h"

#include "fontlist/FamilyListModel.h"
#include "views/FaceCache.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTimer>

namespace quillmere {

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
        // A name too long for the column ends in an ellipsis; the row's
        // tooltip and the accessible text keep it whole.
        const QRect area = cell.adjusted(4, 0, -2, 0);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width());
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    } else {
        const SampleStyle &style = m_faces->style();
        const QString family = index.siblingAtColumn(FamilyListModel::FontColumn).data(Qt::DisplayRole).toString();
        painter->fillRect(cell, selected ? option.palette.highlight() : QBrush(SampleStyle::colour(style.backColor)));
        // A deferred row's sample is not even chosen.
        if (!deferSample(family)) {
            painter->setPen(selected ? option.palette.highlightedText().color() : SampleStyle::colour(style.textColor));
            painter->setFont(m_faces->font(family));
            painter->drawText(cell.adjusted(2, 0, -2, 0), int(style.alignment()) | Qt::TextSingleLine,
                              index.data(Qt::DisplayRole).toString());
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
