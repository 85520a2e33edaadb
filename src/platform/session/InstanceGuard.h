#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace quillmere {

// One running instance per user. A kernel lock (flock) on
// "<runtime>/DrumoluxMutex.lock" decides who is first; the kernel frees it
// when the holder dies, so a SIGKILL never leaves a stale lock. The first
// instance listens on a local socket beside the lock; a later start connects,
// sends the files it was given to open and an activation request (with the
// desktop's activation token, if any) and exits.
class InstanceGuard final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceGuard)

public:
    enum class Role { First, Second, Unguarded };

    // runtimeDir: a folder only this user can reach. Empty: no guard at all.
    explicit InstanceGuard(QString runtimeDir, QObject *parent = nullptr);
    ~InstanceGuard() override;

    // The user's runtime folder as Qt checks it (owner and mode 0700), or
    // empty where none passes those checks.
    [[nodiscard]] static QString defaultRuntimeDir();

    // Takes the lock without blocking. Needs no QCoreApplication.
    [[nodiscard]] Role acquire();
    [[nodiscard]] Role role() const { return m_role; }

    // First instance only; needs a QCoreApplication. Removes a stale socket
    // and listens. Returns false (and stays unreachable) on failure, having
    // said on stderr which socket and why (e.g. a path longer than a socket
    // address holds).
    bool listen();

    // Second instance: connects (retrying while the first instance is still
    // starting), sends the request and waits for the answer, all within
    // timeoutMs (negative: no limit). Blocks; runs no event loop. The token is
    // passed on only if it is 1-256 printable ASCII bytes without spaces,
    // otherwise the request goes without one. Returns true when the first
    // instance acknowledged; otherwise says on stderr that it could not be
    // reached, and why. A socket path that no socket address can hold fails
    // at once.
    static bool sendActivate(const QString &runtimeDir, const QByteArray &token, int timeoutMs = 2000);
    // The same, handing over files to open first (absolute paths, every
    // one, as the bytes the system gave: see LocalPath), then the
    // activation. So many files that one request cannot hold them go in
    // several, each of which the first instance takes as a batch of its own.
    static bool sendOpen(const QString &runtimeDir, const QStringList &files, const QByteArray &token,
                         int timeoutMs = 2000);

    [[nodiscard]] QString lockPath() const;
    [[nodiscard]] QString socketPath() const;

Q_SIGNALS:
    void activateRequested(const QByteArray &token);
    // Files a later start was given (absolute paths, see LocalPath), right
    // after that start's activateRequested.
    void openRequested(const QStringList &absolutePaths);

private:
    void acceptPending();
    void serve(QLocalSocket *socket);

    QString m_dir;
    Role m_role = Role::Unguarded;
    int m_lockFd = -1;                 // Unix: the flock'ed file, open for the process's life
    QLockFile *m_lockFile = nullptr;   // elsewhere: Qt's lock file stands in for the kernel lock
    QLocalServer *m_server = nullptr;
};

} // namespace quillmere
