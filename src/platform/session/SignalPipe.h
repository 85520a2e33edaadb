#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

namespace quillmere {

// Turns POSIX signals into a Qt signal on the event loop: the handler only
// writes the signal number to a pipe, the notifier reads it on the UI thread.
class SignalPipe final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignalPipe)

public:
    explicit SignalPipe(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    ~SignalPipe() override;

Q_SIGNALS:
    void signalReceived(int signalNumber);

private:
    void readPending();
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace quillmere
