#pragma once

// A paint device for tests that keeps the text painted on it, and nothing
// else: what a delegate wrote into a cell, whatever the fonts' glyphs look like.

#include <QAbstractItemView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace quillmere::test {

// Takes its resolution from the widget given, so that text is laid out as
// it is there.
class TextRecorder final : public QPaintDevice
{
public:
    explicit TextRecorder(const QWidget *like) : m_like(like) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    [[nodiscard]] QString text() const { return m_engine.text; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX: case PdmPhysicalDpiX: return m_like->logicalDpiX();
        case PdmDpiY: case PdmPhysicalDpiY: return m_like->logicalDpiY();
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1000;
        }
    }

private:
    struct Engine final : QPaintEngine
    {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawRects(const QRectF *, int) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { text += item.text(); }
        Type type() const override { return User; }
        QString text;
    };
    const QWidget *m_like;
    mutable Engine m_engine;
};

// The text that a view's delegate paints into a cell.
inline QString paintedText(QAbstractItemView *view, const QModelIndex &index)
{
    TextRecorder recorder(view->viewport());
    QPainter painter(&recorder);
    QStyleOptionViewItem option;
    option.rect = view->visualRect(index);
    option.palette = view->palette();
    option.font = view->font();
    view->itemDelegateForIndex(index)->paint(&painter, option, index);
    return recorder.text();
}

} // namespace quillmere::test
