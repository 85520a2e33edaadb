#include "platform/session/IdleSteps.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <deque>

#ifdef QUILLMERE_HAVE_GLIB
#include <glib.h>
#endif

namespace quillmere {

// The clients with work, taking turns: the first steps, and goes to the
// back while it has more. One source of idle calls serves them all.
struct IdleQueue
{
    std::deque<IdleSteps *> waiting;
#ifdef QUILLMERE_HAVE_GLIB
    guint source = 0;
#endif
    QTimer *timer = nullptr;

    static IdleQueue &instance()
    {
        static IdleQueue queue;
        return queue;
    }

    void add(IdleSteps *client)
    {
        if (std::find(waiting.begin(), waiting.end(), client) == waiting.end())
            waiting.push_back(client);
        arm();
    }

    void remove(IdleSteps *client) { waiting.erase(std::remove(waiting.begin(), waiting.end(), client), waiting.end()); }

    // One step of the first client; true while any client has work.
    bool runOne()
    {
        if (waiting.empty())
            return false;
        IdleSteps *client = waiting.front();
        waiting.pop_front();
        // The step may stop or start any client, this one too (but never
        // delete its own).
        const bool more = client->m_step();
        if (client->m_active && more)
            add(client);
        else if (std::find(waiting.begin(), waiting.end(), client) == waiting.end())
            client->m_active = false;
        return !waiting.empty();
    }

    void arm()
    {
#ifdef QUILLMERE_HAVE_GLIB
        // Qt's event loop on Linux is GLib's: a source of the lowest
        // priority runs only when no event, timer or paint is ready.
        if (IdleSteps::waitsForIdle()) {
            if (!source)
                source = g_idle_add_full(G_PRIORITY_LOW, &IdleQueue::idle, this, nullptr);
            return;
        }
#endif
        // Elsewhere a timer of no interval, which the event loop runs after
        // the events waiting now.
        if (!timer) {
            timer = new QTimer(QCoreApplication::instance());
            timer->setSingleShot(true);
            timer->setInterval(0);
            QObject::connect(timer, &QTimer::timeout, timer, [this] {
                if (runOne())
                    timer->start();
            });
            QObject::connect(timer, &QObject::destroyed, [this] { timer = nullptr; });
        }
        if (!timer->isActive())
            timer->start();
    }

#ifdef QUILLMERE_HAVE_GLIB
    static gboolean idle(gpointer data)
    {
        auto *queue = static_cast<IdleQueue *>(data);
        if (queue->runOne())
            return G_SOURCE_CONTINUE;
        queue->source = 0;
        return G_SOURCE_REMOVE;
    }
#endif
};

IdleSteps::IdleSteps(Step step, QObject *parent)
    : QObject(parent)
    , m_step(std::move(step))
{
}

IdleSteps::~IdleSteps()
{
    IdleQueue::instance().remove(this);
}

bool IdleSteps::waitsForIdle()
{
#ifdef QUILLMERE_HAVE_GLIB
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
#else
    return false;
#endif
}

void IdleSteps::start()
{
    m_active = true;
    IdleQueue::instance().add(this);
}

void IdleSteps::stop()
{
    m_active = false;
    IdleQueue::instance().remove(this);
}

} // namespace quillmere
