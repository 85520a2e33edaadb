#pragma once

#include "ui/Page.h"

#include <functional>
#include <string>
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
    // facesOfFamily: the faces of the files that fontconfig lists under a
    // family's name (FontconfigSource::facesOfFamily), the installed fonts
    // brought up to date with the system first.
    InfoPage(const PageContext &context, std::function<std::vector<FaceInfo>(const std::string &)> facesOfFamily);
    void takeFocus() override;

protected:
    void shown() override;

private:
    QTextEdit *m_view;
    std::function<std::vector<FaceInfo>(const std::string &)> m_facesOfFamily;
};

} // namespace quillmere
