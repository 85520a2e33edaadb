#pragma once

#include <QDeadlineTimer>
#include <QFont>
#include <QStyledItemDelegate>

namespace quillmere {

class FaceCache;

// Paints the two cells of a family row: the name in the UI font, bold, 12
// points, black on white; the sample in the row's own family, style, size
// and colours, with no glyph borrowed from another font.
class SampleDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    SampleDelegate(FaceCache *faces, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // For the window's first paint: once opening fonts has taken budgetMs
    // (negative: no limit),
    // the samples of families not yet opened are left for the next paint
    // (samplesDeferred), so that the window appears without waiting for
    // every font of the first screen.
    void deferSlowSamples(int budgetMs) { m_budgetMs = budgetMs; }

Q_SIGNALS:
    // Samples were left out; the views should paint again.
    void samplesDeferred();

private:
    // True when the sample of family is to be left for the next paint.
    [[nodiscard]] bool deferSample(const QString &family) const;

    FaceCache *m_faces;
    QFont m_nameFont;
    int m_budgetMs = -1;
    mutable QDeadlineTimer m_deadline;
    mutable bool m_budgetStarted = false;
    mutable bool m_deferred = false;
};

} // namespace quillmere
