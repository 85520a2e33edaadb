// The about window, the help commands, the addresses handed to the desktop
// and the promotional buttons that take turns.
#include "ui/mainwindow/TFormDrumo.h"

#include "ui/application/HelpLinks.h"
#include "ui/windows/TSplashForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace quillmere {

namespace {

constexpr int PromoIntervalMs = 15000;

} // namespace

void TFormDrumo::buildHelpCommands()
{
    if (!m_openUrl)
        m_openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    m_splash = new TSplashForm(this);

    const ActionList1 &a = m_actions;
    connect(a.About, &QAction::triggered, this, &TFormDrumo::AboutExecute);
    connect(a.Help, &QAction::triggered, this, &TFormDrumo::HelpExecute);
    const auto item = [this](const char *name) {
        return PopupMenuMain->findChild<QAction *>(QString::fromLatin1(name));
    };
    connect(item("MI_SendEmail"), &QAction::triggered, this, [this] { openUrl(links::mailUrl()); });
    connect(item("MI_VisitHomePage"), &QAction::triggered, this, [this] { openUrl(QUrl(links::HomePage)); });
    connect(a.Promo1, &QAction::triggered, this, [this] { openUrl(QUrl(links::Promo1Page)); });
    connect(a.Promo2, &QAction::triggered, this, [this] { openUrl(QUrl(links::Promo2Page)); });

    // Runs as long as the window exists.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(PromoIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TFormDrumo::Timer1Timer);
    Timer1->start();
}

void TFormDrumo::AboutExecute()
{
    if (m_closeRequested)
        return;
    // From the tray menu the about window may be asked for while it shows.
    if (m_splash->isVisible()) {
        m_splash->raise();
        m_splash->activateWindow();
        return;
    }
    // SavedActiveControl, given the focus back once the window has closed
    // (MyActiveControlSetFocus); a control gone, hidden or disabled is left.
    QPointer<QWidget> saved = focusWidget();
    connect(m_splash, &QDialog::finished, this, [saved] {
        if (saved && saved->isVisible() && saved->isEnabled())
            saved->setFocus(Qt::OtherFocusReason);
    }, Qt::SingleShotConnection);
    m_splash->showCentred(this);
}

void TFormDrumo::HelpExecute()
{
    // With no manual, nothing is opened and nothing is said.
    const QUrl manual = links::manualUrl(QCoreApplication::applicationDirPath());
    if (!manual.isEmpty())
        openUrl(manual);
}

void TFormDrumo::Timer1Timer()
{
    // Starting from both hidden: the first appears, then they take turns.
    const bool first = m_actions.Promo1->isVisible();
    m_actions.Promo1->setVisible(!first);
    m_actions.Promo2->setVisible(first);
}

void TFormDrumo::openUrl(const QUrl &url)
{
    // A missing browser or mail program is the desktop's to report.
    (void)m_openUrl(url);
}

} // namespace quillmere
