/*
 * Finds a sample text for a family from the characters and languages of its face. An opened font
 * of that name is preferred to an installed one, and either way sampleFor makes the choice.
 */
#include "ui/painting/FaceSamples.h"

#include "fontfiles/OpenedFonts.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "unicode/SampleChoice.h"

#include <QLocale>

namespace quillmere {

FaceSamples::FaceSamples()
{
    for (const QString &language : QLocale::system().uiLanguages())
        m_ownLanguages.push_back(language.toStdString());
}

FaceSamples::~FaceSamples() = default;

QString FaceSamples::sample(const std::string &family, bool bold, bool italic) const
{
    // An opened face's words name the family its file names, not the name
    // Qt knows it by.
    if (const int face = m_opened ? m_opened->faceNamed(family) : -1; face >= 0)
        return sampleFor(m_opened->coverage(face), m_opened->faces()[std::size_t(face)].fileFamily.toStdString());
    // With no installed source set, the general sample stands in.
    if (!m_installed)
        return QString::fromStdU32String(defaultSample());
    return sampleFor(m_installed->matchedCoverage(family, bold, italic), family);
}

QString FaceSamples::sampleFor(FaceCoverage face, std::string_view family) const
{
    // Characters and languages are separate members, so moving one leaves the other whole.
    const std::u32string text =
        chooseSample(face.characters, languagesToTry(std::move(face.languages), m_ownLanguages), family);
    return QString::fromStdU32String(text);
}

} // namespace quillmere
