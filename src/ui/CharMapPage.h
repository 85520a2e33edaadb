#pragma once

#include "ui/Page.h"

#include <array>

class QLabel;

namespace quillmere {

// The CharMap tab: the character map of the current font.
class CharMapPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharMapPage)

public:
    explicit CharMapPage(const PageContext &context);
    void refresh() override;

protected:
    void shown() override { setFocus(); }

private:
    QWidget *m_paintBox;
    std::array<QLabel *, 3> m_panels{};
};

} // namespace quillmere
