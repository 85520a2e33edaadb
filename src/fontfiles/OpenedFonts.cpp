/*
 * Keeps the list of opened font files and registers each with Qt under family names of its own.
 * open() reads a file, hold() names its faces, lays out the bytes and registers them, and
 * listFaces() then rebuilds the flat face list and its index before changed() is emitted. m_files
 * and m_held run in parallel, so whatever adds, replaces or removes an entry in one must do so in
 * the other. A registration is removed before the file's bytes are replaced or dropped.
 */
#include "fontfiles/OpenedFonts.h"

#include "platform/fontconfig/ApplicationFonts.h"
#include "platform/files/LocalPath.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>

#include <algorithm>

namespace quillmere {

OpenedFonts::OpenedFonts(QObject *parent) : QObject(parent) {}

// The body runs before the members are destroyed, so the registrations go while m_files still
// holds the bytes.
OpenedFonts::~OpenedFonts()
{
    for (const Held &held : m_held)
        release(held);
}

void OpenedFonts::release(const Held &held)
{
    // The id is negative for a file that was never registered. It is not reset here, so the caller
    // has to replace or drop held afterwards.
    if (held.fontId >= 0)
        ApplicationFonts::remove(held.fontId);
}

QString OpenedFonts::uniqueFamily(const QString &base)
{
    // Every base ends in ")", every numbered name in a digit: a numbered
    // name is never another's base.
    int &given = m_namesTaken[base];
    // The counts are not lowered when a file closes, so opening a.ttf twice gives "A Regular
    // (a.ttf)" and then "A Regular (a.ttf) 2", even if the first was closed in between.
    return ++given == 1 ? base : QStringLiteral("%1 %2").arg(base).arg(given);
}

// Returns the faces even when the layout or the registration fails; they then keep drawable false
// and the file stays listed.
OpenedFonts::Held OpenedFonts::hold(OpenedFontFile &file, int fileIndex)
{
    Held held;
    // Shown and written into the faces as a person reads it.
    const QString fileName = LocalPath::forDisplay(QFileInfo(file.path).fileName());
    std::vector<FaceLabel> labels = faceLabels(file);
    if (labels.empty())
        labels.emplace_back(); // a row that says the file cannot be drawn
    std::vector<FaceRename> names;
    for (std::uint32_t index = 0; index < labels.size(); ++index) {
        const FaceLabel &label = labels[index];
        OpenedFace face;
        face.file = fileIndex;
        face.index = index;
        face.fileFamily = label.family;
        const QString style = label.style.isEmpty() ? QStringLiteral("Regular") : label.style;
        // Family "Foo" without a style in foo.ttf gets the caption "Foo Regular" and the base "Foo
        // Regular (foo.ttf)"; without a family the caption is "foo.ttf".
        face.caption = label.family.isEmpty() ? fileName : QStringLiteral("%1 %2").arg(label.family, style);
        // Without the characters Qt reads as a list of families or a foundry.
        QString base = QStringLiteral("%1 (%2)").arg(face.caption, fileName);
        base.remove(u',').remove(u'[').remove(u']').remove(u'"');
        face.family = uniqueFamily(base);
        // renamedHead matches names to faces by position, so each face adds exactly one, in file
        // order. This also has to come before face is moved from.
        names.push_back({face.family.toStdU16String(), style.toStdU16String()});
        held.faces.push_back(std::move(face));
    }
    if (!layOutForQt(file, names))
        return held;
    held.fontId = ApplicationFonts::addFromData(file.qt);
    if (held.fontId < 0)
        return held;
    // A face counts as drawable only if Qt reports the very family name written into it.
    const QStringList known = QFontDatabase::applicationFontFamilies(held.fontId);
    for (OpenedFace &face : held.faces)
        face.drawable = known.contains(face.family);
    return held;
}

OpenedFonts::Outcome OpenedFonts::open(const QString &path)
{
    OpenedFontFile file = openFontFile(path);
    // Returning before the lookup leaves an earlier opened copy of the same path as it was.
    if (!file.ok())
        return {file.path, false, file.reason};
    const auto same = std::ranges::find(m_files, file.path, &OpenedFontFile::path);
    // Taken as an index because push_back may invalidate same. With three files open and no match
    // it is 3, the place the new file is about to get.
    const auto at = std::size_t(same - m_files.begin());
    if (same == m_files.end()) {
        m_files.push_back(std::move(file));
        m_held.emplace_back();
    } else {
        // Opened again: read anew, and a new face to Qt.
        release(m_held[at]);
        *same = std::move(file);
    }
    m_held[at] = hold(m_files[at], int(at));
    listFaces();
    Q_EMIT changed();
    const FontFileKind &kind = m_files[at].kind;
    if (kind.declaredFaces > kind.faceCount) {
        const QLocale locale = QLocale::c();
        return {m_files[at].path, true, QStringLiteral("The collection lists %1 fonts; only the first %2 are shown.")
                          .arg(locale.toString(kind.declaredFaces), locale.toString(kind.faceCount))};
    }
    return {m_files[at].path, true, {}};
}

void OpenedFonts::close(int file)
{
    if (file < 0 || file >= int(m_files.size()))
        return;
    release(m_held[std::size_t(file)]);
    m_files.erase(m_files.begin() + file);
    m_held.erase(m_held.begin() + file);
    // Later files move down one place: closing file 1 of four turns 2 into 1 and 3 into 2. The
    // faces need this before listFaces copies them.
    for (std::size_t i = std::size_t(file); i < m_held.size(); ++i) {
        for (OpenedFace &face : m_held[i].faces)
            face.file = int(i);
    }
    listFaces();
    Q_EMIT changed();
}

void OpenedFonts::closeAll()
{
    for (const Held &held : m_held)
        release(held);
    m_files.clear();
    m_held.clear();
    listFaces();
    Q_EMIT changed();
}

void OpenedFonts::listFaces()
{
    m_faces.clear();
    m_faceOf.clear();
    for (const Held &held : m_held) {
        for (const OpenedFace &face : held.faces) {
            m_faceOf.insert(face.family, int(m_faces.size()));
            m_faces.push_back(face);
        }
    }
    // What a closed file's faces could draw goes with them.
    m_coverage.removeIf([this](const auto &known) { return !m_faceOf.contains(known.key()); });
}

int OpenedFonts::faceNamed(const std::string &family) const
{
    return m_faceOf.value(QString::fromStdString(family), -1);
}

// Returns an empty coverage for a face out of range. The reference may point into m_coverage, and
// a QHash insert can move its values, so use it before asking for another face or changing the
// files.
const FaceCoverage &OpenedFonts::coverage(int face) const
{
    static const FaceCoverage none;
    if (face < 0 || face >= int(m_faces.size()))
        return none;
    const OpenedFace &opened = m_faces[std::size_t(face)];
    auto found = m_coverage.find(opened.family);
    if (found == m_coverage.end()) {
        const QString &path = m_files[std::size_t(opened.file)].path;
        found = m_coverage.insert(opened.family,
                                  FontconfigSource::fileCoverage(LocalPath::toBytes(path).toStdString(), int(opened.index)));
    }
    return *found;
}

} // namespace quillmere
