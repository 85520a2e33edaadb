#include "platform/fontconfig/FontconfigSource.h"

#include "platform/fontconfig/FontconfigNames.h"
#include "platform/files/LocalPath.h"

#include <fontconfig/fontconfig.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>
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

} // namespace

FontconfigSource::FontconfigSource(QString configFile)
    : m_configFile(std::move(configFile))
{
    load();
}

FontconfigSource::~FontconfigSource()
{
    clearStyleRequests();
    if (m_config)
        FcConfigDestroy(m_config);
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
        FcConfigDestroy(m_config);
    m_config = fresh;
    takeStamps(buildStart, before);
    indexFamilies();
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
    add(FcConfigGetFontDirs(m_config), true);
    add(FcConfigGetConfigDirs(m_config), false);
    add(FcConfigGetConfigFiles(m_config), false);

    // A path first stamped only now that changed after the build started may
    // have been read before or after that change: unless fontconfig's cache
    // shows that the build saw the folder as it is, the next check rebuilds.
    // A time later than now is a clock's fault, not a change in the build.
    const FileTime buildEnd = FileTime::clock::now();
    for (std::size_t i = 0; i < m_stamps.size() && !m_unsettled; ++i) {
        const Stamp &stamp = m_stamps[i];
        if (!stampedEarlier[i] && stamp.modified >= buildStart && stamp.modified <= buildEnd
            && !(stamp.isFontDir && cacheFitsFolder(m_config, stamp.path)))
            m_unsettled = true;
    }
}

std::optional<std::string> FontconfigSource::fontSetStamp() const
{
    if (!m_config || m_unsettled)
        return std::nullopt;
    const auto time = [](FileTime when) {
        return std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count());
    };
    std::string stamp;
    for (const Stamp &path : m_stamps) {
        stamp += path.path.string() + '\t' + time(path.modified) + '\n';
        if (!path.isFontDir || path.modified == FileTime::min())
            continue;
        FcChar8 *cacheFile = nullptr;
        FcCache *cache = FcDirCacheLoad(reinterpret_cast<const FcChar8 *>(path.path.c_str()), m_config, &cacheFile);
        const std::string file = cacheFile ? reinterpret_cast<const char *>(cacheFile) : std::string();
        if (cacheFile)
            FcStrFree(cacheFile);
        if (cache)
            FcDirCacheUnload(cache);
        std::error_code error;
        const auto size = file.empty() ? std::uintmax_t(0) : fs::file_size(file, error);
        if (!cache || file.empty() || error)
            return std::nullopt;
        stamp += "cache\t" + file + '\t' + time(modifiedAt(file)) + '\t' + std::to_string(size) + '\n';
    }
    // The list's name of a face without an English one is in the first
    // default language.
    if (FcStrList *langs = FcStrListCreate(FcGetDefaultLangs())) {
        while (FcChar8 *lang = FcStrListNext(langs))
            stamp += "lang\t" + std::string(reinterpret_cast<const char *>(lang)) + '\n';
        FcStrListDone(langs);
    }
    return stamp;
}

bool FontconfigSource::refreshFolderCache(const QString &folder) const
{
    if (!m_config)
        return false;
    // fontconfig names a folder's cache file after the folder's path as
    // written, and looks it up by the path as its configuration lists the
    // folder: absolute, without "." or ".." parts, doubled slashes or a
    // slash at the end. "fonts/" would get a cache file of its own that no
    // one ever reads. Forced: the old cache may carry the same second as the
    // change.
    const QByteArray dir = LocalPath::toBytes(LocalPath::absolute(folder));
    FcCache *cache = FcDirCacheRead(reinterpret_cast<const FcChar8 *>(dir.constData()), FcTrue, m_config);
    if (!cache)
        return false;
    FcDirCacheUnload(cache);
    return true;
}

} // namespace quillmere
