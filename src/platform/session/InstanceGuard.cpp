#include "platform/session/InstanceGuard.h"

#include "platform/files/LocalPath.h"
#include "platform/session/WindowActivation.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace quillmere {

namespace {

constexpr QLatin1StringView kLockName{"DrumoluxMutex.lock"};
constexpr QLatin1StringView kSocketName{"DrumoluxMutex.socket"};
// "open " and any one argument a command line can hold (128 KiB on Linux),
// percent-encoded: a name too long to open is still handed over, so that the
// running instance can say why it cannot open it.
constexpr qsizetype kMaxLine = 400 * 1024;
// The files' lines and the final "activate" of one connection. A start given
// more (a command line of several megabytes) hands its files over in
// several requests, each within this.
constexpr qsizetype kMaxRequest = 4 * 1024 * 1024;
constexpr int kRequestTimeoutMs = 2000;
constexpr auto kConnectRetry = std::chrono::milliseconds(20);

QString pathIn(const QString &dir, QLatin1StringView name)
{
    return dir.isEmpty() ? QString() : dir + u'/' + name;
}

// "activate" or "activate <token>", without the newline.
std::optional<QByteArray> parseRequest(QByteArrayView line)
{
    constexpr QByteArrayView verb = "activate ";
    if (line == verb.chopped(1))
        return QByteArray();
    if (!line.startsWith(verb) || !isValidActivationToken(line.sliced(verb.size())))
        return std::nullopt;
    return line.sliced(verb.size()).toByteArray();
}

// "open <path>": the absolute path's bytes percent-encoded, so that any
// name (spaces, newlines, bytes that are not UTF-8) fits one line of
// printable ASCII and arrives as the very bytes the system gave.
QByteArray openLine(const QString &path)
{
    return "open " + LocalPath::toBytes(path).toPercentEncoding() + '\n';
}

std::optional<QString> parseOpen(QByteArrayView line)
{
    constexpr QByteArrayView verb = "open ";
    if (!line.startsWith(verb))
        return std::nullopt;
    const QByteArrayView encoded = line.sliced(verb.size());
    if (!std::all_of(encoded.begin(), encoded.end(), [](char c) { return c > 0x20 && c < 0x7f; }))
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded.toByteArray());
    if (!bytes.startsWith('/') || bytes.contains('\0'))
        return std::nullopt;
    return LocalPath::fromBytes(bytes);
}

bool peerIsSameUser(const QLocalSocket *socket)
{
#ifdef Q_OS_LINUX
    ucred cred{};
    socklen_t length = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == ::getuid();
#else
    // The socket's folder is private to the user; elsewhere that has to do.
    Q_UNUSED(socket);
    return true;
#endif
}

void drop(QLocalSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

int msLeft(const QDeadlineTimer &deadline)
{
    return deadline.isForever() ? -1 : int(deadline.remainingTime());
}

// One line on stderr: the single-instance rule failing is no reason to stop,
// but it must not fail unseen.
void complain(const QString &message)
{
    std::fprintf(stderr, "quillmere: %s\n", QFile::encodeName(message).constData());
    std::fflush(stderr);
}

// Why no socket can ever be bound or reached at path, if that is so: a Unix
// socket address has room for a path of only about a hundred bytes, where a
// runtime folder may be deeper than that.
std::optional<QString> unaddressable(const QString &path)
{
#ifdef Q_OS_UNIX
    const qsizetype bytes = QFile::encodeName(path).size();
    constexpr qsizetype room = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;
    if (bytes > room)
        return QStringLiteral("the path is %1 bytes long, and a local socket address holds at most %2")
            .arg(bytes)
            .arg(room);
#else
    Q_UNUSED(path);
#endif
    return std::nullopt;
}

// Qt's own texts for these ("Invalid name") do not say what happened.
QString connectFailure(const QLocalSocket &socket)
{
    switch (socket.error()) {
    case QLocalSocket::ServerNotFoundError:
        return QStringLiteral("there is no such socket");
    case QLocalSocket::ConnectionRefusedError:
        return QStringLiteral("nothing accepts connections on it");
    case QLocalSocket::SocketAccessError:
        return QStringLiteral("permission denied");
    case QLocalSocket::SocketTimeoutError:
        return QStringLiteral("the connection timed out");
    default:
        return socket.errorString();
    }
}

} // namespace

