#include "platform/session/WindowActivation.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

#include <algorithm>

namespace quillmere {

namespace {

// Off unless asked for (QT_LOGGING_RULES="quillmere.activation.debug=true"):
// what the window asked of the desktop, which is otherwise invisible where
// the desktop ignores it.
Q_LOGGING_CATEGORY(lcActivation, "quillmere.activation", QtInfoMsg)

constexpr qsizetype kMaxToken = 256;
constexpr const char *kTokenVariable = "XDG_ACTIVATION_TOKEN";

} // namespace

bool isValidActivationToken(QByteArrayView token)
{
    return !token.isEmpty() && token.size() <= kMaxToken
        && std::all_of(token.begin(), token.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

ComeForward comeForwardHow(QStringView platformName, QByteArrayView token)
{
    if (!platformName.startsWith(u"wayland"))
        return ComeForward::RaiseAndActivate;
    return isValidActivationToken(token) ? ComeForward::ActivateWithToken : ComeForward::AskForAttention;
}

void comeForward(QWindow *window, const QByteArray &token)
{
    if (!window)
        return;
    switch (comeForwardHow(QGuiApplication::platformName(), token)) {
    case ComeForward::RaiseAndActivate:
        qCDebug(lcActivation) << "raise and activate";
        window->raise();
        window->requestActivate();
        break;
    case ComeForward::ActivateWithToken: {
        qCDebug(lcActivation).noquote() << "activate with token" << QString::fromLatin1(token);
        qputenv(kTokenVariable, token);
        window->raise();
        window->requestActivate();
        // Qt removes the token once it used it; where the compositor has no
        // activation protocol it stays unused, and goes here.
        qunsetenv(kTokenVariable);
        break;
    }
    case ComeForward::AskForAttention:
        qCDebug(lcActivation) << "ask for attention";
        window->alert(0);
        break;
    }
}

QByteArray takeLaunchToken()
{
    const QByteArray token = qgetenv(kTokenVariable);
    qunsetenv(kTokenVariable);
    return isValidActivationToken(token) ? token : QByteArray();
}

} // namespace quillmere
