#include "platform/FontconfigSource.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace quillmere {

namespace {

namespace fs = std::filesystem;
using FileTime = fs::file_time_type;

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

// The full-resolution modification time; min() when there is no such path
// (a configured folder that does not exist yet counts once it appears).
FileTime modifiedAt(const fs::path &path)
{
    std::error_code error;
    const FileTime time = fs::last_write_time(path, error);
    return error ? FileTime::min() : time;
}

// A moment no later than the time the file system gives a change made after
// it. Linux stamps files with the coarse clock, which lags the precise one by
// up to a tick; elsewhere a margin stands in for it.
FileTime fileSystemNow()
{
#ifdef CLOCK_REALTIME_COARSE
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0) {
        const std::chrono::system_clock::time_point system(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(now.tv_sec)
                                                                           + std::chrono::nanoseconds(now.tv_nsec)));
        return std::chrono::time_point_cast<FileTime::duration>(std::chrono::file_clock::from_sys(system));
    }
#endif
    return FileTime::clock::now() - std::chrono::milliseconds(50);
}

// True when fontconfig holds a cache of dir that fits the folder as it is
// now, which means the build read the folder in this state.
bool cacheFitsFolder(FcConfig *config, const fs::path &dir)
{
    FcCache *cache = FcDirCacheLoad(reinterpret_cast<const FcChar8 *>(dir.c_str()), config, nullptr);
    if (!cache)
        return false;
    FcDirCacheUnload(cache);
    return true;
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
    load();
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

std::string FontconfigSource::matchFamily(const std::string &name) const
{
    if (!m_config)
        return {};
    FcPattern *pattern = FcPatternCreate();
    if (!name.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.c_str()));
    FcConfigSubstitute(fc(m_config), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(fc(m_config), pattern, &result);
    std::string family = match ? englishLegacyFamily(match) : std::string();
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

bool FontconfigSource::isSymbolFamily(const std::string &family) const
{
    if (!m_config)
        return false;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcObjectSet *objects = FcObjectSetBuild(FC_SYMBOL, nullptr);
    FcFontSet *set = FcFontList(fc(m_config), pattern, objects);
    bool symbol = false;
    for (int i = 0; set && i < set->nfont && !symbol; ++i) {
        FcBool value = FcFalse;
        symbol = FcPatternGetBool(set->fonts[i], FC_SYMBOL, 0, &value) == FcResultMatch && value;
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return symbol;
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
    if (!m_config)
        return false;
    if (m_unsettled)
        return true;
    return std::any_of(m_stamps.begin(), m_stamps.end(),
                       [](const Stamp &stamp) { return modifiedAt(stamp.path) != stamp.modified; });
}

bool FontconfigSource::rebuild()
{
    return load();
}

bool FontconfigSource::load()
{
    // The paths of the last build, and the caller's file, are stamped before
    // they are read again: whatever changes after this shows at the next check.
    const FileTime buildStart = fileSystemNow();
    std::vector<Stamp> before = m_stamps;
    if (!m_configFile.isEmpty())
        before.push_back({fs::path(m_configFile.toLocal8Bit().toStdString()), {}, false});
    for (Stamp &stamp : before)
        stamp.modified = modifiedAt(stamp.path);

    FcConfig *fresh = loadConfig(m_configFile);
    if (!fresh)
        return false;
    if (m_config)
        FcConfigDestroy(fc(m_config));
    m_config = fresh;
    takeStamps(buildStart, before);
    return true;
}

void FontconfigSource::takeStamps(FileTime buildStart, const std::vector<Stamp> &before)
{
    std::unordered_map<std::string, FileTime> earlier;
    for (const Stamp &stamp : before)
        earlier.emplace(stamp.path.string(), stamp.modified);

    m_stamps.clear();
    m_unsettled = false;
    std::vector<bool> stampedEarlier;
    std::unordered_set<std::string> seen;
    const auto add = [&](FcStrList *list, bool fontDirs) {
        if (!list)
            return;
        while (FcChar8 *item = FcStrListNext(list)) {
            std::string path(reinterpret_cast<const char *>(item));
            if (!seen.insert(path).second)
                continue;
            const auto known = earlier.find(path);
            stampedEarlier.push_back(known != earlier.end());
            const FileTime modified = known != earlier.end() ? known->second : modifiedAt(path);
            m_stamps.push_back({fs::path(std::move(path)), modified, fontDirs});
        }
        FcStrListDone(list);
    };
    // Font folders include every subfolder that the build found.
    add(FcConfigGetFontDirs(fc(m_config)), true);
    add(FcConfigGetConfigDirs(fc(m_config)), false);
    add(FcConfigGetConfigFiles(fc(m_config)), false);

    // A path first stamped only now that changed after the build started may
    // have been read before or after that change: unless fontconfig's cache
    // shows that the build saw the folder as it is, the next check rebuilds.
    // A time later than now is a clock's fault, not a change in the build.
    const FileTime buildEnd = FileTime::clock::now();
    for (std::size_t i = 0; i < m_stamps.size() && !m_unsettled; ++i) {
        const Stamp &stamp = m_stamps[i];
        if (!stampedEarlier[i] && stamp.modified >= buildStart && stamp.modified <= buildEnd
            && !(stamp.isFontDir && cacheFitsFolder(fc(m_config), stamp.path)))
            m_unsettled = true;
    }
}

} // namespace quillmere
