#include "platform/fontconfig/QtFonts.h"

#include "platform/fontconfig/ApplicationFonts.h"
#include "platform/fontconfig/FontconfigNames.h"
#include "platform/fontconfig/FontconfigSource.h"

#include <QFileInfo>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fontconfig/fontconfig.h>

namespace quillmere {

using fontconfig_names::faceKey;
using fontconfig_names::faceOf;

namespace {

std::string xmlEscaped(const std::string &text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Whether a face's weight lies between regular and bold (a variable face's
// range counts when it reaches into them).
bool regularToBold(FcPattern *pattern)
{
    FcValue value;
    if (FcPatternGet(pattern, FC_WEIGHT, 0, &value) != FcResultMatch)
        return true;
    if (value.type == FcTypeInteger)
        return value.u.i >= FC_WEIGHT_REGULAR && value.u.i <= FC_WEIGHT_BOLD;
    if (value.type == FcTypeDouble)
        return value.u.d >= FC_WEIGHT_REGULAR && value.u.d <= FC_WEIGHT_BOLD;
    if (value.type == FcTypeRange) {
        double begin = 0;
        double end = 0;
        FcRangeGetDouble(value.u.r, &begin, &end);
        return begin <= FC_WEIGHT_BOLD && end >= FC_WEIGHT_REGULAR;
    }
    return true;
}

} // namespace

std::string QtFontConfig::configFileOf(const QString &callerFile)
{
    if (!callerFile.isEmpty())
        return callerFile.toLocal8Bit().toStdString();
    // Resolved for a blank configuration: asked with none, fontconfig would
    // first load its standard one, every font included.
    FcConfig *blank = FcConfigCreate();
    FcChar8 *standard = blank ? FcConfigGetFilename(blank, nullptr) : nullptr;
    if (blank)
        FcConfigDestroy(blank);
    if (!standard)
        return {};
    std::string file(reinterpret_cast<const char *>(standard));
    FcStrFree(standard);
    return file;
}

std::unique_ptr<QtFontConfig> QtFontConfig::withRulesOf(const std::string &configFile,
                                                        std::vector<std::string> families)
{
    // The user's configuration, then no font folders: its rules (hinting,
    // antialiasing, per-font settings) without its fonts.
    const std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>"
        + (configFile.empty() ? std::string()
                              : "<include ignore_missing=\"yes\">" + xmlEscaped(configFile) + "</include>")
        + "<reset-dirs/></fontconfig>\n";
    FcConfig *config = FcConfigCreate();
    if (!config)
        return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(xml.c_str()), FcTrue)
        || (!FcConfigBuildFonts(config))) {
        FcConfigDestroy(config);
        return nullptr;
    }
    // Never reloaded behind the program's back: a reload would list every
    // installed font into Qt again.
    FcConfigSetRescanInterval(config, 0);
    std::unique_ptr<QtFontConfig> result(new QtFontConfig);
    result->m_config = config;
    result->m_configFile = configFile;
    result->m_families = std::move(families);
    return result;
}

std::unique_ptr<QtFontConfig> QtFontConfig::build(const FontconfigSource &full,
                                                  const std::vector<std::string> &interfaceFamilies)
{
    if (!full.m_config)
        return nullptr;
    auto result = withRulesOf(configFileOf(full.m_configFile), interfaceFamilies);
    if (result)
        result->addInterfaceFaces(full);
    return result;
}

std::unique_ptr<QtFontConfig> QtFontConfig::fromFaces(const InterfaceFaces &faces)
{
    if (faces.faces.empty())
        return nullptr;
    auto result = withRulesOf(faces.configFile, faces.families);
    if (!result)
        return nullptr;
    // Each folder's cache, when it still fits the folder, holds the face as
    // the full configuration lists it. A folder's faces are indexed by file
    // and face number once: the interface faces are hundreds, and a folder
    // such as Noto's holds thousands of faces.
    struct Folder
    {
        FcFontSet *set = nullptr;
        std::unordered_map<std::string_view, std::vector<FcPattern *>> byFile;
    };
    std::unordered_map<std::string, Folder> folders;
    const auto release = [&folders] {
        for (auto &[path, folder] : folders) {
            if (folder.set)
                FcFontSetDestroy(folder.set);
        }
    };
    for (const auto &[file, index] : faces.faces) {
        const std::string path = file.substr(0, file.rfind('/'));
        auto [known, isNew] = folders.try_emplace(path);
        Folder &folder = known->second;
        if (isNew) {
            if (FcCache *cache = FcDirCacheLoad(reinterpret_cast<const FcChar8 *>(path.c_str()),
                                                result->m_config, nullptr)) {
                folder.set = FcCacheCopySet(cache);
                FcDirCacheUnload(cache);
            }
            for (int i = 0; folder.set && i < folder.set->nfont; ++i) {
                FcChar8 *name = nullptr;
                if (FcPatternGetString(folder.set->fonts[i], FC_FILE, 0, &name) == FcResultMatch)
                    folder.byFile[reinterpret_cast<const char *>(name)].push_back(folder.set->fonts[i]);
            }
        }
        FcPattern *found = nullptr;
        if (const auto named = folder.byFile.find(file); named != folder.byFile.end()) {
            for (FcPattern *pattern : named->second) {
                int number = 0;
                FcPatternGetInteger(pattern, FC_INDEX, 0, &number);
                if (number == index) {
                    found = pattern;
                    break;
                }
            }
        }
        if (!found) {
            release();
            return nullptr;
        }
        result->addInterfaceFace(found);
    }
    release();
    return result;
}

