#pragma once

#include "views/ShapedLadder.h"

#include <QAbstractScrollArea>

#include <memory>

namespace quillmere {

// The Zoom tab's ladder drawn by the program (see ShapedLadder), in place of
// the text view while a face's features or axes differ from its defaults.
class ShapedZoomView final : public QAbstractScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShapedZoomView)

public:
    explicit ShapedZoomView(QWidget *parent = nullptr);
    // fresh: a new showing, scrolled to where its lines begin (the right
    // end for a right-to-left sample); otherwise the scroll position stays,
    // as while a slider is dragged.
    void setLadder(std::unique_ptr<ShapedLadder> ladder, const ShapedLadderStyle &style, const QColor &background,
                   const QString &description, bool fresh = false);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateScrollBars();

    std::unique_ptr<ShapedLadder> m_ladder;
    ShapedLadderStyle m_style;
    QColor m_background{Qt::white};
};

} // namespace quillmere
