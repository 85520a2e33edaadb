/*
 * Draws icons in code instead of loading image files. Both public functions work in a 32 by 32
 * coordinate space and let the painter scale it to the real pixels. glyphIcon passes a name
 * through draw to drawPicture, once for each colour and pixel ratio, while appIcon paints its own
 * picture at a list of sizes.
 */
#include "ui/Icons.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace quillmere {

namespace {

// The two triangles mirror each other about x = 16: 11 becomes 21 and 24 becomes 8.
QPolygonF triangle(bool right)
{
    return right ? QPolygonF({QPointF(11, 8), QPointF(24, 16), QPointF(11, 24)})
                 : QPolygonF({QPointF(21, 8), QPointF(8, 16), QPointF(21, 24)});
}

// A name that matches no branch is drawn as text, so a misspelt "{...}" name shows its own
// letters.
void drawPicture(QPainter &painter, const QString &name, const QColor &colour)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (name == QLatin1String("{options}")) {
        for (int y : {10, 16, 22})
            painter.drawLine(8, y, 24, y);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(12, 10), 2.5, 2.5);
        painter.drawEllipse(QPointF(20, 16), 2.5, 2.5);
        painter.drawEllipse(QPointF(14, 22), 2.5, 2.5);
    } else if (name == QLatin1String("{copy}")) {
        painter.drawRect(QRectF(7, 7, 12, 14));
        painter.drawRect(QRectF(13, 12, 12, 14));
    } else if (name == QLatin1String("{next}") || name == QLatin1String("{previous}")) {
        painter.setBrush(colour);
        painter.drawPolygon(triangle(name == QLatin1String("{next}")));
    } else if (name == QLatin1String("{star}")) {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Even points lie on the outer radius and odd ones on the inner, 36 degrees apart from
            // the top: i = 0 gives (16, 6), i = 5 gives (16, 22).
            const double r = i % 2 ? 5.0 : 11.0;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            star << QPointF(16 + r * std::cos(a), 17 + r * std::sin(a));
        }
        painter.setBrush(colour);
        painter.drawPolygon(star);
    } else if (name == QLatin1String("{shown}") || name == QLatin1String("{hidden}")) {
        // Without a brush the same circle stays an outline.
        if (name == QLatin1String("{shown}"))
            painter.setBrush(colour);
        painter.drawEllipse(QPointF(16, 16), 7, 7);
    } else if (name == QLatin1String("{number}")) {
        for (int x : {13, 19})
            painter.drawLine(x, 7, x - 2, 25);
        for (int y : {13, 19})
            painter.drawLine(8, y, 24, y);
    } else {
        QFont font = QGuiApplication::font();
        font.setBold(true);
        font.setPixelSize(name.size() > 1 ? 15 : 20);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, name);
    }
}

// Drawn for a pixel ratio, so that a high-density screen gets a picture
// drawn at its resolution instead of a blurred enlargement.
QPixmap draw(const QString &name, const QColor &colour, int ratio)
{
    QPixmap pixmap(32 * ratio, 32 * ratio);
    // Set before painting starts, so at ratio 2 the 64-pixel pixmap still takes coordinates up to
    // 32.
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawPicture(painter, name, colour);
    return pixmap;
}

} // namespace

QIcon glyphIcon(const QString &picture)
{
    QIcon icon;
    for (int ratio : {1, 2}) {
        icon.addPixmap(draw(picture, QColor(0x30, 0x30, 0x60), ratio), QIcon::Normal);
        icon.addPixmap(draw(picture, QColor(0x20, 0x60, 0xd0), ratio), QIcon::Active);
    }
    return icon;
}

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scales pen widths too: at size 256 the factor is 8, so the 1.4 slit becomes 11.2 pixels
        // wide.
        painter.scale(size / 32.0, size / 32.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 128));
        painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
        // The nib: a pointed leaf with its slit, tip at the bottom left.
        QPainterPath nib;
        nib.moveTo(7, 25);
        nib.cubicTo(9, 15, 16, 8, 26, 6);
        nib.cubicTo(24, 16, 17, 23, 7, 25);
        painter.setBrush(Qt::white);
        painter.drawPath(nib);
        painter.setPen(QPen(QColor(0, 0, 128), 1.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8.5, 23.5), QPointF(19, 13));
        // Ends painting before the icon takes a copy, since a pixmap should not be shared while a
        // painter is active on it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace quillmere
