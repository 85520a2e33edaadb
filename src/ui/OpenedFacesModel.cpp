/*
 * Turns each face of the opened font files into a row that can be drawn from the file's bytes and,
 * on request, registered with Qt under a name no other row has. assign rebuilds the rows and
 * decides which keep their registration. prepare registers a face at once, while handOverLater
 * queues it for the event loop, and both end in handOver. The queue and the lookups go by that
 * name, since assign may renumber rows. Coverage, samples and registration are filled in late,
 * through mutable fields of a const row.
 */
#include "ui/OpenedFacesModel.h"

#include "fontinfo/FaceExtract.h"
#include "views/RawFaceText.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <span>

namespace quillmere {

namespace {

// The face's bytes with a naming table that names it family alone.
QByteArray renamedFace(const OpenedFontFile &file, std::uint32_t faceIndex, const QRawFont &face, const QString &family)
{
    std::vector<SfntTable> tables = faceTables(bytesOf(file.sfnt), faceIndex);
    // Empty bytes tell handOver there is nothing to register, and the face keeps font id -1.
    if (tables.empty())
        return {};
    const QString style = face.styleName().isEmpty() ? QStringLiteral("Regular") : face.styleName();
    const std::vector<std::byte> name = namingTable(family.toStdU16String(), style.toStdU16String());
    return sfntBytes(withNamingTable(std::move(tables), name));
}

// "Family Style (file.ttf)", without the characters Qt reads as a list of
// families or a foundry, and never one taken before.
QString uniqueFamily(const QString &caption, const QString &path, QSet<QString> &taken)
{
    QString base = QStringLiteral("%1 (%2)").arg(caption, QFileInfo(path).fileName());
    base.remove(u',').remove(u'[').remove(u']').remove(u'"');
    QString family = base;
    // The first face takes the bare name and repeats count from 2: "Foo Bold (foo.ttf)", then "Foo
    // Bold (foo.ttf) 2", then "Foo Bold (foo.ttf) 3". Names of closed faces stay in taken, so a
    // file closed and read again also gets the next number.
    for (int n = 2; taken.contains(family); ++n)
        family = QStringLiteral("%1 %2").arg(base).arg(n);
    taken.insert(family);
    return family;
}

} // namespace

const QString OpenedFacesModel::Sample = QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789");

OpenedFacesModel::OpenedFacesModel(QObject *parent) : QAbstractListModel(parent) {}

OpenedFacesModel::~OpenedFacesModel()
{
    for (Row &row : m_rows)
        release(row);
}

void OpenedFacesModel::release(const Row &row)
{
    if (row.fontId >= 0)
        QFontDatabase::removeApplicationFont(row.fontId);
    row.fontId = -1;
}

void OpenedFacesModel::assign(const std::vector<OpenedFontFile> &files)
{
    beginResetModel();
    // The old rows are set aside, not released, so a face that stays open can carry its Qt
    // registration across the rebuild.
    std::vector<Row> old = std::move(m_rows);
    std::vector<bool> kept(old.size(), false);
    m_rows.clear();
    for (std::size_t file = 0; file < files.size(); ++file) {
        const OpenedFontFile &opened = files[file];
        for (std::uint32_t face = 0; face < opened.kind.faceCount; ++face) {
            // A face still open (the same bytes) keeps its row and its name.
            const auto same = std::ranges::find_if(old, [&](const Row &row) {
                // Equal pointers mean the same shared buffer, so no bytes are compared. The old
                // row still holds its buffer, so a file read again cannot land at the same address
                // and counts as new.
                return row.path == opened.path && row.faceIndex == int(face)
                       && row.file.data.constData() == opened.data.constData();
            });
            // Each old row is reused at most once, so the same bytes listed twice get two rows
            // with two names, and no two rows own one fontId.
            if (same != old.end() && !kept[std::size_t(same - old.begin())]) {
                kept[std::size_t(same - old.begin())] = true;
                m_rows.push_back(*same);
                // Closing an earlier file shifts this number: with two files open and the first
                // closed, the second goes from 1 to 0.
                m_rows.back().fileIndex = int(file);
                continue;
            }
            // Qt loads the first face of bytes only: a collection's other
            // faces are handed over as fonts of their own.
            QByteArray faceBytes = opened.data;
            if (opened.kind.format == FontFormat::Collection) {
                faceBytes = sfntBytes(faceTables(bytesOf(opened.data), face));
            }
            Row row;
            row.fileIndex = int(file);
            row.faceIndex = int(face);
            row.path = opened.path;
            row.face = rawFaceFromBytes(faceBytes, kSamplePixels);
            row.file = opened;
            row.name = row.face.isValid() ? QStringLiteral("%1 %2").arg(row.face.familyName(), row.face.styleName())
                                          : QFileInfo(opened.path).fileName();
            row.family = uniqueFamily(row.name, opened.path, m_usedFamilies);
            m_rows.push_back(std::move(row));
        }
    }
    for (std::size_t i = 0; i < old.size(); ++i) {
        // Kept rows were copied with their fontId, so releasing one here would unload a font its
        // new row still uses.
        if (!kept[i])
            release(old[i]);
    }
    endResetModel();
}

std::vector<std::string> OpenedFacesModel::families() const
{
    std::vector<std::string> names;
    for (const Row &row : m_rows)
        names.push_back(row.family.toStdString());
    return names;
}

int OpenedFacesModel::rowOfFamily(const std::string &family) const
{
    const Row *row = rowNamed(family);
    return row ? int(row - m_rows.data()) : -1;
}

// The pointer looks into m_rows, so it holds only until the next assign.
const OpenedFacesModel::Row *OpenedFacesModel::rowNamed(const std::string &family) const
{
    const QString name = QString::fromStdString(family);
    const auto found = std::ranges::find(m_rows, name, &Row::family);
    return found == m_rows.end() ? nullptr : &*found;
}

bool OpenedFacesModel::prepare(const QString &family) const
{
    // Finding the row is enough for true, even when Qt could not take the face; QtFamilyRole then
    // stays empty.
    const Row *row = rowNamed(family.toStdString());
    if (row)
        handOver(*row);
    return row != nullptr;
}

bool OpenedFacesModel::handOver(const Row &row) const
{
    if (!row.handedOver && row.face.isValid()) {
        // Set before the attempt, so a face that fails is not tried again on each call.
        row.handedOver = true;
        const QByteArray bytes = renamedFace(row.file, std::uint32_t(row.faceIndex), row.face, row.family);
        row.fontId = bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(bytes);
    }
    return row.fontId >= 0;
}

void OpenedFacesModel::handOverLater(int row)
{
    if (row < 0 || row >= int(m_rows.size()) || m_rows[std::size_t(row)].handedOver
        || m_handOver.contains(m_rows[std::size_t(row)].family))
        return;
    // Waiting faces are kept by family name, since assign can change row numbers before their turn
    // comes.
    m_handOver << m_rows[std::size_t(row)].family;
    // Only the entry that ends an empty list starts a timer here; handOverNext starts the next one
    // while names remain, so three queued faces take three turns.
    if (m_handOver.size() == 1)
        QTimer::singleShot(0, this, &OpenedFacesModel::handOverNext);
}

void OpenedFacesModel::handOverNext()
{
    if (m_handOver.isEmpty())
        return;
    // A row closed meanwhile is gone from the list.
    const int at = rowOfFamily(m_handOver.takeFirst().toStdString());
    // A face that prepare registered meanwhile still answers true here, so its row gets the signal
    // that prepare does not send.
    if (at >= 0 && handOver(m_rows[std::size_t(at)]))
        Q_EMIT dataChanged(index(at), index(at), {QtFamilyRole});
    if (!m_handOver.isEmpty())
        QTimer::singleShot(0, this, &OpenedFacesModel::handOverNext);
}

std::optional<std::pair<OpenedFontFile, std::uint32_t>> OpenedFacesModel::fileOf(const std::string &family) const
{
    const Row *row = rowNamed(family);
    if (!row)
        return std::nullopt;
    return std::pair{row->file, std::uint32_t(row->faceIndex)};
}

QString OpenedFacesModel::fileFamily(const std::string &family) const
{
    const Row *row = rowNamed(family);
    return row ? row->face.familyName() : QString();
}

FaceCoverage OpenedFacesModel::coverage(const std::string &family) const
{
    const Row *row = rowNamed(family);
    return row ? coverageOf(*row) : FaceCoverage();
}

const FaceCoverage &OpenedFacesModel::coverageOf(const Row &row) const
{
    if (!row.coverage)
        row.coverage = FontconfigSource::fileCoverage(QFile::encodeName(row.path).toStdString(), row.faceIndex);
    return *row.coverage;
}

const QString &OpenedFacesModel::sampleOf(const Row &row) const
{
    if (!row.sample) {
        // Asking the face for a few characters costs microseconds; what it
        // can draw instead is read from the file.
        const bool all = std::ranges::all_of(Sample, [&](QChar c) { return c == u' ' || row.face.supportsCharacter(c); });
        // The short circuit saves coverageOf, which reads the file, for valid faces that lack a
        // character and have a chooser to ask. The answer is kept, so a chooser set later does not
        // alter rows already asked.
        row.sample = all || !m_chooseSample || !row.face.isValid() ? Sample : m_chooseSample(coverageOf(row));
    }
    return *row.sample;
}

int OpenedFacesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OpenedFacesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row &row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.name;
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1, %2").arg(row.name, QFileInfo(row.path).fileName());
    case Qt::ToolTipRole:
    case PathRole:
        return row.path;
    case RawFaceRole:
        return QVariant::fromValue(row.face);
    case FileIndexRole:
        return row.fileIndex;
    case FaceIndexRole:
        return row.faceIndex;
    case FamilyRole:
        return row.family;
    case SampleRole:
        return sampleOf(row);
    case QtFamilyRole:
        return row.fontId >= 0 ? row.family : QString();
    // Built again on every request by scanning the bytes in memory, unlike the sample and the
    // coverage, which are kept.
    case InfoRole: {
        QStringList text;
        for (const InfoLine &line : openedFileReport(row.file, std::uint32_t(row.faceIndex)))
            text << QString::fromStdString(line.text);
        return text.join(u'\n');
    }
    default:
        return {};
    }
}

} // namespace quillmere
