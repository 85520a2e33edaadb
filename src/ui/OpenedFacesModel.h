#pragma once

#include "ui/OpenedFontFile.h"

#include <QAbstractListModel>
#include <QRawFont>

#include <vector>

namespace quillmere {

// One row per face of the opened files, each with its face made from the
// file's own bytes (never looked up by name).
class OpenedFacesModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpenedFacesModel)

public:
    enum Role {
        RawFaceRole = Qt::UserRole, // QRawFont at kSamplePixels; invalid when Qt cannot read the face
        FileIndexRole,              // int: the file's place among the opened files
        FaceIndexRole,              // int: the face's number in its file
        PathRole,                   // QString: the file's absolute path
        InfoRole,                   // QString: the face's Info report, made when asked
    };
    static constexpr int kSamplePixels = 32;

    explicit OpenedFacesModel(QObject *parent = nullptr);

    // Rebuilt whole from the opened files.
    void assign(const std::vector<OpenedFontFile> &files);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Row
    {
        int fileIndex;
        int faceIndex;
        QString path;
        QString name; // "Family Style", or the file name when Qt cannot read the face
        QRawFont face;
        OpenedFontFile file; // shares the bytes of the main window's copy
    };
    std::vector<Row> m_rows;
};

} // namespace quillmere
