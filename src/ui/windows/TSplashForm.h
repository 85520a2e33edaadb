#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;

namespace quillmere {

// The about window: our picture, without a frame, on top of other windows
// and centred on the screen. A click on the picture or any key fades it out
// in 256 steps and closes it; it shows opaque again the next time.
class TSplashForm final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSplashForm)

public:
    // Applies an opacity from 0.0 to 1.0 to the window. Empty where the
    // window system ignores opacity: the fade is then instant.
    using OpacitySink = std::function<void(qreal)>;

    static constexpr int PictureWidth = 300;
    static constexpr int PictureHeight = 188;

    explicit TSplashForm(QWidget *parent = nullptr);

    // Shows the window opaque, centred on the screen of screenOf (or on the
    // primary screen), modal for the whole program, never minimised.
    void showCentred(const QWidget *screenOf = nullptr);
    // Fades out and closes. A fade already running, or a window already
    // closed, makes this do nothing.
    void Image1Click();
    // Ends the showing at once (the program closes): no fade.
    void done(int result) override;

    [[nodiscard]] bool isFading() const { return m_fading; }
    // The window's blending switch and its opacity, 0 (invisible) to 255.
    [[nodiscard]] bool alphaBlend() const { return m_alphaBlend; }
    [[nodiscard]] int alphaBlendValue() const { return m_alphaBlendValue; }

    // The default sink sets the window's opacity where the window system
    // applies it, checked at each fade (a compositor may come or go).
    void setOpacitySink(OpacitySink sink);
    // The pause between two of the 256 steps (2 ms: about half a second).
    void setStepInterval(int ms) { m_steps.setInterval(ms); }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step();
    void applyOpacity(qreal opacity);
    void blendOff();

    QLabel *Image1 = nullptr;
    QTimer m_steps;
    OpacitySink m_sink;
    bool m_defaultSink = true;
    bool m_alphaBlend = false;
    int m_alphaBlendValue = 255;
    bool m_showing = false;
    bool m_fading = false;
};

} // namespace quillmere
