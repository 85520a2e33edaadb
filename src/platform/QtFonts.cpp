#include "platform/QtFonts.h"

#include "platform/FontconfigNames.h"
#include "platform/FontconfigSource.h"

#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>

#include <fontconfig/fontconfig.h>

namespace quillmere {

using fontconfig_names::fc;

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

// The file the full configuration was read from: the caller's, or the
// standard one (FONTCONFIG_FILE honoured).
std::string configFileOf(const QString &callerFile)
{
    if (!callerFile.isEmpty())
        return callerFile.toLocal8Bit().toStdString();
    FcChar8 *standard = FcConfigFilename(nullptr);
    if (!standard)
        return {};
    std::string file(reinterpret_cast<const char *>(standard));
    FcStrFree(standard);
    return file;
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

std::string faceKey(FcPattern *pattern)
{
    FcChar8 *file = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
        return {};
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    return std::string(reinterpret_cast<const char *>(file)) + '\n' + std::to_string(index);
}

} // namespace

std::unique_ptr<QtFontConfig> QtFontConfig::build(const FontconfigSource &full, const std::string &interfaceFamily)
{
    if (!full.m_config)
        return nullptr;
    const std::string file = configFileOf(full.m_configFile);
    // The user's configuration, then no font folders: its rules (hinting,
    // antialiasing, per-font settings) without its fonts.
    const std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>"
        + (file.empty() ? std::string() : "<include ignore_missing=\"yes\">" + xmlEscaped(file) + "</include>")
        + "<reset-dirs/></fontconfig>\n";
    FcConfig *config = FcConfigCreate();
    if (!config)
        return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(xml.c_str()), FcTrue)
        || !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    // Never reloaded behind the program's back: a reload would list every
    // installed font into Qt again.
    FcConfigSetRescanInterval(config, 0);
    std::unique_ptr<QtFontConfig> result(new QtFontConfig);
    result->m_config = config;
    result->addInterfaceFamily(full, interfaceFamily);
    return result;
}

QtFontConfig::~QtFontConfig()
{
    if (m_config)
        FcConfigDestroy(fc(m_config));
}

void QtFontConfig::addInterfaceFamily(const FontconfigSource &full, const std::string &family)
{
    // The interface faces lead the set, before any face added later.
    if (!m_config || !full.m_config || m_addedFaces > 0)
        return;
    FcConfig *source = fc(full.m_config);
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcConfigSubstitute(source, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet *sorted = FcFontSort(source, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    const auto add = [&](FcPattern *face) {
        if (regularToBold(face))
            addInterfaceFace(face);
    };
    // Each family the sort picks comes with its faces from regular to bold,
    // so that bold interface text is drawn, not made up.
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        add(sorted->fonts[i]);
        FcChar8 *name = nullptr;
        if (FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch)
            continue;
        const auto faces = full.m_familyFaces.find(FontconfigSource::foldedFamily(reinterpret_cast<const char *>(name)));
        if (faces != full.m_familyFaces.end()) {
            for (void *face : faces->second)
                add(static_cast<FcPattern *>(face));
        }
    }
    if (sorted)
        FcFontSetDestroy(sorted);
}

void QtFontConfig::addInterfaceFace(void *face)
{
    auto *pattern = static_cast<FcPattern *>(face);
    const std::string key = faceKey(pattern);
    FcFontSet *system = FcConfigGetFonts(fc(m_config), FcSetSystem);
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

void QtFontConfig::makeCurrent()
{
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

QString FaceRegistry::key(const QString &family, bool bold, bool italic)
{
    return QString(QChar(u'0' + (bold ? 1 : 0) + (italic ? 2 : 0))) + family;
}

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
    ensure(requests);
}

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
        if (!m_faces.count(faceId) && freshKeys.insert(faceId).second)
            fresh.push_back(face);
        found.emplace_back(std::move(k), face);
    }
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

} // namespace quillmere
