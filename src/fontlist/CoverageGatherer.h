#pragma once

#include "base/CodePointSet.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillmere {

class FamilyCatalogue;
class FamilyCoverage;

// Where the families' characters come from: a function that gathers them on
// a worker thread, and the family "Default" is drawn in.
struct CoverageJob
{
    std::function<std::vector<FamilyCharacters>()> gather;
    std::string defaultFamily;
};

// Builds a catalogue's FamilyCoverage off the main thread (reading every
// face's characters takes seconds on a large system) and hands it back on
// the gatherer's own thread (gathered). Only the latest request counts: a
// new one, or cancel, drops what earlier ones would bring. The gatherings
// run one at a time, on a thread nobody waits for, so that the program
// closes at once: a gatherer that goes drops their result.
class CoverageGatherer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoverageGatherer)

public:
    explicit CoverageGatherer(QObject *parent = nullptr);
    ~CoverageGatherer() override;

    // Gathers job's characters into a coverage of catalogue, after the
    // gathering that runs (if any) ends.
    void start(std::shared_ptr<const FamilyCatalogue> catalogue, CoverageJob job);
    // Nothing asked for before is handed over any more.
    void cancel();
    // True from start until its coverage is handed over or cancelled.
    [[nodiscard]] bool isGathering() const { return m_gathering; }

Q_SIGNALS:
    void gathered(std::shared_ptr<const quillmere::FamilyCoverage> coverage);

private:
    struct Request;
    struct Shared;
    static void run(std::shared_ptr<Shared> shared, Request request);
    void deliver(std::uint64_t generation, std::shared_ptr<const FamilyCoverage> coverage);

    std::uint64_t m_generation = 0; // of the latest request or cancel
    bool m_gathering = false;
    std::shared_ptr<Shared> m_shared; // what the gatherer and its thread share
};

} // namespace quillmere
