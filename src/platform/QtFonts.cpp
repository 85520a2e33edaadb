/*
 * Gives Qt a small fontconfig configuration that follows the user's rules but lists just the faces
 * the interface needs, plus those added later on demand. QtFontConfig finds the interface faces by
 * a sort over a FontconfigSource, or from a remembered InterfaceFaces list, and puts references to
 * their patterns in its own system set, ahead of any added ones. FaceRegistry asks the source
 * which face a family and style draws in, hands new faces over in batches and starts afresh when a
 * batch would pass its limit. QtFontsHandover ties this to startup through promises: a cached
 * configuration is offered, take() accepts or refuses it, and a refusal makes the other side build
 * one by sorting.
 */
#include "platform/QtFonts.h"

#include "platform/FontconfigNames.h"
#include "platform/FontconfigSource.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>
#include <limits>
#include <unordered_map>

#include <fontconfig/fontconfig.h>

namespace quillmere {

using fontconfig_names::fc;

namespace {

// Works character by character, so an ampersand it writes itself is never escaped a second time.
// The result can stand inside an element, as the include path in withRulesOf() does.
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

// The file the full configuration was read from: the caller's, or the
// standard one (FONTCONFIG_FILE honoured).
std::string configFileOf(const QString &callerFile)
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
    // Copied first, because the string from fontconfig is ours to free.
    std::string file(reinterpret_cast<const char *>(standard));
    FcStrFree(standard);
    return file;
}

// Whether a face's weight lies between regular and bold (a variable face's
// range counts when it reaches into them).
bool regularToBold(FcPattern *pattern)
{
    // The value still belongs to the pattern, so it is not destroyed here. A weight that is
    // missing or of another type counts as fitting.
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
        // Two ranges overlap when each begins before the other ends. With regular at 80 and bold
        // at 200, a face spanning 0 to 210 passes and one spanning 0 to 50 does not.
        return begin <= FC_WEIGHT_BOLD && end >= FC_WEIGHT_REGULAR;
    }
    return true;
}

// A face's file and face number.
std::optional<std::pair<std::string, int>> faceOf(FcPattern *pattern)
{
    FcChar8 *file = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    // A pattern without a face number keeps 0, the first face of the file.
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    return std::pair{std::string(reinterpret_cast<const char *>(file)), index};
}

// Identifies a face across pattern objects: the path, a line break, then the face number, so two
// faces of one collection file differ. The path comes first because callers cut the key at the
// line break to get the file back. A pattern without a file gives an empty key.
std::string faceKey(FcPattern *pattern)
{
    const auto face = faceOf(pattern);
    return face ? face->first + '\n' + std::to_string(face->second) : std::string();
}

// parse() accepts a file only when its first line equals this text. A change to the line format
// needs a change here too, or files in the old layout would be read by the new rules.
constexpr std::string_view CacheHeader = "quillmere interface fonts 1";

} // namespace

// Writes the header, one config line, the family lines, then the face lines, an order that parse()
// insists on. Line breaks separate the records, so a name or path that contains one cannot be
// stored: the result is then empty and keep() writes nothing.
std::string InterfaceFaces::serialized() const
{
    const auto plain = [](const std::string &text) { return text.find('\n') == std::string::npos; };
    std::string text = std::string(CacheHeader) + '\n';
    if (!plain(configFile))
        return {};
    text += "config\t" + configFile + '\n';
    for (const std::string &family : families) {
        if (!plain(family))
            return {};
        text += "family\t" + family + '\n';
    }
    for (const auto &[file, index] : faces) {
        if (!plain(file))
            return {};
        // The number goes before the path, so the first tab ends it and a path may hold tabs of
        // its own.
        text += "face\t" + std::to_string(index) + '\t' + file + '\n';
    }
    return text;
}

