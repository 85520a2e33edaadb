#pragma once

#include "ui/pages/Page.h"
#include "views/CharMapPainter.h"
#include "views/CharMapRules.h"

#include <array>

class QLabel;

namespace quillmere {

class CharMapWidget;

// The CharMap tab: the codes 32 to 255 of the current font in a 16 by 14
// grid, the selected character (CurrentChar) and the numbering (NumberMode)
// of the settings record, and copying the selected character.
class CharMapPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharMapPage)

public:
    explicit CharMapPage(const PageContext &context);

    // Paints the whole map now, and sets the status panels and the copy
    // command from it.
    void CreateCharMapCanvas();
    void refresh() override { CreateCharMapCanvas(); }
    // LeftChar, RightChar, UpChar, DownChar.
    void moveSelection(CharMapRules::Arrow arrow);
    // The numbering menu's items, and the numbering button's cycle.
    void setNumberMode(int mode);
    void ToolButtonNumberClick();
    // Puts the selected character on the clipboard, as rich text in the
    // current font and as plain text.
    void CopyCharacterExecute();
    // The character filter's text for the selected character (the one the
    // map shows and copies); null when none is selected.
    [[nodiscard]] QString filterText() const;

protected:
    void shown() override;

private:
    void PaintBox1MouseDown(QPointF at, Qt::MouseButton button);
    void selectCode(int code);
    [[nodiscard]] CharMapScene scene() const;

    CharMapWidget *m_paintBox;
    CharMapPainter m_painter;
    CharMapScene m_painted;
    std::array<QLabel *, 3> m_panels{};
};

} // namespace quillmere
