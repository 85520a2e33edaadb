#include "platform/FontconfigSource.h"

#include "platform/FontconfigNames.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <ctime>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace quillmere {

using fontconfig_names::englishLegacyFamily;
using fontconfig_names::listedFamily;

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

// The system and application font sets, the two FcFontList walks.
template<typename Visit>
void forEachFont(FcConfig *config, Visit visit)
{
    for (const FcSetName name : {FcSetSystem, FcSetApplication}) {
        const FcFontSet *set = FcConfigGetFonts(config, name);
        for (int i = 0; set && i < set->nfont; ++i)
            visit(set->fonts[i]);
    }
}

// text with its letter case folded as fontconfig folds it when it compares
// strings: ASCII here, anything else by fontconfig (rare in paths).
std::string caseFolded(const FcChar8 *text)
{
    std::string out;
    for (const FcChar8 *c = text; *c; ++c) {
        if (*c >= 0x80) {
            FcChar8 *folded = FcStrDowncase(text);
            out.assign(folded ? reinterpret_cast<const char *>(folded) : "");
            FcStrFree(folded);
            return out;
        }
        out.push_back(*c >= 'A' && *c <= 'Z' ? char(*c - 'A' + 'a') : char(*c));
    }
    return out;
}

// A hash of caseFolded(text), for ASCII text without building it (FNV-1a).
std::uint64_t caseFoldedHash(const FcChar8 *text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const FcChar8 *c = text; *c; ++c) {
        if (*c >= 0x80) {
            hash = 14695981039346656037ull;
            for (const char folded : caseFolded(text))
                hash = (hash ^ static_cast<unsigned char>(folded)) * 1099511628211ull;
            return hash;
        }
        hash = (hash ^ (*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c)) * 1099511628211ull;
    }
    return hash;
}

bool sameStrings(FcPattern *a, FcPattern *b, const char *object)
{
    FcChar8 *x = nullptr;
    FcChar8 *y = nullptr;
    for (int i = 0;; ++i) {
        const bool hasX = FcPatternGetString(a, object, i, &x) == FcResultMatch;
        const bool hasY = FcPatternGetString(b, object, i, &y) == FcResultMatch;
        if (hasX != hasY)
            return false;
        if (!hasX)
            return true;
        if (std::strcmp(reinterpret_cast<const char *>(x), reinterpret_cast<const char *>(y)) != 0)
            return false;
    }
}


// The faces of patterns as faces() gives them: sorted by path, face number
// and family, faces without a family left out. A face met again with the
// same names (one file in both sets) counts once, as FcFontList counts it;
// its check ignores letter case (two files whose paths differ only in case
// became one face), this one compares exactly.
std::vector<FaceInfo> listedFaces(FcConfig *config, const std::vector<FcPattern *> &patterns)
{
    struct Listed
    {
        FaceInfo face;
        FcPattern *pattern;
    };
    std::vector<Listed> listed;
    listed.reserve(patterns.size());
    for (FcPattern *pattern : patterns) {
        Listed entry{{}, pattern};
        FcChar8 *file = nullptr;
        if (FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch)
            entry.face.path = reinterpret_cast<const char *>(file);
        FcPatternGetInteger(pattern, FC_INDEX, 0, &entry.face.faceIndex);
        entry.face.englishFamily = listedFamily(config, pattern);
        if (!entry.face.englishFamily.empty())
            listed.push_back(std::move(entry));
    }
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        return std::tie(a.face.path, a.face.faceIndex, a.face.englishFamily)
             < std::tie(b.face.path, b.face.faceIndex, b.face.englishFamily);
    });
    std::vector<FaceInfo> result;
    result.reserve(listed.size());
    std::vector<FcPattern *> sameFace; // the kept patterns of the current path and face number
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (i == 0 || listed[i].face.path != listed[i - 1].face.path
            || listed[i].face.faceIndex != listed[i - 1].face.faceIndex)
            sameFace.clear();
        FcPattern *pattern = listed[i].pattern;
        if (std::any_of(sameFace.begin(), sameFace.end(), [&](FcPattern *kept) {
                return sameStrings(kept, pattern, FC_FAMILY) && sameStrings(kept, pattern, FC_FAMILYLANG);
            }))
            continue;
        sameFace.push_back(pattern);
        result.push_back(std::move(listed[i].face));
    }
    return result;
}

} // namespace

namespace fontconfig_names {

namespace {

bool hasEnglishFamily(FcPattern *pattern)
{
    FcChar8 *family = nullptr;
    FcChar8 *lang = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch
                    && FcPatternGetString(pattern, FC_FAMILYLANG, i, &lang) == FcResultMatch;
         ++i) {
        const char *text = reinterpret_cast<const char *>(lang);
        if (std::strcmp(text, "en") == 0 || std::strncmp(text, "en-", 3) == 0)
            return true;
    }
    return false;
}

} // namespace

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

// The family a face is listed under: its English legacy name. A face with
// no English name and several names gets the one FcFontList puts first
// (the name in the default language moves to the front), asked of
// fontconfig for that face alone.
std::string listedFamily(FcConfig *config, FcPattern *pattern)
{
    std::string family = englishLegacyFamily(pattern);
    FcChar8 *second = nullptr;
    if (hasEnglishFamily(pattern) || FcPatternGetString(pattern, FC_FAMILY, 1, &second) != FcResultMatch)
        return family;
    FcFontSet *one = FcFontSetCreate();
    FcPatternReference(pattern);
    FcFontSetAdd(one, pattern);
    FcPattern *all = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet *listed = FcFontSetList(config, &one, 1, all, objects);
    FcChar8 *first = nullptr;
    if (listed && listed->nfont == 1 && FcPatternGetString(listed->fonts[0], FC_FAMILY, 0, &first) == FcResultMatch)
        family = reinterpret_cast<const char *>(first);
    if (listed)
        FcFontSetDestroy(listed);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    FcFontSetDestroy(one);
    return family;
}

} // namespace fontconfig_names


