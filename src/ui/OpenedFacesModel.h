#pragma once

#include "platform/FontconfigSource.h"
#include "ui/OpenedFontFile.h"

#include <QAbstractListModel>
#include <QRawFont>
#include <QSet>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// One row per face of the opened files, each with its face made from the
// file's own bytes (never looked up by name). For the views that draw by
// family name, a face is handed to Qt under a name of its own, written into
// a copy of its naming table, so that an installed family of the same name
// never stands in for it.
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
        FamilyRole,                 // QString: the name the views know the face by
        SampleRole,                 // QString: the text its row draws, which the face can draw
        QtFamilyRole,               // QString: FamilyRole once Qt has the face; empty until then
    };
    // Drawn by every face that has its characters.
    static const QString Sample;
    // The text for a face without them, from what it can draw.
    using SampleChooser = std::function<QString(const FaceCoverage &)>;
    void setSampleChooser(SampleChooser choose) { m_chooseSample = std::move(choose); }
    static constexpr int kSamplePixels = 32;

    explicit OpenedFacesModel(QObject *parent = nullptr);
    ~OpenedFacesModel() override;

    // Rebuilt from the opened files; faces still open keep their names.
    void assign(const std::vector<OpenedFontFile> &files);

    // The names the views know the faces by, in row order.
    [[nodiscard]] std::vector<std::string> families() const;
    [[nodiscard]] int rowOfFamily(const std::string &family) const;
    // Hands the face named family to Qt, once. False when family is not an
    // opened face.
    bool prepare(const QString &family) const;
    // Hands the face of row to Qt on a later turn of the event loop, one face
    // a turn (a large face takes a copy of its file); its row is then
    // drawn anew.
    void handOverLater(int row);
    // The opened file and face number of family, or none.
    [[nodiscard]] std::optional<std::pair<OpenedFontFile, std::uint32_t>> fileOf(const std::string &family) const;
    // The family the face's own file names (empty when family is not an
    // opened face).
    [[nodiscard]] QString fileFamily(const std::string &family) const;
    // What the face can draw, read by fontconfig from the file once.
    [[nodiscard]] FaceCoverage coverage(const std::string &family) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Row
    {
        int fileIndex = 0;
        int faceIndex = 0;
        QString path;
        QString name; // "Family Style", or the file name when Qt cannot read the face
        QRawFont face;
        OpenedFontFile file; // shares the bytes of the main window's copy
        QString family;      // unique among the rows
        mutable int fontId = -1; // Qt's application font, once handed over
        mutable bool handedOver = false;
        // Found when first asked, then kept.
        mutable std::optional<FaceCoverage> coverage;
        mutable std::optional<QString> sample;
    };
    [[nodiscard]] const FaceCoverage &coverageOf(const Row &row) const;
    [[nodiscard]] const QString &sampleOf(const Row &row) const;
    // Hands the row's face to Qt under its family, once; true when Qt has it.
    bool handOver(const Row &row) const;
    void handOverNext();
    [[nodiscard]] const Row *rowNamed(const std::string &family) const;
    static void release(const Row &row);

    std::vector<Row> m_rows;
    // Every name given out in this run: a file opened anew is a new face
    // to Qt and to the views' caches.
    QSet<QString> m_usedFamilies;
    SampleChooser m_chooseSample;
    QStringList m_handOver; // the families waiting to be handed to Qt
};

} // namespace quillmere
