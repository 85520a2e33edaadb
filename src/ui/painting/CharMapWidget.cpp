#include "ui/painting/CharMapWidget.h"

#include "views/CharMapPainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillmere {

CharMapWidget::CharMapWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintBox1"));
    setAccessibleName(QStringLiteral("Character map"));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent); // the image covers every pixel
}

void CharMapWidget::setImage(QImage image)
{
    m_image = std::move(image);
    update();
}

void CharMapWidget::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // Compared in device pixels: at a fractional scale the image's size
    // divided by the scale is not the box's.
    if (m_image.size() != CharMapPainter::deviceSize(size(), ratio) || m_image.devicePixelRatio() != ratio)
        Q_EMIT imageNeeded();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image);
}

void CharMapWidget::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT pressed(event->position(), event->button());
}

} // namespace quillmere
