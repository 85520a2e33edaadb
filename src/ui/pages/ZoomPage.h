#pragma once

#include "ui/pages/Page.h"

#include "shaping/FaceSettings.h"
#include "ui/pages/FaceFile.h"
#include "views/ZoomDocument.h"

#include <QByteArray>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QTextEdit;

namespace quillmere {

class IdleSteps;
class FeaturesPanel;
class ShapedZoomView;
class ShapingFace;
class ZoomPreloader;

// The Zoom tab: the sample text of the current font at nine sizes, rebuilt
// whole each time the tab is shown or the font or its style changes. Its
// "Features and axes" panel (hidden until asked) sets the face's variable
// axes, layout features, script and language; while any differs from the
// face's defaults the ladder is drawn by the program from HarfBuzz's
// shaping instead of by the text view.
class ZoomPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZoomPage)

public:
    explicit ZoomPage(const PageContext &context);
    ~ZoomPage() override;
    void refresh() override { showPage(); } // the view is rebuilt whole
    void takeFocus() override;

    // Where the bytes of the current face come from, read when the panel
    // needs them.
    void setFaceFiles(FaceFileSource source) { m_faceFiles = std::move(source); }
    // Shows and hides the panel (a tool button and its key).
    [[nodiscard]] QAction *featuresAction() const { return m_featuresAction; }

protected:
    void shown() override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // What the view shows for a family of the lists (hasFont false: the
    // empty-Selected-list notice).
    [[nodiscard]] ZoomSource sourceFor(const std::string &family, bool hasFont) const;
    // Opens the fonts of the families Page Up and Page Down lead to.
    void prepareNeighbours();
    // The current face for the panel, read anew only when it is another.
    void loadFace(const ZoomSource &source);
    // The ladder by the text view, or drawn with the face's settings.
    void drawWithSettings();

    QTextEdit *m_view;
    ShapedZoomView *m_shaped;
    FeaturesPanel *m_panel;
    QAction *m_featuresAction;
    FaceFileSource m_faceFiles;
    std::unique_ptr<ShapingFace> m_face;
    std::string m_faceKey;
    FaceSettingsBook m_settings;
    ZoomSource m_shown; // what the view was last built from
    std::array<QLabel *, 2> m_panels{};
    ZoomPreloader *m_preloader;
    IdleSteps *m_preloading;
};

} // namespace quillmere
