#pragma once

#include "base/SampleText.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>

#include <array>
#include <cstdint>

class QTextCursor;
class QTextDocument;

namespace quillmere {

// The point sizes of the Zoom view, one line each, top to bottom.
inline constexpr std::array<int, 9> ZoomSizes{8, 12, 18, 24, 36, 48, 60, 72, 84};

// A line's size label: the size in decimal padded with blanks to exactly
// four characters ("8   ", "12  ").
[[nodiscard]] QString zoomLabel(int pointSize);

// Everything the Zoom view is built from, as plain values. Families are the
// ones handed to Qt: already resolved to installed families.
struct ZoomSource
{
    bool hasFont = true;     // false: the empty-Selected-list notice instead
    QString family;          // the current family
    QString styleName;       // picks its face where Qt knows the family only as another name
    QString labelFamily;     // the size labels' face (the design's "Arial")
    QString uiFamily;        // the desktop's UI family (the design's "MS Sans Serif")
    std::uint8_t flags = 0;  // style: bit 0 bold, 1 italic, 2 underline, 3 strike-out
    std::uint32_t textColor = 0; // record colour, red in the low byte
    QString sampleText;
};

// The Zoom view's document, rebuilt whole from a ZoomSource.
class ZoomDocument
{
public:
    // The navy of the view's own text (the label's fourth character, the
    // line breaks and the empty lines).
    static inline const QColor ViewColour{0, 0, 128};

    explicit ZoomDocument(const ZoomSource &source) : m_source(source) {}

    // The view's own font, the format of all text not formatted explicitly:
    // the UI family at 8 points, or with a font shown its face and style.
    [[nodiscard]] QFont viewFont() const;
    // Replaces the document's content: the nine size lines, each followed by
    // an empty line, or the notice and one empty line. All text is plain.
    void build(QTextDocument &document) const;
    // The sample's format at a ladder size: the family, the style flags and
    // the text colour, every font property set.
    [[nodiscard]] QTextCharFormat sampleFormat(int pointSize) const;
    [[nodiscard]] const ZoomSource &source() const { return m_source; }

private:
    // One size line at the cursor: the label's first three characters in
    // the label face, its fourth unformatted, then the sample.
    void AppendZoomLine(QTextCursor &cursor, const QString &line, const QColor &colour, int size) const;

    ZoomSource m_source;
};

} // namespace quillmere
