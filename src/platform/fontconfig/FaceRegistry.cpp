// FaceRegistry: the faces of the families about to be drawn, handed to Qt
// in one batch per paint.
#include "platform/fontconfig/QtFonts.h"

#include "platform/fontconfig/ApplicationFonts.h"
#include "platform/fontconfig/FontconfigNames.h"
#include "platform/fontconfig/FontconfigSource.h"


#include <algorithm>

#include <fontconfig/fontconfig.h>

namespace quillmere {

using fontconfig_names::faceKey;

void FaceRegistry::setSource(const FontconfigSource *source)
{
    m_source = source;
    // Faces already given stay while they are all still installed; which
    // face a family draws in is asked anew.
    m_known.clear();
    if (m_faces.empty() || !source || !source->m_config)
        return;
    std::unordered_set<std::string> installed;
    fontconfig_names::forEachFont(source->m_config,
                                  [&installed](FcPattern *face) { installed.insert(faceKey(face)); });
    if (std::all_of(m_faces.begin(), m_faces.end(), [&](const std::string &face) { return installed.count(face); }))
        return;
    // A face given to Qt was removed: Qt forgets the faces it was given, so
    // that a family no longer installed is not drawn in its removed face,
    // and the installed ones are handed anew when next drawn.
    forget();
    if (m_qt)
        m_qt->refreshQt();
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
    std::vector<std::pair<QString, FcPattern *>> found;
    std::vector<FcPattern *> fresh; // faces new to Qt, in the order asked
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
    // Qt keeps at least two batches of this size, so that the faces handed
    // ahead of a paint are still there when the paint needs them.
    const std::size_t limit = std::max(std::size_t(m_faceLimit), 2 * requests.size());
    if (!m_faces.empty() && m_faces.size() + fresh.size() > limit) {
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

void FaceRegistry::hand(const std::vector<FcPattern *> &faces)
{
    if (m_qt) {
        m_qt->addFaces(faces);
        m_qt->refreshQt();
        return;
    }
    std::vector<std::string> files;
    for (FcPattern *face : faces) {
        std::string file = faceKey(face);
        file.resize(file.find('\n'));
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(std::move(file));
    }
    for (const std::string &file : files) {
        if (const int id = ApplicationFonts::addFile(QString::fromStdString(file)); id >= 0)
            m_fontIds.push_back(id);
    }
}

void FaceRegistry::reset()
{
    forget();
    ++m_resets;
}

void FaceRegistry::forget()
{
    if (m_qt)
        m_qt->dropAddedFaces();
    // Only the fonts given here: an opened file's faces stay.
    for (const int id : m_fontIds)
        ApplicationFonts::remove(id);
    m_fontIds.clear();
    m_faces.clear();
    m_known.clear();
}

} // namespace quillmere
