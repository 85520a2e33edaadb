#include "ui/OpenedFacesModel.h"

#include "fontinfo/FaceExtract.h"
#include "views/RawFaceText.h"

#include <QFileInfo>

#include <span>

namespace quillmere {

OpenedFacesModel::OpenedFacesModel(QObject *parent) : QAbstractListModel(parent) {}

void OpenedFacesModel::assign(const std::vector<OpenedFontFile> &files)
{
    beginResetModel();
    m_rows.clear();
    for (std::size_t file = 0; file < files.size(); ++file) {
        const OpenedFontFile &opened = files[file];
        const std::span<const std::byte> bytes = std::as_bytes(std::span(opened.data.constData(), std::size_t(opened.data.size())));
        for (std::uint32_t face = 0; face < opened.kind.faceCount; ++face) {
            // Qt loads the first face of bytes only: a collection's other
            // faces are handed over as fonts of their own.
            QByteArray faceBytes = opened.data;
            if (opened.kind.format == FontFormat::Collection) {
                const std::vector<std::byte> one = extractFace(bytes, face);
                faceBytes = QByteArray(reinterpret_cast<const char *>(one.data()), qsizetype(one.size()));
            }
            Row row{int(file), int(face), opened.path, {}, rawFaceFromBytes(faceBytes, kSamplePixels), opened};
            row.name = row.face.isValid() ? QStringLiteral("%1 %2").arg(row.face.familyName(), row.face.styleName())
                                          : QFileInfo(opened.path).fileName();
            m_rows.push_back(std::move(row));
        }
    }
    endResetModel();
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
