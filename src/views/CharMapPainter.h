#pragma once

#include "base/Windows1252.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

namespace quillmere {

// What one paint of the character map shows.
struct CharMapScene
{
    QSize size;                 // the map's box, device-independent pixels
    qreal devicePixelRatio = 1; // the image has deviceSize(size, ratio) pixels
    bool empty = false;         // the Selected list is the source and has no entries
    QString family;             // the face of the cells, as Qt knows it
    QString styleName;          // picks that face where Qt knows the family only as another name
    SymbolCodes symbol;         // a symbol font: where it keeps the codes' glyphs
    QString labelFamily;        // the numbering's face
    QString noticeFamily;       // the face of the empty-list notice
    int style = 0;              // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    QColor text;
    QColor back;
    int numberMode = 0;         // 0 none, 1 character, 2 decimal, 3 hexadecimal
    int selected = -1;          // 32..255, or -1 for none

    bool operator==(const CharMapScene &) const = default;
};

// The point sizes a paint works out from the box and the faces.
struct CharMapSizes
{
    int label = 0;    // the numbering, from 4 points up
    int cell = 0;     // the cell characters, from 7 points up
    int enlarged = 0; // the selected character across the map, from 32 up; 0 with no selection
};

// Paints the whole character map into an image: grid, cells, selected
// cell, numbering and the enlarged selected character, all in one go, so
// that the map reaches the screen in one copy.
//
// Each size is the first one at which the text outgrows its share of the
// box. Found literally, that means hundreds of fonts per paint; instead the
// size is predicted from one measurement and checked against its
// neighbours, and remembered for the same face and box. The picture is the
// same either way (setShortcuts(false) paints the literal way).
class CharMapPainter
{
public:
    CharMapPainter();

    [[nodiscard]] QImage paint(const CharMapScene &scene);
    // The pixels of the image for a box at a scale: rounded up, so that at
    // a fractional scale the last device row and column are painted too.
    [[nodiscard]] static QSize deviceSize(QSize box, qreal ratio);
    [[nodiscard]] CharMapSizes sizes(const CharMapScene &scene);
    void setShortcuts(bool on) { m_shortcuts = on; m_remembered.clear(); }
    // The installed fonts changed: a family of the same name may measure
    // differently now.
    void forgetSizes() { m_remembered.clear(); }

private:
    // The size a search finds: remembered, else from a guess (asked for only
    // then, as it costs a measurement), or literally when shortcuts are off.
    int search(const QString &key, int from, int step, const std::function<double()> &guess,
               const std::function<bool(int)> &exceeds);
    QImage &canvas(QSize pixels);

    bool m_shortcuts = true;
    QHash<QString, int> m_remembered;
    QImage m_measure; // the device the text is measured on: the same resolution as the map
    // Two images painted in turn: the caller shows one while the next paint
    // goes into the other, so a paint seldom touches fresh memory (faulting
    // in a new 1920 x 1000 image can cost more than the whole paint).
    QImage m_canvases[2];
};

} // namespace quillmere
