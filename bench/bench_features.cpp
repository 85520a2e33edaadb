// The Zoom tab's Features and axes, two speeds:
//  - a step of a setting (an axis slider step, or a feature turned on or
//    off) redraws the nine-line ladder: the program's way (ShapedLadder
//    built and the ShapedZoomView's paint event run, as a slider step does) against
//    a bare loop that shapes and fills the same text with the same library
//    (for each of the nine sizes: hb_shape at that size, each glyph's shape
//    drawn into a path and filled), on the variable fixture with 4 axes and
//    on the machine's faces; median and 95th percentile per step;
//  - opening the panel for a face with 100 features (FeaturesPanel built,
//    laid out and shown) against 100 bare check boxes in a layout.
//
//   bench_features [--steps 200] [FONTFILE[:INDEX]...]
// Without font files: Noto Sans, Noto Serif, Noto Naskh Arabic, Noto Sans
// CJK and Noto Sans Devanagari as fontconfig finds them.
#include "shaping/ShapingFace.h"
#include "ui/pages/FeaturesPanel.h"
#include "ui/painting/ShapedZoomView.h"
#include "views/ShapedLadder.h"
#include "views/ZoomDocument.h"

#include "ShapingFixtures.h"

#include <hb-ot.h>
#include <hb.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quillmere;

namespace {

struct Figures
{
    std::vector<double> ms;
    [[nodiscard]] double at(double share) const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(share * double(v.size())))];
    }
};

double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The bare baseline: the text shaped at each of the nine sizes with
// HarfBuzz and each glyph's outline filled, into an image the view's size.
void bareLadder(hb_font_t *font, const QString &text, const std::vector<hb_feature_t> &features, QImage &image)
{
    static hb_draw_funcs_t *funcs = [] {
        hb_draw_funcs_t *f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, [](hb_draw_funcs_t *, void *p, hb_draw_state_t *, float x, float y, void *) {
            static_cast<QPainterPath *>(p)->moveTo(x, -y); }, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, [](hb_draw_funcs_t *, void *p, hb_draw_state_t *, float x, float y, void *) {
            static_cast<QPainterPath *>(p)->lineTo(x, -y); }, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, [](hb_draw_funcs_t *, void *p, hb_draw_state_t *, float cx, float cy,
                                                  float x, float y, void *) {
            static_cast<QPainterPath *>(p)->quadTo(cx, -cy, x, -y); }, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, [](hb_draw_funcs_t *, void *p, hb_draw_state_t *, float ax, float ay, float bx,
                                              float by, float x, float y, void *) {
            static_cast<QPainterPath *>(p)->cubicTo(ax, -ay, bx, -by, x, -y); }, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(f, [](hb_draw_funcs_t *, void *p, hb_draw_state_t *, void *) {
            static_cast<QPainterPath *>(p)->closeSubpath(); }, nullptr, nullptr);
        return f;
    }();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    qreal top = 4;
    for (const int size : ZoomSizes) {
        const int pixels = size * 96 / 72;
        hb_font_set_scale(font, pixels * 64, pixels * 64);
        hb_buffer_t *buffer = hb_buffer_create();
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, features.data(), unsigned(features.size()));
        unsigned count = 0;
        const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, nullptr);
        qreal x = 30;
        const qreal baseline = top + pixels;
        for (unsigned i = 0; i < count; ++i) {
            QPainterPath path;
            hb_font_get_glyph_shape(font, infos[i].codepoint, funcs, &path);
            painter.fillPath(path.translated(x + positions[i].x_offset / 64.0, baseline - positions[i].y_offset / 64.0),
                             Qt::black);
            x += positions[i].x_advance / 64.0;
        }
        hb_buffer_destroy(buffer);
        top += pixels * 1.4 + 14;
    }
}

struct Face
{
    QString name;
    QByteArray bytes;
    unsigned index = 0;
    QString text;
    // Each step's settings, in turn: axis values, or features on and off.
    std::vector<FaceSettings> steps;
};

