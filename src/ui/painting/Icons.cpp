/*
 * Draws the program's pictures in code, on a grid of 32 by 32 units that is scaled to the size
 * wanted. glyphIcon wraps a picture's name in an icon engine, which draws on demand and keeps each
 * pixmap by size and mode. appIcon instead draws its whole set of sizes at once into an ordinary
 * icon.
 */
#include "ui/painting/Icons.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QStyle>
#include <QStyleOption>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace quillmere {

namespace {

// The two shapes mirror each other about x = 16: the left one's 21 and 8 are 32 - 11 and 32 - 24.
QPolygonF triangle(bool right)
{
    return right ? QPolygonF({QPointF(11, 8), QPointF(24, 16), QPointF(11, 24)})
                 : QPolygonF({QPointF(21, 8), QPointF(8, 16), QPointF(21, 24)});
}

// Works in the 32-unit grid and leaves scaling to the caller. A name that matches none of the
// braced ones is drawn as text, so an unknown braced name would appear literally.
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
        // No brush is set, so both outlines show where the sheets overlap.
        painter.drawRect(QRectF(7, 7, 12, 14));
        painter.drawRect(QRectF(13, 12, 12, 14));
    } else if (name == QLatin1String("{next}") || name == QLatin1String("{previous}")) {
        painter.setBrush(colour);
        painter.drawPolygon(triangle(name == QLatin1String("{next}")));
    } else if (name == QLatin1String("{star}")) {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, alternating between the outer radius 11 and the inner
            // 5. The first is at -90 degrees, which is upwards as y grows downwards: (16, 17 - 11)
            // = (16, 6).
            const double r = i % 2 ? 5.0 : 11.0;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            star << QPointF(16 + r * std::cos(a), 17 + r * std::sin(a));
        }
        painter.setBrush(colour);
        painter.drawPolygon(star);
    } else if (name == QLatin1String("{shown}") || name == QLatin1String("{hidden}")) {
        // Both names share the circle; only the fill tells them apart.
        if (name == QLatin1String("{shown}"))
            painter.setBrush(colour);
        painter.drawEllipse(QPointF(16, 16), 7, 7);
    } else if (name == QLatin1String("{clear}")) {
        // The two lines run from (11, 11) to (21, 21) and from (21, 11) to (11, 21), making a
        // cross.
        for (const int x : {11, 21})
            painter.drawLine(x, 11, 32 - x, 21);
    } else if (name == QLatin1String("{folder}")) {
        painter.drawPolygon(QPolygonF({QPointF(6, 10), QPointF(13, 10), QPointF(15, 12), QPointF(26, 12),
                                       QPointF(26, 24), QPointF(6, 24)}));
    } else if (name == QLatin1String("{number}")) {
        for (int x : {13, 19})
            painter.drawLine(x, 7, x - 2, 25);
        for (int y : {13, 19})
            painter.drawLine(8, y, 24, y);
    } else {
        QFont font = QGuiApplication::font();
        font.setBold(true);
        // Longer texts such as "A+" get a smaller size to fit the square. These are grid units,
        // scaled along with the rest.
        font.setPixelSize(name.size() > 1 ? 15 : 20);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, name);
    }
}

// Draws a picture at the size asked, when it is first shown: a window has
// a few dozen of them, most never shown.
class PictureEngine final : public QIconEngine
{
public:
    explicit PictureEngine(QString name) : m_name(std::move(name)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // The painter belongs to the caller, so the transform, pen, brush and font changed here
        // are put back afterwards.
        painter->save();
        painter->translate(rect.topLeft());
        // A 48-pixel rectangle gives a factor of 1.5, which also thickens the pen from 2.5 to 3.75
        // pixels.
        painter->scale(rect.width() / 32.0, rect.height() / 32.0);
        drawPicture(*painter, m_name, mode == QIcon::Active ? QColor(0x20, 0x60, 0xd0) : QColor(0x30, 0x30, 0x60));
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The state is left out of the key because paint ignores it: on and off look the same.
        const QString key = QStringLiteral("%1x%2:%3").arg(size.width()).arg(size.height()).arg(int(mode));
        if (const auto cached = m_pixmaps.constFind(key); cached != m_pixmaps.constEnd())
            return *cached;
        QPixmap pixmap;
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            // The style's own greying of the normal picture.
            QStyleOption option;
            option.palette = QApplication::palette();
            // The inner call asks for the Normal mode, which takes the other branch, so the
            // recursion is one level deep. It also leaves the normal picture in the cache.
            pixmap = QApplication::style()->generatedIconPixmap(mode, this->pixmap(size, QIcon::Normal, state), &option);
        } else {
            pixmap = QPixmap(size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        }
        m_pixmaps.insert(key, pixmap);
        return pixmap;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    // The copy takes the name and the pixmaps drawn so far; QIcon owns the engine it gets.
    QIconEngine *clone() const override { return new PictureEngine(*this); }
    QString key() const override { return QStringLiteral("quillmere-picture"); }

private:
    QString m_name;
    QHash<QString, QPixmap> m_pixmaps;
};

} // namespace

QIcon glyphIcon(const QString &picture)
{
    return QIcon(new PictureEngine(picture));
}

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The tile and nib are in the same 32-unit grid: at 16 pixels the factor is 0.5, at 256 it
        // is 8.
        painter.scale(size / 32.0, size / 32.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 128));
        painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
        // The nib: a pointed leaf with its slit, tip at the bottom left.
        QPainterPath nib;
        // Two curves between (7, 25) and (26, 6), mirrored across the diagonal where x + y = 32,
        // so the leaf is symmetrical about its slit.
        nib.moveTo(7, 25);
        nib.cubicTo(9, 15, 16, 8, 26, 6);
        nib.cubicTo(24, 16, 17, 23, 7, 25);
        painter.setBrush(Qt::white);
        painter.drawPath(nib);
        painter.setPen(QPen(QColor(0, 0, 128), 1.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8.5, 23.5), QPointF(19, 13));
        // Painting is ended before the icon takes its copy, as the painter would otherwise stay
        // active on the pixmap until the loop body closes.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace quillmere