QtFontConfig::~QtFontConfig()
{
    if (m_config)
        FcConfigDestroy(m_config);
}

std::vector<FcPattern *> QtFontConfig::interfacePatterns(const FontconfigSource &full,
                                                    const std::vector<std::string> &families)
{
    std::vector<FcPattern *> patterns;
    if (!full.m_config)
        return patterns;
    FcConfig *source = full.m_config;
    std::unordered_set<std::string> seen;
    const auto add = [&](FcPattern *face) {
        if (regularToBold(face) && seen.insert(faceKey(face)).second)
            patterns.push_back(face);
    };
    for (const std::string &family : families) {
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
        FcConfigSubstitute(source, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet *sorted = FcFontSort(source, pattern, FcTrue, nullptr, &result);
        FcPatternDestroy(pattern);
        // Each family the sort picks comes with its faces from regular to
        // bold, so that bold interface text is drawn, not made up. The
        // patterns stay the full configuration's.
        for (int i = 0; sorted && i < sorted->nfont; ++i) {
            add(sorted->fonts[i]);
            FcChar8 *name = nullptr;
            if (FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch)
                continue;
            for (FcPattern *face : full.facesNamed(reinterpret_cast<const char *>(name)))
                add(face);
        }
        if (sorted)
            FcFontSetDestroy(sorted);
    }
    return patterns;
}

InterfaceFaces QtFontConfig::sortInterface(const FontconfigSource &full, const std::vector<std::string> &families)
{
    InterfaceFaces faces{configFileOf(full.m_configFile), families, {}};
    for (FcPattern *pattern : interfacePatterns(full, families)) {
        if (auto face = faceOf(pattern))
            faces.faces.push_back(std::move(*face));
    }
    return faces;
}

void QtFontConfig::addInterfaceFaces(const FontconfigSource &full)
{
    for (FcPattern *pattern : interfacePatterns(full, m_families))
        addInterfaceFace(pattern);
}

void QtFontConfig::addInterfaceFace(FcPattern *pattern)
{
    const std::string key = faceKey(pattern);
    FcFontSet *system = FcConfigGetFonts(m_config, FcSetSystem);
    if (key.empty() || !system || !m_interfaceKeys.insert(key).second)
        return;
    FcPatternReference(pattern);
    if (!FcFontSetAdd(system, pattern)) {
        FcPatternDestroy(pattern);
        return;
    }
    m_interface.push_back(pattern);
    // The smallest interface file is the one Qt reads to notice a change.
    const QString file = QString::fromStdString(key.substr(0, key.find('\n')));
    const qint64 size = QFileInfo(file).size();
    if (size > 0 && (m_smallestSize < 0 || size < m_smallestSize)) {
        m_smallestSize = size;
        m_smallestFile = file;
    }
}

InterfaceFaces QtFontConfig::interfaceFaces() const
{
    InterfaceFaces faces{m_configFile, m_families, {}};
    for (FcPattern *pattern : m_interface) {
        if (auto face = faceOf(pattern))
            faces.faces.push_back(std::move(*face));
    }
    return faces;
}

void QtFontConfig::resortInterface(const FontconfigSource &full)
{
    FcFontSet *system = m_config ? FcConfigGetFonts(m_config, FcSetSystem) : nullptr;
    if (!system || !full.m_config)
        return;
    for (int i = 0; i < system->nfont; ++i)
        FcPatternDestroy(system->fonts[i]);
    system->nfont = 0;
    m_addedFaces = 0;
    m_interface.clear();
    m_interfaceKeys.clear();
    m_smallestFile.clear();
    m_smallestSize = -1;
    addInterfaceFaces(full);
    refreshQt();
}

void QtFontConfig::makeCurrent()
{
    if (!m_config || m_current)
        return;
    // The current configuration holds a reference of its own; ours goes
    // with this object.
    m_current = FcConfigSetCurrent(m_config);
}

int QtFontConfig::faceCount() const
{
    return int(m_interface.size());
}

void QtFontConfig::addFaces(const std::vector<FcPattern *> &faces)
{
    FcFontSet *system = m_config ? FcConfigGetFonts(m_config, FcSetSystem) : nullptr;
    for (FcPattern *face : faces) {
        if (!system)
            return;
        FcPatternReference(face);
        if (FcFontSetAdd(system, face))
            ++m_addedFaces;
        else
            FcPatternDestroy(face);
    }
}

void QtFontConfig::dropAddedFaces()
{
    FcFontSet *system = m_config ? FcConfigGetFonts(m_config, FcSetSystem) : nullptr;
    if (!system)
        return;
    // The interface faces come first in the set; the added ones follow.
    const int kept = int(m_interface.size());
    for (int i = kept; i < system->nfont; ++i)
        FcPatternDestroy(system->fonts[i]);
    system->nfont = std::min(system->nfont, kept);
    m_addedFaces = 0;
}

void QtFontConfig::refreshQt() const
{
    // Qt lists its fonts again once an application font comes or goes;
    // those in use (an opened file's faces) stay. Where Qt keeps no empty
    // place to remove, the smallest interface file comes and goes instead.
    if (ApplicationFonts::refresh() || m_smallestFile.isEmpty())
        return;
    ApplicationFonts::remove(ApplicationFonts::addFile(m_smallestFile));
}

} // namespace quillmere