InstanceGuard::InstanceGuard(QString runtimeDir, QObject *parent)
    : QObject(parent), m_dir(std::move(runtimeDir))
{
}

InstanceGuard::~InstanceGuard()
{
    // Close the server (which unlinks its socket) before the lock goes, or we
    // could unlink the socket of a new first instance that won the lock.
    delete m_server;
    m_server = nullptr;
#ifdef Q_OS_UNIX
    if (m_lockFd >= 0)
        ::close(m_lockFd);
#endif
    delete m_lockFile;
}

QString InstanceGuard::defaultRuntimeDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#ifdef Q_OS_UNIX
    // Qt checks this too, but the rule must never rest on a folder others can reach.
    struct stat info{};
    if (dir.isEmpty() || ::stat(QFile::encodeName(dir).constData(), &info) != 0
        || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return QString();
#endif
    return dir;
}

InstanceGuard::Role InstanceGuard::acquire()
{
    if (m_lockFd >= 0 || m_lockFile)
        return m_role;
    m_role = Role::Unguarded;
    if (m_dir.isEmpty())
        return m_role;
#ifdef Q_OS_UNIX
    // Close-on-exec: a child we start (a browser) must not outlive us holding the lock.
    const int fd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return m_role;
    int rc = 0;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_lockFd = fd;
        m_role = Role::First;
    } else {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            m_role = Role::Second;
    }
#else
    auto lock = std::make_unique<QLockFile>(lockPath());
    lock->setStaleLockTime(0);   // stale only when its process is gone, never by age
    if (lock->tryLock(0)) {
        m_lockFile = lock.release();
        m_role = Role::First;
    } else if (lock->error() == QLockFile::LockFailedError) {
        m_role = Role::Second;
    }
#endif
    return m_role;
}

bool InstanceGuard::listen()
{
    if (m_role != Role::First)
        return false;
    if (m_server)
        return true;
    const auto cannotListen = [this](const QString &reason) {
        complain(QStringLiteral("cannot listen on %1: %2; a second start will not reach this one")
                     .arg(socketPath(), reason));
        return false;
    };
    if (const std::optional<QString> reason = unaddressable(socketPath()))
        return cannotListen(*reason);
    auto server = std::make_unique<QLocalServer>(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left here belongs to a dead instance.
    QLocalServer::removeServer(socketPath());
    if (!server->listen(socketPath()))
        return cannotListen(server->errorString());
    m_server = server.release();
    connect(m_server, &QLocalServer::newConnection, this, &InstanceGuard::acceptPending);
    return true;
}

void InstanceGuard::acceptPending()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (peerIsSameUser(socket))
            serve(socket);
        else
            drop(socket);
    }
}

