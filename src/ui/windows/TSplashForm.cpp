#include "ui/windows/TSplashForm.h"

#include "ui/painting/WindowOpacity.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace quillmere {

namespace {

constexpr int DefaultStepMs = 2;

} // namespace

TSplashForm::TSplashForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TSplashForm"));
    setWindowTitle(QStringLiteral("About Quillmere"));
    // While it is shown the main window takes no input.
    setWindowModality(Qt::ApplicationModal);
    // Closing it never ends the program, even when the main window is hidden
    // in the notification area (the program ends only through FormClose).
    setAttribute(Qt::WA_QuitOnClose, false);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("About Quillmere"));
    Image1->setAccessibleDescription(QStringLiteral("A click closes this window."));
    // The picture is decoded when the window is first shown: at start it
    // would cost the decoder's loading and the pixels for a window most
    // starts never show.
    Image1->setFixedSize(PictureWidth, PictureHeight);
    Image1->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    setFixedSize(PictureWidth, PictureHeight);

    m_steps.setInterval(DefaultStepMs);
    connect(&m_steps, &QTimer::timeout, this, &TSplashForm::step);
}

void TSplashForm::setOpacitySink(OpacitySink sink)
{
    m_sink = std::move(sink);
    m_defaultSink = false;
}

void TSplashForm::showCentred(const QWidget *screenOf)
{
    QScreen *screen = screenOf && screenOf->isVisible() ? screenOf->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - PictureWidth) / 2, area.y() + (area.height() - PictureHeight) / 2);
    }
    // The window manager may have minimised it ("show desktop"): shown
    // minimised it would never appear, and would take the main window down.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    activateWindow();
}

void TSplashForm::Image1Click()
{
    // One fade per showing: a second click, a held key's repeats or a key
    // during the fade find it running.
    if (m_fading || !m_showing || !isVisible())
        return;
    m_fading = true;
    if (m_defaultSink) {
        m_sink = windowSystemAppliesOpacity() ? OpacitySink([this](qreal opacity) { setWindowOpacity(opacity); })
                                              : OpacitySink();
    }
    if (!m_sink) {
        done(Accepted);
        return;
    }
    if (!m_alphaBlend) {
        // The window is opaque now: blending starts at 255.
        m_alphaBlendValue = 255;
        m_alphaBlend = true;
    }
    m_steps.start();
}

void TSplashForm::step()
{
    // 256 steps from 255: each one is painted before the next (the timer
    // fires only when the event loop has handled what was pending).
    applyOpacity(m_alphaBlendValue / 255.0);
    if (m_alphaBlendValue == 0) {
        done(Accepted);
        return;
    }
    --m_alphaBlendValue;
}

void TSplashForm::done(int result)
{
    // The end of a fade, or the program closing; once per showing.
    if (!m_showing)
        return;
    m_showing = false;
    m_steps.stop();
    hide();
    blendOff();
    m_fading = false;
    QDialog::done(result);
}

void TSplashForm::blendOff()
{
    // The next showing is opaque and its fade starts at 255 again.
    if (m_alphaBlend)
        applyOpacity(1.0);
    m_alphaBlend = false;
}

void TSplashForm::applyOpacity(qreal opacity)
{
    if (m_sink)
        m_sink(opacity);
}

void TSplashForm::showEvent(QShowEvent *event)
{
    if (Image1->pixmap().isNull())
        Image1->setPixmap(QPixmap(QStringLiteral(":/about.jpg")));
    QDialog::showEvent(event);
    // A showing ends through done(); hidden meanwhile (all of the program's
    // windows go to the notification area), a fade runs on.
    m_showing = true;
}

void TSplashForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Hidden by the program while it merely shows (the notification area
    // takes every window): the showing ends, so the next "About" shows it
    // afresh. A minimise by the window manager (spontaneous) keeps it.
    if (!event->spontaneous() && m_showing && !m_fading)
        done(Rejected);
}

void TSplashForm::keyPressEvent(QKeyEvent *event)
{
    // Every key, Esc and Enter included, fades out.
    event->accept();
    Image1Click();
}

void TSplashForm::closeEvent(QCloseEvent *event)
{
    // A request to close (the window manager's Alt+F4) fades out like a
    // key; done() hides the window first, so its own close passes.
    if (isVisible()) {
        event->ignore();
        Image1Click();
        return;
    }
    QDialog::closeEvent(event);
}

bool TSplashForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && Image1->rect().contains(mouse->position().toPoint()))
            Image1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quillmere
