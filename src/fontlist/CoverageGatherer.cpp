#include "fontlist/CoverageGatherer.h"

#include "fontlist/FamilyCoverage.h"

#include <mutex>
#include <optional>
#include <thread>

namespace quillmere {

struct CoverageGatherer::Request
{
    std::shared_ptr<const FamilyCatalogue> catalogue;
    CoverageJob job;
    std::uint64_t generation = 0;
};

struct CoverageGatherer::Shared
{
    std::mutex mutex;                   // guards the rest
    CoverageGatherer *owner = nullptr;  // null once the gatherer is gone
    bool running = false;               // a thread gathers
    std::optional<Request> next;        // waits for that thread
};

CoverageGatherer::CoverageGatherer(QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
}

CoverageGatherer::~CoverageGatherer()
{
    // Once the owner is cleared no thread posts to it; a result posted
    // already goes with the gatherer's events.
    const std::lock_guard lock(m_shared->mutex);
    m_shared->owner = nullptr;
    m_shared->next.reset();
}

void CoverageGatherer::start(std::shared_ptr<const FamilyCatalogue> catalogue, CoverageJob job)
{
    m_gathering = true;
    Request request{std::move(catalogue), std::move(job), ++m_generation};
    const std::lock_guard lock(m_shared->mutex);
    if (m_shared->running) {
        // Replaces a request still waiting: its result would be dropped.
        m_shared->next = std::move(request);
        return;
    }
    m_shared->running = true;
    std::thread(&CoverageGatherer::run, m_shared, std::move(request)).detach();
}

void CoverageGatherer::cancel()
{
    m_gathering = false;
    ++m_generation;
    const std::lock_guard lock(m_shared->mutex);
    m_shared->next.reset();
}

void CoverageGatherer::run(std::shared_ptr<Shared> shared, Request request)
{
    for (;;) {
        std::shared_ptr<const FamilyCoverage> coverage =
            FamilyCoverage::build(request.catalogue, request.job.gather(), request.job.defaultFamily);
        const std::lock_guard lock(shared->mutex);
        if (CoverageGatherer *owner = shared->owner) {
            QMetaObject::invokeMethod(
                owner, [owner, generation = request.generation, coverage] { owner->deliver(generation, coverage); },
                Qt::QueuedConnection);
        }
        if (!shared->next) {
            shared->running = false;
            return;
        }
        request = std::move(*shared->next);
        shared->next.reset();
    }
}

void CoverageGatherer::deliver(std::uint64_t generation, std::shared_ptr<const FamilyCoverage> coverage)
{
    if (generation != m_generation)
        return; // asked for before the latest request or cancel
    m_gathering = false;
    Q_EMIT gathered(std::move(coverage));
}

} // namespace quillmere
