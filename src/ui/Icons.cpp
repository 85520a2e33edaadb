#include "ui/Icons.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace quillmere {

namespace {
QPixmap draw(const QString &glyph, const QColor &colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPixelSize(glyph.size() > 1 ? 15 : 20);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return pixmap;
}
} // namespace

QIcon glyphIcon(const QString &glyph)
{
    QIcon icon;
    icon.addPixmap(draw(glyph, QColor(0x30, 0x30, 0x60)), QIcon::Normal);
    icon.addPixmap(draw(glyph, QColor(0x20, 0x60, 0xd0)), QIcon::Active);
    return icon;
}

} // namespace quillmere
