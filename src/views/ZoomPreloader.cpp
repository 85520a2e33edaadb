#include "views/ZoomPreloader.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace quillmere {

ZoomPreloader::ZoomPreloader(QObject *parent)
    : QObject(parent)
{
    m_layout.setUndoRedoEnabled(false);
}

void ZoomPreloader::schedule(std::vector<ZoomDocument> documents, const QFont &viewFont, QSize visible, qreal ratio)
{
    m_documents = std::move(documents);
    m_document = 0;
    m_size = 0;
    m_viewFont = viewFont;
    m_visible = visible;
    m_ratio = ratio;
    m_opened.clear();
}

void ZoomPreloader::stop()
{
    m_documents.clear();
    m_document = 0;
    m_opened.clear();
    m_layout.clear();
}

bool ZoomPreloader::step()
{
    if (m_document >= m_documents.size())
        return false;
    const ZoomDocument &document = m_documents[m_document];
    // Sizes 0..8 are opened one per turn; then the lines are laid out and
    // drawn one per turn (steps 9.. draw line m_size - 9).
    if (m_size < ZoomSizes.size())
        open(document);
    else if (m_size == ZoomSizes.size())
        lay(document);
    else
        draw();
    return m_document < m_documents.size();
}

void ZoomPreloader::open(const ZoomDocument &document)
{
    if (m_size == 0) {
        // The view's own font sets the empty lines.
        m_opened.push_back(document.viewFont().resolve(m_viewFont));
        (void)QFontMetricsF(m_opened.back()).height();
    }
    m_opened.push_back(document.sampleFormat(ZoomSizes.at(m_size)).font());
    // Shaping the sample opens the font for its script, as the layout does.
    (void)QFontMetricsF(m_opened.back()).horizontalAdvance(document.source().sampleText);
    ++m_size;
}

void ZoomPreloader::lay(const ZoomDocument &document)
{
    m_layout.setDefaultFont(document.viewFont().resolve(m_viewFont));
    document.build(m_layout);
    (void)m_layout.documentLayout()->documentSize();
    ++m_size;
}

void ZoomPreloader::draw()
{
    // Line k of the ladder is block 2k; an empty line draws nothing.
    const int line = int(m_size) - int(ZoomSizes.size()) - 1;
    const QTextBlock block = m_layout.findBlockByNumber(2 * line);
    const QRectF rect = m_layout.documentLayout()->blockBoundingRect(block);
    if (!block.isValid() || rect.top() >= m_visible.height()) {
        next();
        return;
    }
    // Drawn where the view draws it across, so that every glyph lands on
    // the same fraction of a pixel and is rendered once for both. Glyphs
    // are cached per ratio: the scratch image has the view's.
    const QSize size(m_visible.width(), int(std::ceil(rect.height())));
    if (m_scratch.width() < size.width() * m_ratio || m_scratch.height() < size.height() * m_ratio
        || m_scratch.devicePixelRatio() != m_ratio) {
        m_scratch = QImage(size * m_ratio, QImage::Format_ARGB32_Premultiplied);
        m_scratch.setDevicePixelRatio(m_ratio);
    }
    QPainter painter(&m_scratch);
    block.layout()->draw(&painter, QPointF(rect.left(), 0));
    ++m_size;
}

void ZoomPreloader::next()
{
    m_size = 0;
    ++m_document;
}

} // namespace quillmere
