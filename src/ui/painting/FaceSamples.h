#pragma once

#include "views/FaceNames.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

class FontconfigSource;
class OpenedFonts;
struct FaceCoverage;

// The sample a family's face can draw, from what fontconfig says of the face
// (its characters and languages) and the languages' typical letters in ICU's
// data. The person's own languages are tried first. An installed family's
// face is the one fontconfig matches (no file is read); an opened file's
// face is the file's own, in every style. A language's data is read the
// first time a face asks for it (the rows a screen or more ahead are drawn
// while idle, so scrolling seldom waits for it) and kept: reading every
// language fontconfig knows at start would map megabytes of ICU's data for
// languages no row may ever need.
class FaceSamples final : public FaceSampleSource
{
public:
    FaceSamples();
    ~FaceSamples() override;
    FaceSamples(const FaceSamples &) = delete;
    FaceSamples &operator=(const FaceSamples &) = delete;

    void setSources(const FontconfigSource *installed, const OpenedFonts *opened)
    {
        m_installed = installed;
        m_opened = opened;
    }
    [[nodiscard]] QString sample(const std::string &family, bool bold, bool italic) const override;
    // The sample for a face of these characters and languages, in a family
    // of this name (its words may name the face's own block).
    [[nodiscard]] QString sampleFor(FaceCoverage face, std::string_view family = {}) const;

private:
    const FontconfigSource *m_installed = nullptr;
    const OpenedFonts *m_opened = nullptr;
    std::vector<std::string> m_ownLanguages;
};

} // namespace quillmere
