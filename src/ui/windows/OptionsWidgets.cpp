/*
 * Draws the two small clickable pictures of the options dialog with QPainter and turns mouse
 * events into signals. ColorShape stores a raw value and converts it at each paint, so setValue
 * only has to ask for a repaint. AlignPicture is fixed once made and keeps no state beyond its
 * alignment.
 */
#include "ui/windows/OptionsWidgets.h"

#include "views/SampleStyle.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quillmere {

ColorShape::ColorShape(const QString &objectName, QSize size, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setFixedSize(size);
}

void ColorShape::setValue(std::uint32_t value)
{
    m_value = value;
    update();
}

QColor ColorShape::fill() const
{
    return SampleStyle::colour(m_value);
}

void ColorShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(fill());
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the outline whole. A 100
    // x 25 shape gives a 99 x 24 frame and a radius of 24 / 4 = 6.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(frame.width(), frame.height()) / 4;
    painter.drawRoundedRect(frame, radius, radius);
}

void ColorShape::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT pressed();
}

AlignPicture::AlignPicture(const QString &objectName, bool centred, QWidget *parent)
    : QWidget(parent)
    , m_centred(centred)
{
    setObjectName(objectName);
    setFixedSize(PictureSize);
    setCursor(Qt::PointingHandCursor);
}

void AlignPicture::paintEvent(QPaintEvent *)
{
    // Four lines of "text" of unequal length: the short ones show where the
    // lines are set.
    constexpr int lengths[] = {60, 42, 54, 32};
    constexpr int margin = 10;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QColor ink = palette().color(QPalette::Text);
    int y = 4;
    for (const int length : lengths) {
        // In the 80 wide picture the 60 line starts at 10 either way, but the 32 line starts at 24
        // when centred.
        const int x = m_centred ? (width() - length) / 2 : margin;
        painter.fillRect(QRect(x, y, length, 3), ink);
        y += 7;
    }
}

void AlignPicture::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, even outside it; dragging off the
    // picture before letting go thus cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace quillmere
