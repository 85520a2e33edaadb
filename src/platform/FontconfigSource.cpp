#include "platform/FontconfigSource.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace quillmere {

namespace {

FcConfig *loadConfig(const QString &configFile)
{
    if (configFile.isEmpty())
        return FcInitLoadConfigAndFonts();
    FcConfig *config = FcConfigCreate();
    const QByteArray file = configFile.toLocal8Bit();
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(file.constData()), FcTrue)
        || !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

FcConfig *fc(void *config)
{
    return static_cast<FcConfig *>(config);
}

// Fontconfig lists a face's English names in the order typographic family
// (name ID 16) then legacy family (ID 1); the legacy one is what the lists
// show and what Qt draws by name. A face with no English name keeps its
// first name.
std::string englishLegacyFamily(FcPattern *pattern)
{
    FcChar8 *value = nullptr;
    std::string english;
    std::string first;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const char *family = reinterpret_cast<const char *>(value);
        if (i == 0)
            first = family;
        FcChar8 *lang = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILYLANG, i, &lang) == FcResultMatch
            && (std::strcmp(reinterpret_cast<const char *>(lang), "en") == 0
                || std::strncmp(reinterpret_cast<const char *>(lang), "en-", 3) == 0))
            english = family;
    }
    return english.empty() ? first : english;
}

} // namespace

FontconfigSource::FontconfigSource(QString configFile)
    : m_configFile(std::move(configFile))
{
    m_config = loadConfig(m_configFile);
}

FontconfigSource::~FontconfigSource()
{
    if (m_config)
        FcConfigDestroy(fc(m_config));
}

std::vector<FaceInfo> FontconfigSource::faces() const
{
    std::vector<FaceInfo> result;
    if (!m_config)
        return result;
    FcPattern *all = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, nullptr);
    FcFontSet *set = FcFontList(fc(m_config), all, objects);
    if (set) {
        result.reserve(std::size_t(set->nfont));
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern *pattern = set->fonts[i];
            FaceInfo face;
            FcChar8 *file = nullptr;
            if (FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch)
                face.path = reinterpret_cast<const char *>(file);
            FcPatternGetInteger(pattern, FC_INDEX, 0, &face.faceIndex);
            face.englishFamily = englishLegacyFamily(pattern);
            if (!face.englishFamily.empty())
                result.push_back(std::move(face));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    std::sort(result.begin(), result.end(), [](const FaceInfo &a, const FaceInfo &b) {
        return std::tie(a.path, a.faceIndex, a.englishFamily) < std::tie(b.path, b.faceIndex, b.englishFamily);
    });
    return result;
}

std::vector<std::string> FontconfigSource::familyNames() const
{
    std::vector<std::string> names;
    for (auto &face : faces())
        names.push_back(std::move(face.englishFamily));
    return names;
}

bool FontconfigSource::isStale() const
{
    return m_config && !FcConfigUptoDate(fc(m_config));
}

bool FontconfigSource::rebuild()
{
    FcConfig *fresh = loadConfig(m_configFile);
    if (!fresh)
        return false;
    if (m_config)
        FcConfigDestroy(fc(m_config));
    m_config = fresh;
    return true;
}

} // namespace quillmere
