#pragma once

#include <QObject>

#include <functional>

namespace quillmere {

// Work done a small step at a time while the program has nothing else to
// do. A step waits until every event already waiting is handled, the ones
// that handling posts too (a key, the relayouts and the paint it causes),
// so that work ahead of need never comes between a key and what it shows;
// the steps of all such work in the thread take turns, one at a time.
// Main thread only.
class IdleSteps final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IdleSteps)

public:
    // A step does a little and says whether anything is left.
    using Step = std::function<bool()>;

    explicit IdleSteps(Step step, QObject *parent = nullptr);
    ~IdleSteps() override;

    // Steps run, the first once the program is idle, until one says that
    // nothing is left or stop() is called.
    void start();
    void stop();
    [[nodiscard]] bool isActive() const { return m_active; }
    // Whether steps wait for what the waiting events start (GLib's event
    // loop); elsewhere a step waits only for the events waiting when it
    // was due.
    [[nodiscard]] static bool waitsForIdle();

private:
    friend struct IdleQueue;
    Step m_step;
    bool m_active = false;
};

} // namespace quillmere
