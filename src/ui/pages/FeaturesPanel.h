#pragma once

#include "shaping/FaceSettings.h"

#include <QScrollArea>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace quillmere {

class ShapingFace;

// The Zoom tab's "Features and axes" panel: a slider and a number field per
// variable axis, the named instances, the script and language systems and a
// check box per layout feature of the current face, grouped. It edits a copy
// of the face's settings and says when they change; the page keeps them.
class FeaturesPanel final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeaturesPanel)

public:
    explicit FeaturesPanel(QWidget *parent = nullptr);

    // Shows a face's controls set to settings; textScript is the sample's
    // own script tag (listed first). With no face, or one whose glyphs this
    // drawing cannot show, only the notice.
    void showFace(const ShapingFace *face, const FaceSettings &settings, const QString &caption,
                  const std::string &textScript, const QString &notice = {});
    [[nodiscard]] const FaceSettings &settings() const { return m_settings; }

Q_SIGNALS:
    void settingsChanged();

private:
    struct AxisRow
    {
        QSlider *slider = nullptr;
        QDoubleSpinBox *field = nullptr;
        double defaultValue = 0;
        std::string tag;
    };
    void addAxes(QVBoxLayout *layout);
    void addScripts(QVBoxLayout *layout);
    void fillLanguages();
    // The check boxes of the chosen language system's features, built anew.
    void fillFeatures();
    void setAxis(std::size_t row, double value);
    void changed();

    const ShapingFace *m_face = nullptr;
    FaceSettings m_settings;
    std::string m_textScript;
    QWidget *m_content = nullptr;
    std::vector<AxisRow> m_axes;
    QComboBox *m_script = nullptr;
    QComboBox *m_language = nullptr;
    QWidget *m_features = nullptr;
    QPushButton *m_copyCss = nullptr;
    bool m_filling = false;
};

} // namespace quillmere