void runSteps(const Face &face, int steps)
{
    const auto shaping = ShapingFace::open(std::as_bytes(std::span(face.bytes.constData(), std::size_t(face.bytes.size()))),
                                           face.index);
    if (!shaping) {
        std::printf("%-28s cannot be read\n", qPrintable(face.name));
        return;
    }
    ShapedZoomView view;
    view.resize(1000, 700);
    view.show();
    ShapedLadderStyle style;
    style.labelFont = QFont(QStringLiteral("DejaVu Sans"), 8);
    hb_blob_t *blob = hb_blob_create(face.bytes.constData(), unsigned(face.bytes.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t *hbFace = hb_face_create(blob, face.index);
    hb_font_t *font = hb_font_create(hbFace);
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);

    Figures ours, bare;
    for (int i = 0; i < steps; ++i) {
        const FaceSettings &settings = face.steps[std::size_t(i) % face.steps.size()];
        ours.ms.push_back(timed([&] {
            view.setLadder(std::make_unique<ShapedLadder>(*shaping, settings, face.text), style, Qt::white, face.text);
            // The view's own paint event, into an image (the offscreen
            // platform would skip a repaint of a window it never exposed).
            view.viewport()->render(&image);
        }));
        std::vector<hb_variation_t> variations;
        for (const auto &[tag, value] : settings.variations)
            variations.push_back({hb_tag_from_string(tag.c_str(), 4), float(value)});
        std::vector<hb_feature_t> features;
        for (const auto &[tag, on] : settings.features)
            features.push_back({hb_tag_from_string(tag.c_str(), 4), on ? 1u : 0u, 0, unsigned(-1)});
        bare.ms.push_back(timed([&] {
            hb_font_set_variations(font, variations.data(), unsigned(variations.size()));
            bareLadder(font, face.text, features, image);
        }));
    }
    hb_font_destroy(font);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    std::printf("%-28s %3zu glyphs  ours median %6.2f ms p95 %6.2f ms   bare median %6.2f ms p95 %6.2f ms   ratio %.2f / %.2f\n",
                qPrintable(face.name), shaping->shape(std::u16string_view(reinterpret_cast<const char16_t *>(face.text.utf16()),
                                                                           std::size_t(face.text.size())), {}).size(),
                ours.at(0.5), ours.at(0.95), bare.at(0.5), bare.at(0.95), ours.at(0.5) / bare.at(0.5),
                ours.at(0.95) / bare.at(0.95));
}

QByteArray bytesOf(const quillmere::test::FontBytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

void panelOpening(int runs)
{
    const QByteArray bytes = bytesOf(quillmere::test::manyFeaturesFont(100));
    const auto face = ShapingFace::open(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))), 0);
    Figures ours, bare;
    for (int i = 0; i < runs; ++i) {
        ours.ms.push_back(timed([&] {
            FeaturesPanel panel;
            panel.resize(300, 700);
            panel.showFace(face.get(), {}, QStringLiteral("Quill Variable"), "latn");
            panel.show();
            QApplication::processEvents();
        }));
        bare.ms.push_back(timed([&] {
            QWidget panel;
            auto *layout = new QVBoxLayout(&panel);
            for (int k = 0; k < 100; ++k)
                layout->addWidget(new QCheckBox(QStringLiteral("Feature number %1 (ss%2)").arg(k + 1).arg(k % 20 + 1)));
            panel.resize(300, 700);
            panel.show();
            QApplication::processEvents();
        }));
    }
    std::printf("panel for 100 features + 4 axes: ours median %6.2f ms p95 %6.2f ms   bare 100 check boxes "
                "median %6.2f ms p95 %6.2f ms   ratio %.2f\n",
                ours.at(0.5), ours.at(0.95), bare.at(0.5), bare.at(0.95), ours.at(0.5) / bare.at(0.5));
}

QString fontFile(const QString &family)
{
    QProcess match;
    match.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{file}:%{index}"), family});
    match.waitForFinished();
    return QString::fromUtf8(match.readAllStandardOutput()).trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int steps = 200;
    QStringList files;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--steps" && i + 1 < arguments.size())
            steps = arguments[++i].toInt();
        else
            files << arguments[i];
    }
    const QString latin = QStringLiteral("AaBbCcDdEeFfGgHhIi 1234567890 .,+-:*?! office fifty");
    std::vector<Face> faces;

    // The variable fixture: the weight slider dragged a step at a time.
    Face variable{QStringLiteral("variable fixture (4 axes)"), bytesOf(quillmere::test::variableFont()), 0, latin, {}};
    for (int w = 100; w <= 900; w += 4) {
        FaceSettings settings;
        settings.setAxis("wght", w, 400);
        settings.setAxis("wdth", 150, 100);
        variable.steps.push_back(settings);
    }
    faces.push_back(variable);

    struct Known { const char *family; const char *text; };
    const Known known[] = {
        {"Noto Sans", nullptr}, {"Noto Serif", nullptr},
        {"Noto Naskh Arabic", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 \u0644\u063a\u0629 \u0633\u0627\u0645\u064a\u0629 \u0661\u0662\u0663"},
        {"Noto Sans CJK JP", "\u6f22\u5b57\u3068\u304b\u306a\u3001\u30ab\u30bf\u30ab\u30ca 123"},
        {"Noto Sans Devanagari", "\u0939\u093f\u0928\u094d\u0926\u0940 \u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f"},
    };
    if (files.isEmpty())
        for (const Known &k : known)
            files << fontFile(QString::fromUtf8(k.family)) + QStringLiteral("|") + QString::fromUtf8(k.text ? k.text : "");
    for (const QString &entry : files) {
        const QString fileAndFace = entry.section(u'|', 0, 0);
        const QString text = entry.section(u'|', 1);
        const QString path = fileAndFace.section(u':', 0, -2).isEmpty() ? fileAndFace : fileAndFace.section(u':', 0, -2);
        const unsigned index = fileAndFace.contains(u':') ? fileAndFace.section(u':', -1).toUInt() : 0;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Face face{path.section(u'/', -1) + QStringLiteral(":") + QString::number(index), file.readAll(), index,
                  text.isEmpty() ? latin : text, {}};
        // A static face: each step turns one feature off, the next another.
        FaceSettings a, b;
        a.setFeature("liga", false, true);
        b.setFeature("kern", false, true);
        face.steps = {a, b};
        faces.push_back(face);
    }
    std::printf("== a setting's step redraws the nine-line ladder (8 to 84 points), %d steps each\n", steps);
    for (const Face &face : faces)
        runSteps(face, steps);
    std::printf("== opening the panel\n");
    panelOpening(20);
    return 0;
}
