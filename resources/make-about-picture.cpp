// Draws the about window's picture (300 x 188) and saves it as a JPEG.
// Run by hand when the picture changes; the result, about.jpg, is kept in
// the repository and compiled into the program as a Qt resource.
//
//   g++ -std=c++20 -fPIC make-about-picture.cpp -o /tmp/make-about-picture \
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make-about-picture about.jpg
//
// The text faces are looked up by name (P052, then DejaVu Serif); the picture
// then no longer depends on them.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

constexpr int Width = 300;
constexpr int Height = 188;

QFont face(const QStringList &families, qreal points, int weight = QFont::Normal, bool italic = false)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// A quill: a curved shaft with vanes that narrow toward the tip, barbs
// drawn as short strokes along both sides.
void drawQuill(QPainter &p)
{
    const QPointF tip(40, 168), top(118, 14);
    const QPointF control(58, 70);
    auto along = [&](qreal t) {
        const qreal u = 1 - t;
        return u * u * tip + 2 * u * t * control + t * t * top;
    };
    auto normal = [&](qreal t) {
        const QPointF d = 2 * (1 - t) * (control - tip) + 2 * t * (top - control);
        const qreal len = std::hypot(d.x(), d.y());
        return QPointF(-d.y() / len, d.x() / len);
    };

    QPainterPath vane;
    const int steps = 60;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = 0.22 + 0.78 * i / steps;
        const qreal w = 15 * std::sin(M_PI * (t - 0.22) / 0.78) * (0.55 + 0.45 * t);
        const QPointF at = along(t) + normal(t) * w;
        i == 0 ? vane.moveTo(at) : vane.lineTo(at);
    }
    for (int i = steps; i >= 0; --i) {
        const qreal t = 0.22 + 0.78 * i / steps;
        const qreal w = 10 * std::sin(M_PI * (t - 0.22) / 0.78) * (0.55 + 0.45 * t);
        vane.lineTo(along(t) - normal(t) * w);
    }
    vane.closeSubpath();
    QLinearGradient fill(tip, top);
    fill.setColorAt(0, QColor(236, 226, 200));
    fill.setColorAt(1, QColor(252, 248, 236));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(vane);

    // Barbs: thin darker lines slanting away from the shaft.
    p.setPen(QPen(QColor(190, 176, 146), 0.7));
    for (int i = 2; i < 40; ++i) {
        const qreal t = 0.24 + 0.74 * i / 40.0;
        const qreal w = 14 * std::sin(M_PI * (t - 0.22) / 0.78) * (0.55 + 0.45 * t);
        const QPointF from = along(t);
        p.drawLine(from, along(std::min(1.0, t + 0.035)) + normal(t) * w * 0.95);
        p.drawLine(from, along(std::min(1.0, t + 0.03)) - normal(t) * w * 0.65);
    }

    // The shaft and the nib.
    QPainterPath shaft;
    shaft.moveTo(tip);
    shaft.quadTo(control, top);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 98, 64), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(shaft);
    p.setPen(QPen(QColor(30, 24, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tip, along(0.06));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("about.jpg");

    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Night-blue paper with a warm glow behind the name.
    QLinearGradient paper(0, 0, Width, Height);
    paper.setColorAt(0, QColor(22, 30, 58));
    paper.setColorAt(1, QColor(14, 52, 66));
    p.fillRect(image.rect(), paper);
    QRadialGradient glow(QPointF(196, 86), 150);
    glow.setColorAt(0, QColor(255, 214, 150, 70));
    glow.setColorAt(1, QColor(255, 214, 150, 0));
    p.fillRect(image.rect(), glow);

    // A large, faint sample pair in the background.
    p.setPen(QColor(255, 255, 255, 22));
    p.setFont(face({QStringLiteral("P052"), QStringLiteral("DejaVu Serif")}, 110, QFont::Normal, true));
    p.drawText(QRectF(100, -28, 196, 200), Qt::AlignRight | Qt::AlignTop, QStringLiteral("Aa"));

    // The ink line the quill has just written.
    QPainterPath ink;
    ink.moveTo(40, 168);
    ink.cubicTo(70, 176, 110, 160, 150, 168);
    ink.cubicTo(190, 176, 240, 164, 282, 166);
    p.setPen(QPen(QColor(214, 178, 104), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(ink);

    drawQuill(p);

    const QStringList serif{QStringLiteral("P052"), QStringLiteral("DejaVu Serif")};
    p.setPen(QColor(250, 244, 228));
    // The name at the largest size that fits beside the quill.
    QFont name = face(serif, 30, QFont::Bold);
    while (QFontMetricsF(name).horizontalAdvance(QStringLiteral("Quillmere")) > 172)
        name.setPointSizeF(name.pointSizeF() - 0.5);
    p.setFont(name);
    p.drawText(QRectF(112, 52, 180, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillmere"));
    p.setPen(QColor(214, 178, 104));
    p.setFont(face(serif, 13, QFont::Normal, true));
    p.drawText(QRectF(114, 96, 176, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("a font viewer  \u00b7  2.0"));
    p.setPen(QColor(200, 210, 220, 170));
    p.setFont(face({QStringLiteral("DejaVu Sans")}, 6.5));
    p.drawText(QRectF(114, 124, 176, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("quillmere.example"));
    p.end();

    if (!image.save(out, "JPG", 92)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