std::optional<InterfaceFaces> InterfaceFaces::parse(std::string_view text)
{
    // Every line ends with a line break, the last one too: a file cut short
    // is no such file.
    if (text.empty() || text.back() != '\n')
        return std::nullopt;
    std::vector<std::string_view> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        // Always found, since the text is known to end with a line break; for the same reason
        // there is at least one line, which makes lines[0] valid below.
        const std::size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    // Gives what follows the name and its tab, or nothing when the line is of another kind. An
    // empty value is still a value: a config line that ends right after its tab yields an empty
    // path.
    const auto field = [](std::string_view line, std::string_view name) -> std::optional<std::string_view> {
        if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != '\t')
            return std::nullopt;
        return line.substr(name.size() + 1);
    };
    InterfaceFaces faces;
    const auto config = lines.size() >= 2 ? field(lines[1], "config") : std::nullopt;
    if (lines[0] != CacheHeader || !config)
        return std::nullopt;
    faces.configFile = std::string(*config);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        // Families are accepted only before the first face. A family line after that falls through
        // to the face check, which rejects the whole text.
        if (const auto family = field(lines[i], "family"); family && faces.faces.empty()) {
            faces.families.emplace_back(*family);
            continue;
        }
        const auto face = field(lines[i], "face");
        const std::size_t tab = face ? face->find('\t') : std::string_view::npos;
        // The face number carries a named instance in its high bits.
        if (tab == std::string_view::npos || tab == 0 || tab > 10 || tab + 1 == face->size())
            return std::nullopt;
        // At most ten digits get here, so the largest sum is 9999999999: too big for an int but
        // not for a long long. The range is therefore checked after the loop.
        long long index = 0;
        for (const char digit : face->substr(0, tab)) {
            if (digit < '0' || digit > '9')
                return std::nullopt;
            index = index * 10 + (digit - '0');
        }
        if (index > std::numeric_limits<int>::max())
            return std::nullopt;
        faces.faces.emplace_back(std::string(face->substr(tab + 1)), int(index));
    }
    // A list without families or without faces is of no use to fromFaces(), so it counts as
    // unreadable.
    if (faces.families.empty() || faces.faces.empty())
        return std::nullopt;
    return faces;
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
    // The include stands before the reset in the text because the reset clears just the folders
    // named up to that point. Building with no folders left gives an empty system set, the one
    // that interface and added faces are appended to.
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(xml.c_str()), FcTrue)
        || (!FcConfigBuildFonts(config))) {
        FcConfigDestroy(config);
        return nullptr;
    }
    // Never reloaded behind the program's back: a reload would list every
    // installed font into Qt again.
    FcConfigSetRescanInterval(config, 0);
    std::unique_ptr<QtFontConfig> result(new QtFontConfig);
    // From here the result owns the configuration and its destructor releases it.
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

