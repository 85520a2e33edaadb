#pragma once

#include <QImage>
#include <QWidget>

namespace quillmere {

// The character map on screen (PaintBox1): it blits the image the page
// paints and reports presses; all geometry lives in the painter and grid.
class CharMapWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharMapWidget)

public:
    explicit CharMapWidget(QWidget *parent = nullptr);
    void setImage(QImage image);
    [[nodiscard]] const QImage &image() const { return m_image; }

Q_SIGNALS:
    // The size or the pixel ratio changed: the image must be painted anew.
    void imageNeeded();
    // A mouse button went down at a point (device-independent pixels).
    void pressed(QPointF at, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};

} // namespace quillmere
