/*
 * Presents the faces held by OpenedFonts as list rows, reading names, paths and coverage from it
 * at each call. Two things are kept per row, the sample text and the QRawFont, and each is made
 * when first asked for. Both vectors are indexed by row, so they must be as long as faces(); the
 * changed signal resizes and empties them within a model reset.
 */
#include "ui/windows/OpenedFacesModel.h"

#include "base/SampleText.h"
#include "platform/files/LocalPath.h"

#include <QFileInfo>
#include <QFont>


namespace quillmere {

// The length is passed along, so the text needs no terminating null.
const QString OpenedFacesModel::Sample = QString::fromLatin1(SampleText.data(), qsizetype(SampleText.size()));

OpenedFacesModel::OpenedFacesModel(const OpenedFonts *fonts, QObject *parent) : QAbstractListModel(parent), m_fonts(fonts)
{
    const auto reset = [this] {
        beginResetModel();
        m_samples.assign(m_fonts->faces().size(), std::nullopt);
        m_rawFaces.assign(m_fonts->faces().size(), std::nullopt);
        endResetModel();
    };
    connect(fonts, &OpenedFonts::changed, this, reset);
    // Faces already open before the model was made get their cache slots here, as no signal will
    // come for them.
    reset();
}

void OpenedFacesModel::setSampleChooser(SampleChooser choose)
{
    m_chooseSample = std::move(choose);
    samplesChanged();
}

void OpenedFacesModel::samplesChanged()
{
    // The length stays and only the texts are forgotten, so sampleOf asks the chooser again. With
    // no rows, nothing is emitted: index(-1) would not be a valid end of the range.
    m_samples.assign(m_samples.size(), std::nullopt);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {SampleRole});
}

std::vector<std::string> OpenedFacesModel::families() const
{
    std::vector<std::string> names;
    for (const OpenedFace &face : m_fonts->faces())
        names.push_back(face.family.toStdString());
    return names;
}

std::optional<std::pair<OpenedFontFile, std::uint32_t>> OpenedFacesModel::fileOf(const std::string &family) const
{
    const int row = rowOfFamily(family);
    if (row < 0)
        return std::nullopt;
    const OpenedFace &face = m_fonts->faces()[std::size_t(row)];
    return std::pair{m_fonts->files()[std::size_t(face.file)], face.index};
}

QString OpenedFacesModel::fileFamily(const std::string &family) const
{
    const int row = rowOfFamily(family);
    return row < 0 ? QString() : m_fonts->faces()[std::size_t(row)].fileFamily;
}

FaceCoverage OpenedFacesModel::coverage(const std::string &family) const
{
    return m_fonts->coverage(rowOfFamily(family));
}

const QRawFont &OpenedFacesModel::rawFaceOf(int row) const
{
    std::optional<QRawFont> &face = m_rawFaces[std::size_t(row)];
    if (!face) {
        const OpenedFace &opened = m_fonts->faces()[std::size_t(row)];
        // An invalid font is stored first, so a face that fails the checks below counts as looked
        // up and is not tried at every paint.
        face = QRawFont();
        if (opened.drawable) {
            QFont font(opened.family);
            font.setPixelSize(kSamplePixels);
            // Without this Qt could fill in missing glyphs from other fonts, and the row would not
            // show this face alone.
            font.setStyleStrategy(QFont::NoFontMerging);
            const QRawFont raw = QRawFont::fromFont(font);
            // Qt answers an unknown family with a substitute font; comparing the names keeps such
            // a substitute out of the row.
            if (raw.isValid() && raw.familyName() == opened.family)
                face = raw;
        }
    }
    return *face;
}

const QString &OpenedFacesModel::sampleOf(int row) const
{
    // The caller gets a reference into this slot, so it must not hold it across a samplesChanged()
    // or a reset, which clear the slots.
    std::optional<QString> &sample = m_samples[std::size_t(row)];
    if (!sample)
        sample = m_chooseSample ? m_chooseSample(m_fonts->faces()[std::size_t(row)].family) : Sample;
    return *sample;
}

int OpenedFacesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fonts->faces().size());
}

QVariant OpenedFacesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const OpenedFace &face = m_fonts->faces()[std::size_t(index.row())];
    const OpenedFontFile &file = m_fonts->files()[std::size_t(face.file)];
    switch (role) {
    case Qt::DisplayRole:
        return face.caption;
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1, %2").arg(face.caption, LocalPath::forDisplay(QFileInfo(file.path).fileName()));
    case Qt::ToolTipRole:
    case PathRole:
        return file.path;
    case RawFaceRole:
        return QVariant::fromValue(rawFaceOf(index.row()));
    case FileIndexRole:
        return face.file;
    case FaceIndexRole:
        return int(face.index);
    case FamilyRole:
        return face.family;
    case SampleRole:
        return sampleOf(index.row());
    case QtFamilyRole:
        return face.drawable ? face.family : QString();
    case InfoRole: {
        QStringList text;
        for (const InfoLine &line : openedFileReport(file, face.index))
            text << QString::fromStdString(line.text);
        return text.join(u'\n');
    }
    default:
        return {};
    }
}

} // namespace quillmere