void InstanceGuard::serve(QLocalSocket *socket)
{
    // Never wait on a peer: it has two seconds to deliver its request.
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [socket] { drop(socket); });
    deadline->start(kRequestTimeoutMs);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

    // A request is any number of "open" lines, then one "activate" line.
    struct Request
    {
        QByteArray pending;
        qsizetype total = 0;
        QStringList files;
    };
    auto request = std::make_shared<Request>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, request] {
        const QByteArray chunk = socket->read(kMaxRequest + 1 - request->total);
        request->total += chunk.size();
        request->pending += chunk;
        // Lines are taken from the front and the rest moved down once, not
        // per line: a request of thousands of names stays linear.
        qsizetype start = 0;
        const auto keepRest = qScopeGuard([request, &start] { request->pending.remove(0, start); });
        for (;;) {
            const qsizetype end = request->pending.indexOf('\n', start);
            const qsizetype rest = request->pending.size() - start;
            if (end - start > kMaxLine || (end < 0 && (rest > kMaxLine || request->total > kMaxRequest))) {
                drop(socket);
                return;
            }
            if (end < 0)
                return;
            const QByteArrayView line = QByteArrayView(request->pending).sliced(start, end - start);
            start = end + 1;
            if (const std::optional<QString> file = parseOpen(line)) {
                request->files << *file;
                continue;
            }
            const std::optional<QByteArray> token = parseRequest(line);
            if (!token) {
                drop(socket);
                return;
            }
            socket->disconnect(this);   // one request per connection
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            // The window comes forward first, so the files' window shows above it.
            Q_EMIT activateRequested(*token);
            if (!request->files.isEmpty())
                Q_EMIT openRequested(std::exchange(request->files, {}));
            return;
        }
    });
}

bool InstanceGuard::sendActivate(const QString &runtimeDir, const QByteArray &token, int timeoutMs)
{
    return sendOpen(runtimeDir, {}, token, timeoutMs);
}

namespace {

// The requests that hand files over: as few as hold them within what one
// connection may carry, each ending in the activation (with the token only
// in the first, which brings the window forward).
QByteArrayList openRequests(const QStringList &files, const QByteArray &token)
{
    const QByteArray plain = "activate\n";
    const QByteArray first = isValidActivationToken(token) ? "activate " + token + '\n' : plain;
    QByteArrayList requests{QByteArray()};
    for (const QString &file : files) {
        const QByteArray line = openLine(file);
        const qsizetype ending = requests.size() == 1 ? first.size() : plain.size();
        if (!requests.last().isEmpty() && requests.last().size() + line.size() + ending > kMaxRequest)
            requests << QByteArray();
        requests.last() += line;
    }
    for (qsizetype i = 0; i < requests.size(); ++i)
        requests[i] += i == 0 ? first : plain;
    return requests;
}

} // namespace

bool InstanceGuard::sendOpen(const QString &runtimeDir, const QStringList &files, const QByteArray &token,
                             int timeoutMs)
{
    if (runtimeDir.isEmpty())
        return false;
    const QString path = pathIn(runtimeDir, kSocketName);
    const auto unreachable = [&](const QString &reason) {
        complain(QStringLiteral("another instance holds %1 but cannot be reached through %2: %3")
                     .arg(pathIn(runtimeDir, kLockName), path, reason));
        return false;
    };
    if (const std::optional<QString> reason = unaddressable(path))
        return unreachable(*reason);
    const QDeadlineTimer deadline(timeoutMs);
    const QString noAnswer = QStringLiteral("it did not answer within %1 ms").arg(timeoutMs);
    for (const QByteArray &request : openRequests(files, token)) {
        QLocalSocket socket;
        // The first instance takes the lock before it listens: keep knocking until it answers.
        for (;;) {
            socket.connectToServer(path);
            if (socket.waitForConnected(msLeft(deadline)))
                break;
            const QString reason = connectFailure(socket);
            socket.abort();
            if (deadline.hasExpired())
                return unreachable(reason);
            std::this_thread::sleep_for(
                std::min<std::chrono::nanoseconds>(kConnectRetry, deadline.remainingTimeAsDuration()));
        }
        socket.write(request);
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(msLeft(deadline)))
                return unreachable(noAnswer);
        }
        QByteArray reply;
        while (reply.size() < 3 && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(msLeft(deadline))))
            reply += socket.read(3 - reply.size());
        if (reply != "ok\n")
            return unreachable(socket.state() == QLocalSocket::ConnectedState
                                   ? noAnswer
                                   : QStringLiteral("it closed the connection without answering"));
    }
    return true;
}

QString InstanceGuard::lockPath() const
{
    return pathIn(m_dir, kLockName);
}

QString InstanceGuard::socketPath() const
{
    return pathIn(m_dir, kSocketName);
}

} // namespace quillmere
