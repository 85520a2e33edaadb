#pragma once

#include "ui/Page.h"

#include <functional>
#include <vector>

class QTextEdit;

namespace quillmere {

struct FaceInfo;

// The Info tab: the naming records of the current family's font files,
// reported anew each time the tab is shown.
class InfoPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoPage)

public:
    // faces: every installed face, brought up to date with the system first.
    InfoPage(const PageContext &context, std::function<std::vector<FaceInfo>()> faces);
    void takeFocus() override;

protected:
    void shown() override;

private:
    QTextEdit *m_view;
    std::function<std::vector<FaceInfo>()> m_faces;
};

} // namespace quillmere