// All or nothing: one face that its folder's cache no longer holds makes the result null, and the
// caller has to sort anew. No font file is scanned for this, which is what makes it quicker than
// build().
std::unique_ptr<QtFontConfig> QtFontConfig::fromFaces(const InterfaceFaces &faces)
{
    if (faces.faces.empty())
        return nullptr;
    auto result = withRulesOf(faces.configFile, faces.families);
    if (!result)
        return nullptr;
    // Each folder's cache, when it still fits the folder, holds the face as
    // the full configuration lists it.
    std::unordered_map<std::string, FcFontSet *> folders;
    // Runs on both ways out of the loop. The faces already taken over survive it, since
    // addInterfaceFace() holds a reference of its own to each.
    const auto release = [&folders] {
        for (auto &[folder, set] : folders) {
            if (set)
                FcFontSetDestroy(set);
        }
    };
    for (const auto &[file, index] : faces.faces) {
        const std::string folder = file.substr(0, file.rfind('/'));
        // Faces from one folder share a single copy of its cache, loaded when the folder is first
        // met.
        auto [known, isNew] = folders.try_emplace(folder, nullptr);
        if (isNew) {
            if (FcCache *cache = FcDirCacheLoad(reinterpret_cast<const FcChar8 *>(folder.c_str()),
                                                fc(result->m_config), nullptr)) {
                // The copied set keeps its patterns alive by itself, so the cache can be let go at
                // once.
                known->second = FcCacheCopySet(cache);
                FcDirCacheUnload(cache);
            }
        }
        FcFontSet *set = known->second;
        FcPattern *found = nullptr;
        for (int i = 0; set && i < set->nfont && !found; ++i) {
            const auto face = faceOf(set->fonts[i]);
            if (face && face->first == file && face->second == index)
                found = set->fonts[i];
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
        FcConfigDestroy(fc(m_config));
}

// Lists the faces for the families in the order of the sorts, each face once. The pointers are
// borrowed from the full configuration: they last until that is rebuilt or destroyed, unless the
// caller takes a reference.
std::vector<void *> QtFontConfig::interfacePatterns(const FontconfigSource &full,
                                                    const std::vector<std::string> &families)
{
    std::vector<void *> patterns;
    if (!full.m_config)
        return patterns;
    FcConfig *source = fc(full.m_config);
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
        // Trimming is on: fontconfig leaves out fonts that add no characters to those sorted
        // before them, which keeps the fallback list short.
        FcFontSet *sorted = FcFontSort(source, pattern, FcTrue, nullptr, &result);
        FcPatternDestroy(pattern);
        // Each family the sort picks comes with its faces from regular to
        // bold, so that bold interface text is drawn, not made up. The
        // patterns stay the full configuration's.
        for (int i = 0; sorted && i < sorted->nfont; ++i) {
            // The sort's own pick goes in before the other faces of its family, and the seen keys
            // keep it from being added again with them.
            add(sorted->fonts[i]);
            FcChar8 *name = nullptr;
            if (FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch)
                continue;
            for (void *face : full.facesNamed(reinterpret_cast<const char *>(name)))
                add(static_cast<FcPattern *>(face));
        }
        if (sorted)
            FcFontSetDestroy(sorted);
    }
    return patterns;
}

// Gets the list that build() would arrive at, without making a configuration. Both go through
// interfacePatterns(), so cachedIsStale() can compare the result with a cached list, order
// included.
InterfaceFaces QtFontConfig::sortInterface(const FontconfigSource &full, const std::vector<std::string> &families)
{
    InterfaceFaces faces{configFileOf(full.m_configFile), families, {}};
    for (void *pattern : interfacePatterns(full, families)) {
        if (auto face = faceOf(static_cast<FcPattern *>(pattern)))
            faces.faces.push_back(std::move(*face));
    }
    return faces;
}

void QtFontConfig::addInterfaceFaces(const FontconfigSource &full)
{
    for (void *pattern : interfacePatterns(full, m_families))
        addInterfaceFace(pattern);
}

// Appends a face to the system set and records it in m_interface. The two must stay in step, with
// nothing else added to the set before the interface faces are complete, because dropAddedFaces()
// takes the length of m_interface as the place where added faces begin.
void QtFontConfig::addInterfaceFace(void *face)
{
    auto *pattern = static_cast<FcPattern *>(face);
    const std::string key = faceKey(pattern);
    FcFontSet *system = FcConfigGetFonts(fc(m_config), FcSetSystem);
    if (key.empty() || !system || !m_interfaceKeys.insert(key).second)
        return;
    // The set releases each pattern it holds when it is destroyed, so it needs a reference of its
    // own; when adding fails, that reference is given back.
    FcPatternReference(pattern);
    if (!FcFontSetAdd(system, pattern)) {
        FcPatternDestroy(pattern);
        return;
    }
    m_interface.push_back(pattern);
    // The smallest interface file is the one Qt reads to notice a change.
    const QString file = QString::fromStdString(key.substr(0, key.find('\n')));
    const qint64 size = QFileInfo(file).size();
    // A size of 0 means a missing or empty file and is passed over; -1 means none chosen yet. For
    // sizes 300000, 120000 and 200000 in turn, the second file is kept.
    if (size > 0 && (m_smallestSize < 0 || size < m_smallestSize)) {
        m_smallestSize = size;
        m_smallestFile = file;
    }
}

InterfaceFaces QtFontConfig::interfaceFaces() const
{
    InterfaceFaces faces{m_configFile, m_families, {}};
    for (void *pattern : m_interface) {
        if (auto face = faceOf(static_cast<FcPattern *>(pattern)))
            faces.faces.push_back(std::move(*face));
    }
    return faces;
}

// Sorts the interface faces again in place, keeping the same configuration object. Faces from
// addFaces() go as well, and only interface faces are put back.
void QtFontConfig::resortInterface(const FontconfigSource &full)
{
    FcFontSet *system = m_config ? FcConfigGetFonts(fc(m_config), FcSetSystem) : nullptr;
    if (!system || !full.m_config)
        return;
    // The set belongs to the configuration and has to stay, so its patterns are released one by
    // one and the count is set to zero.
    for (int i = 0; i < system->nfont; ++i)
        FcPatternDestroy(system->fonts[i]);
    system->nfont = 0;
    m_addedFaces = 0;
    m_interface.clear();
    m_interfaceKeys.clear();
    // Cleared with the keys, or a small file from the earlier sort could still win over the new
    // ones.
    m_smallestFile.clear();
    m_smallestSize = -1;
    addInterfaceFaces(full);
    refreshQt();
}

void QtFontConfig::makeCurrent()
{
    // Done once. If fontconfig refuses, m_current stays false and a later call tries again.
    if (!m_config || m_current)
        return;
    // The current configuration holds a reference of its own; ours goes
    // with this object.
    m_current = FcConfigSetCurrent(fc(m_config));
}

int QtFontConfig::faceCount() const
{
    return int(m_interface.size());
}

// Adds without looking for duplicates, which FaceRegistry filters out beforehand, and without
// telling Qt: refreshQt() has to follow.
void QtFontConfig::addFaces(const std::vector<void *> &faces)
{
    FcFontSet *system = m_config ? FcConfigGetFonts(fc(m_config), FcSetSystem) : nullptr;
    for (void *face : faces) {
        if (!system)
            return;
        FcPatternReference(static_cast<FcPattern *>(face));
        if (FcFontSetAdd(system, static_cast<FcPattern *>(face)))
            ++m_addedFaces;
        else
            FcPatternDestroy(static_cast<FcPattern *>(face));
    }
}

void QtFontConfig::dropAddedFaces()
{
    FcFontSet *system = m_config ? FcConfigGetFonts(fc(m_config), FcSetSystem) : nullptr;
    if (!system)
        return;
    // The interface faces come first in the set; the added ones follow.
    const int kept = int(m_interface.size());
    // With 12 interface faces and 5 added, places 12 to 16 are released and the count falls from
    // 17 to 12.
    for (int i = kept; i < system->nfont; ++i)
        FcPatternDestroy(system->fonts[i]);
    system->nfont = std::min(system->nfont, kept);
    m_addedFaces = 0;
}

void QtFontConfig::refreshQt() const
{
    // Qt lists its fonts again once an application font comes or goes.
    // A font that cannot be read leaves an empty place among Qt's
    // application fonts, and removing that place is such a change: no file
    // is read. Where Qt keeps no such place, the smallest interface file
    // comes and goes instead.
    QFontDatabase::addApplicationFontFromData(QByteArray());
    if (QFontDatabase::removeAllApplicationFonts() || m_smallestFile.isEmpty())
        return;
    const int id = QFontDatabase::addApplicationFont(m_smallestFile);
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
}

void FaceRegistry::setSource(const FontconfigSource *source)
{
    m_source = source;
    // Faces already given stay; which face a family draws in is asked anew.
    m_known.clear();
}

// The style is one leading digit, 1 for bold plus 2 for italic, so bold italic Sans becomes 3Sans.
// Being a single character, it cannot run into the family name.
QString FaceRegistry::key(const QString &family, bool bold, bool italic)
{
    return QString(QChar(u'0' + (bold ? 1 : 0) + (italic ? 2 : 0))) + family;
}

// True also for a family that was asked for and not found, so that it is not looked up on each
// call.
bool FaceRegistry::knows(const QString &family, bool bold, bool italic) const
{
    return m_known.contains(key(family, bold, italic));
}

void FaceRegistry::ensure(const QStringList &families, bool bold, bool italic)
{
    std::vector<Request> requests;
    requests.reserve(std::size_t(families.size()));
    for (const QString &family : families)
        requests.push_back({family, bold, italic});
    ensure(requests);
}

// The families in ahead are fetched only when a needed one is still unknown. Qt has to list its
// fonts again in that case anyway, and the others then share that one refresh.
void FaceRegistry::ensure(const QStringList &needed, const QStringList &ahead, bool bold, bool italic)
{
    if (std::all_of(needed.begin(), needed.end(), [&](const QString &family) { return knows(family, bold, italic); }))
        return;
    ensure(needed + ahead, bold, italic);
}

void FaceRegistry::ensureAllStyles(const QStringList &families)
{
    std::vector<Request> requests;
    for (const QString &family : families) {
        for (const int style : {0, 1, 2, 3})
            requests.push_back({family, (style & 1) != 0, (style & 2) != 0});
    }
    // Asked for as one batch, so Qt is refreshed once and not once per style.
    ensure(requests);
}

// Resolves the requests first and hands over afterwards, so that the limit is checked against the
// whole batch.
void FaceRegistry::ensure(const std::vector<Request> &requests)
{
    if (!m_source)
        return;
    std::vector<std::pair<QString, void *>> found;
    std::vector<void *> fresh; // faces new to Qt, in the order asked
    std::unordered_set<std::string> freshKeys;
    for (const Request &request : requests) {
        QString k = key(request.family, request.bold, request.italic);
        if (m_known.contains(k))
            continue;
        auto *face = static_cast<FcPattern *>(m_source->matchedPattern(request.family.toStdString(), request.bold,
                                                                        request.italic));
        if (!face) {
            // Not installed: Qt looks for it among the fonts it has.
            m_known.insert(k, false);
            continue;
        }
        const std::string faceId = faceKey(face);
        // Several families or styles may resolve to one face. It is handed over once, while each
        // request still ends up in m_known.
        if (!m_faces.count(faceId) && freshKeys.insert(faceId).second)
            fresh.push_back(face);
        found.emplace_back(std::move(k), face);
    }
    // With a limit of 100, 95 faces held and 10 fresh ones start afresh. Nothing is held after the
    // reset, so the second pass cannot come back here, and a batch larger than the limit is handed
    // over whole.
    if (!m_faces.empty() && m_faces.size() + fresh.size() > std::size_t(m_faceLimit)) {
        // Qt forgets the faces it was given and gets what this batch needs.
        reset();
        ensure(requests);
        return;
    }
    if (!fresh.empty()) {
        hand(fresh);
        m_faces.insert(freshKeys.begin(), freshKeys.end());
    }
    for (auto &[k, face] : found)
        m_known.insert(k, true);
}

// With a QtFontConfig the patterns go into its set and Qt is refreshed once. Without one, Qt loads
// whole files, so each file is registered once however many of its faces are wanted.
void FaceRegistry::hand(const std::vector<void *> &faces)
{
    if (m_qt) {
        m_qt->addFaces(faces);
        m_qt->refreshQt();
        return;
    }
    std::vector<std::string> files;
    for (void *face : faces) {
        std::string file = faceKey(static_cast<FcPattern *>(face));
        file.resize(file.find('\n'));
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(std::move(file));
    }
    for (const std::string &file : files)
        QFontDatabase::addApplicationFont(QString::fromStdString(file));
}

// Forgets both the faces and the answers, since an answer left in m_known would keep ensure() from
// handing its face over again. The interface faces stay in the set.
void FaceRegistry::reset()
{
    if (m_qt)
        m_qt->dropAddedFaces();
    else
        QFontDatabase::removeAllApplicationFonts();
    m_faces.clear();
    m_known.clear();
    ++m_resets;
}

QtFontsHandover::QtFontsHandover(QString cacheFile)
    : m_cacheFile(std::move(cacheFile))
{
}

QtFontsHandover::~QtFontsHandover() = default;

void QtFontsHandover::offerCached(const QString &configFile)
{
    // A cache file is small; anything larger is no cache of ours.
    constexpr qint64 MaxCacheBytes = 256 * 1024;
    const AtomicFile::ReadResult read = AtomicFile::read(m_cacheFile, MaxCacheBytes);
    // A truncated read is refused, and so is text that does not parse; m_cached is then empty and
    // the offer is null.
    if (read.status == AtomicFile::ReadStatus::Ok && !read.truncated)
        m_cached = InterfaceFaces::parse(std::string_view(read.data.constData(), std::size_t(read.data.size())));
    std::unique_ptr<QtFontConfig> offer;
    // Made for another configuration file (FONTCONFIG_FILE changed), the
    // faces are sorted anew.
    if (m_cached && m_cached->configFile == configFileOf(configFile))
        offer = QtFontConfig::fromFaces(*m_cached);
    // Raised before the promise is set, so abandon() does not set it a second time, which would
    // throw. This method does not test the flag itself: call it once, and not after abandon().
    m_offerSet = true;
    m_offered.set_value(std::move(offer));
}

// Waits for the offer and takes it only if it was made for the same families in the same order.
// Call it once, as a promise gives out its future a single time.
std::unique_ptr<QtFontConfig> QtFontsHandover::take(const std::vector<std::string> &families)
{
    std::unique_ptr<QtFontConfig> offered = m_offered.get_future().get();
    m_taken = {families, offered && offered->m_families == families};
    // The answer must go out before the wait below: buildIfRefused() starts building only once it
    // has it, and the two would otherwise wait for each other.
    m_wanted.set_value(m_taken);
    if (m_taken.tookCached)
        return offered;
    return m_built.get_future().get();
}

// The other side of take(): blocks until the answer arrives and returns at once if the cached
// configuration was accepted.
void QtFontsHandover::buildIfRefused(const FontconfigSource &full)
{
    const Wanted wanted = m_wanted.get_future().get();
    if (wanted.tookCached)
        return;
    std::unique_ptr<QtFontConfig> built = QtFontConfig::build(full, wanted.families);
    // Read before the move, because afterwards the configuration belongs to the caller of take().
    // Writing the cache waits until after the handover, so that caller does not wait for the disk.
    const std::optional<InterfaceFaces> faces = built ? std::optional(built->interfaceFaces()) : std::nullopt;
    m_builtSet = true;
    m_built.set_value(std::move(built));
    if (faces)
        keep(*faces);
}

bool QtFontsHandover::cachedIsStale(const FontconfigSource &full)
{
    if (!m_taken.tookCached || !full.isValid())
        return false;
    const InterfaceFaces fresh = QtFontConfig::sortInterface(full, m_taken.families);
    if (fresh == m_cached)
        return false;
    // Written before m_cached is updated, since keep() skips a list equal to m_cached. Once
    // updated, the next call reports true only if the faces change again.
    keep(fresh);
    m_cached = fresh;
    return true;
}

void QtFontsHandover::keep(const InterfaceFaces &faces) const
{
    if (faces.faces.empty() || faces == m_cached)
        return;
    // Only a cache: when it cannot be written, the next start sorts again.
    const std::string text = faces.serialized();
    if (!text.empty() && QDir().mkpath(QFileInfo(m_cacheFile).path()))
        (void)AtomicFile::replace(m_cacheFile, QByteArray::fromStdString(text));
}

// Ends the waits in take() when an offer or a build will not come: a null offer counts as refused,
// and a null build makes take() return null. The exchange lets a promise that was already set stay
// as it is.
void QtFontsHandover::abandon()
{
    if (!m_offerSet.exchange(true))
        m_offered.set_value(nullptr);
    if (!m_builtSet.exchange(true))
        m_built.set_value(nullptr);
}

} // namespace quillmere
