#pragma once

#include "views/ZoomDocument.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QTextDocument>

#include <vector>

namespace quillmere {

// Prepares the Zoom view for the families a step away while the program is
// idle: opens each size's font and renders the glyphs of the lines that
// will show on the first screen, so that stepping there rebuilds and paints
// from Qt's caches. Every size is a font of its own to open, and Qt asks
// fontconfig about each one, which takes longer the more fonts are
// installed: one size or one line a step, the owner running the steps
// while the program is idle, so that input waits for one at most.
class ZoomPreloader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZoomPreloader)

public:
    explicit ZoomPreloader(QObject *parent = nullptr);

    // Prepares the documents, in order, replacing what was pending, for a
    // view whose font is viewFont now (it completes each document's own
    // font as the view will), whose first screen is `visible` big, at a
    // device pixel ratio.
    void schedule(std::vector<ZoomDocument> documents, const QFont &viewFont, QSize visible, qreal ratio);
    void stop();
    // Opens one size or draws one line; false when nothing is left.
    bool step();
    [[nodiscard]] bool isActive() const { return m_document < m_documents.size(); }

private:
    void open(const ZoomDocument &document);
    void lay(const ZoomDocument &document);
    void draw();
    void next();

    std::vector<ZoomDocument> m_documents;
    std::size_t m_document = 0; // the family being prepared
    std::size_t m_size = 0;     // the next size to open, then its line to draw
    QFont m_viewFont;
    QSize m_visible;
    qreal m_ratio = 1;
    QTextDocument m_layout; // the family's view, laid out as the view will be
    std::vector<QFont> m_opened; // holds the opened fonts until the next schedule
    QImage m_scratch;
};

} // namespace quillmere
