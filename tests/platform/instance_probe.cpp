// One start of the program as far as the single-instance rule goes, for
// tst_instanceguard. Usage:
//   instance_probe <runtime dir> [--hold-ms N] [--spawn-sleep] [--token T] [--timeout-ms N] [--open PATH]...
//                  [--open-bytes PERCENT-ENCODED-PATH]... [--open-generated COUNT BYTES]
// --open-bytes hands over a name of any bytes (a test cannot pass bytes that
// are not UTF-8 through QProcess); --open-generated hands over COUNT names
// "/generated/<n>-aaa...ttf" of BYTES bytes each, more than a command line
// of the test holds.
// Prints one line per event on stdout: its role ("first", "second",
// "unguarded"); a first instance then "listening" (or "listen-failed"),
// "child <pid>" for --spawn-sleep, "opened <path>" (percent-encoded) per file
// handed over, and "activated[ <token>]" per request, and
// holds for N ms; a second instance prints "acknowledged" and exits 0, or
// "unacknowledged" and exits 1.
#include "platform/session/InstanceGuard.h"
#include "platform/files/LocalPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace {

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A long-lived child started the way the program starts a browser: it keeps
// every descriptor that is not close-on-exec.
pid_t spawnSleep()
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    char sleepName[] = "sleep";
    char seconds[] = "120";
    char *argv[] = {sleepName, seconds, nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "sleep", &actions, nullptr, argv, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 64;
    int holdMs = 0;
    int timeoutMs = 2000;
    bool withSleep = false;
    QByteArray token;
    QStringList files;
    for (int i = 2; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--hold-ms") == 0 && hasValue)
            holdMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--timeout-ms") == 0 && hasValue)
            timeoutMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--token") == 0 && hasValue)
            token = argv[++i];
        else if (std::strcmp(argv[i], "--open") == 0 && hasValue)
            files << quillmere::LocalPath::fromBytes(argv[++i]);
        else if (std::strcmp(argv[i], "--open-bytes") == 0 && hasValue)
            files << quillmere::LocalPath::fromBytes(QByteArray::fromPercentEncoding(argv[++i]));
        else if (std::strcmp(argv[i], "--open-generated") == 0 && i + 2 < argc) {
            const int count = std::atoi(argv[++i]);
            const int bytes = std::atoi(argv[++i]);
            for (int n = 0; n < count; ++n) {
                QByteArray name = "/generated/" + QByteArray::number(n) + '-';
                name += QByteArray(std::max<qsizetype>(0, bytes - name.size() - 4), 'a') + ".ttf";
                files << QString::fromLatin1(name);
            }
        }
        else if (std::strcmp(argv[i], "--spawn-sleep") == 0)
            withSleep = true;
        else
            return 64;
    }

    // The lock is taken before any application object exists, as main() does.
    const QString dir = QString::fromLocal8Bit(argv[1]);
    auto guard = std::make_unique<quillmere::InstanceGuard>(dir);
    const auto role = guard->acquire();

    QCoreApplication app(argc, argv);
    int status = 0;
    switch (role) {
    case quillmere::InstanceGuard::Role::Unguarded:
        say("unguarded");
        break;
    case quillmere::InstanceGuard::Role::Second: {
        say("second");
        const bool acknowledged = files.isEmpty()
                                      ? quillmere::InstanceGuard::sendActivate(dir, token, timeoutMs)
                                      : quillmere::InstanceGuard::sendOpen(dir, files, token, timeoutMs);
        say(acknowledged ? "acknowledged" : "unacknowledged");
        status = acknowledged ? 0 : 1;
        break;
    }
    case quillmere::InstanceGuard::Role::First:
        say("first");
        QObject::connect(guard.get(), &quillmere::InstanceGuard::openRequested, [](const QStringList &paths) {
            for (const QString &path : paths)
                say("opened " + quillmere::LocalPath::toBytes(path).toPercentEncoding("/"));
        });
        QObject::connect(guard.get(), &quillmere::InstanceGuard::activateRequested,
                         [](const QByteArray &received) {
                             say(received.isEmpty() ? QByteArray("activated") : "activated " + received);
                         });
        if (withSleep)
            say("child " + QByteArray::number(spawnSleep()));
        say(guard->listen() ? "listening" : "listen-failed");
        QTimer::singleShot(holdMs, &app, &QCoreApplication::quit);
        app.exec();
        break;
    }
    guard.reset();   // its server must go before the application does
    return status;
}