FontconfigSource::FontconfigSource(QString configFile)
    : m_configFile(std::move(configFile))
{
    load();
}

FontconfigSource::~FontconfigSource()
{
    for (void *request : m_styleRequests) {
        if (request)
            FcPatternDestroy(static_cast<FcPattern *>(request));
    }
    if (m_config)
        FcConfigDestroy(fc(m_config));
}

std::vector<FaceInfo> FontconfigSource::faces() const
{
    if (!m_config)
        return {};
    // The font sets hold each face once; FcFontList copies every pattern
    // into a table of its own first, three times the work.
    std::vector<FcPattern *> patterns;
    forEachFont(fc(m_config), [&](FcPattern *pattern) { patterns.push_back(pattern); });
    return listedFaces(fc(m_config), patterns);
}

std::vector<FaceInfo> FontconfigSource::facesOfFamily(const std::string &family) const
{
    if (!m_config || family.empty())
        return {};
    // Fontconfig's own listing picks the faces that carry the name (its
    // comparison ignores case and spaces); then every face of their files.
    // Its listing counts files whose paths differ only in letter case as
    // one, so the files are compared as it compares them.
    FcPattern *request = FcPatternCreate();
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *named = FcFontList(fc(m_config), request, objects);
    std::unordered_map<std::uint64_t, std::vector<std::string>> files; // by caseFoldedHash
    for (int i = 0; named && i < named->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(named->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files[caseFoldedHash(file)].push_back(caseFolded(file));
    }
    std::vector<FcPattern *> patterns;
    if (!files.empty()) {
        forEachFont(fc(m_config), [&](FcPattern *pattern) {
            FcChar8 *file = nullptr;
            if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
                return;
            const auto found = files.find(caseFoldedHash(file));
            if (found != files.end()
                && std::find(found->second.begin(), found->second.end(), caseFolded(file)) != found->second.end())
                patterns.push_back(pattern);
        });
    }
    if (named)
        FcFontSetDestroy(named);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(request);
    return listedFaces(fc(m_config), patterns);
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
    indexFamilies();
    return true;
}

std::string FontconfigSource::foldedFamily(std::string_view name)
{
    std::string folded;
    folded.reserve(name.size());
    for (const char c : name) {
        if (c != ' ')
            folded.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return folded;
}

void FontconfigSource::indexFamilies()
{
    m_familyFaces.clear();
    for (void *&request : m_styleRequests) {
        if (request)
            FcPatternDestroy(static_cast<FcPattern *>(request));
        request = nullptr;
    }
    for (FcSetName setName : {FcSetSystem, FcSetApplication}) {
        const FcFontSet *set = FcConfigGetFonts(fc(m_config), setName);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8 *value = nullptr;
            for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &value) == FcResultMatch; ++n) {
                std::vector<void *> &faces = m_familyFaces[foldedFamily(reinterpret_cast<const char *>(value))];
                if (faces.empty() || faces.back() != set->fonts[i])
                    faces.push_back(set->fonts[i]);
            }
        }
    }
}

void *FontconfigSource::matchedPattern(const std::string &family, bool bold, bool italic) const
{
    const auto found = m_familyFaces.find(foldedFamily(family));
    if (!m_config || found == m_familyFaces.end())
        return nullptr;
    // The request as the configuration completes it, made once per style:
    // among the faces of one family, the family's name decides nothing.
    void *&base = m_styleRequests[(bold ? 1 : 0) + (italic ? 2 : 0)];
    if (!base) {
        FcPattern *style = FcPatternCreate();
        FcPatternAddInteger(style, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(style, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(fc(m_config), style, FcMatchPattern);
        FcDefaultSubstitute(style);
        base = style;
    }
    FcPattern *request = FcPatternDuplicate(static_cast<FcPattern *>(base));
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcFontSet *candidates = FcFontSetCreate();
    for (void *pattern : found->second) {
        FcPatternReference(static_cast<FcPattern *>(pattern));
        FcFontSetAdd(candidates, static_cast<FcPattern *>(pattern));
    }
    // Fontconfig's own order of the candidates: its match is the first.
    FcResult result = FcResultNoMatch;
    FcFontSet *sorted = FcFontSetSort(fc(m_config), &candidates, 1, request, FcFalse, nullptr, &result);
    void *chosen = sorted && sorted->nfont > 0 ? sorted->fonts[0] : nullptr;
    if (sorted)
        FcFontSetDestroy(sorted);
    FcFontSetDestroy(candidates);
    FcPatternDestroy(request);
    return chosen;
}

FaceInfo FontconfigSource::matchFace(const std::string &family, bool bold, bool italic) const
{
    FaceInfo face;
    auto *pattern = static_cast<FcPattern *>(matchedPattern(family, bold, italic));
    if (!pattern)
        return face;
    FcChar8 *file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch)
        face.path = reinterpret_cast<const char *>(file);
    FcPatternGetInteger(pattern, FC_INDEX, 0, &face.faceIndex);
    face.englishFamily = englishLegacyFamily(pattern);
    return face;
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
