#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quillmere {

class FontconfigSource;
struct FaceCoverage;

// The sample an installed family's face can draw, from what fontconfig says
// of the face (its characters and languages; no file is read) and the
// languages' typical letters in ICU's data. The person's own languages are
// tried first.
class FaceSamples
{
public:
    FaceSamples();
    ~FaceSamples();
    FaceSamples(const FaceSamples &) = delete;
    FaceSamples &operator=(const FaceSamples &) = delete;

    void setSource(const FontconfigSource *source) { m_source = source; }
    [[nodiscard]] QString sample(const std::string &family, bool bold, bool italic) const;
    // The sample for a face of these characters and languages, in a family
    // of this name (its words may name the face's own block).
    [[nodiscard]] QString sampleFor(FaceCoverage face, std::string_view family = {}) const;
    // Reads the languages' data on a thread of its own, so that the rows
    // first drawn later find it ready; the first use of ICU's data costs
    // milliseconds. Stopped and joined when this object goes.
    void readAhead();

private:
    const FontconfigSource *m_source = nullptr;
    std::vector<std::string> m_ownLanguages;
    std::jthread m_reader;
};

} // namespace quillmere
