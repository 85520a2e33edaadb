#pragma once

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

private:
    FaceCache *m_faces;
    QFont m_nameFont;
};

} // namespace quillmere
