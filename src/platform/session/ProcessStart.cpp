/*
 * Settles the process environment first: a relative XDG folder is unset, an empty or absolute one
 * stays, then the locale is taken.
 */
#include "platform/session/ProcessStart.h"

#include <QByteArray>
#include <QtGlobal>

#include <clocale>

namespace quillmere {

void prepareProcess()
{
#ifdef Q_OS_UNIX
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty() && !value.startsWith('/'))
            qunsetenv(variable);
    }
#endif
    std::setlocale(LC_ALL, "");
}

} // namespace quillmere
