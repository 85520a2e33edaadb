#pragma once

#include "fontfiles/OpenedFonts.h"

#include <QAbstractListModel>
#include <QRawFont>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// One row per face of the opened files (OpenedFonts), each drawn by the
// name Qt knows it by, from the file's own bytes.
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
        QtFamilyRole,               // QString: FamilyRole when Qt has the face; empty when not
    };
    // Drawn when no chooser is set.
    static const QString Sample;
    // The text a face's row draws, as the lists choose it for a family.
    using SampleChooser = std::function<QString(const QString &family)>;
    void setSampleChooser(SampleChooser choose);
    // The chooser's answers changed (the person's text): rows draw anew.
    void samplesChanged();
    static constexpr int kSamplePixels = 32;

    explicit OpenedFacesModel(const OpenedFonts *fonts, QObject *parent = nullptr);

    [[nodiscard]] const OpenedFonts &fonts() const { return *m_fonts; }
    // The names the views know the faces by, in row order.
    [[nodiscard]] std::vector<std::string> families() const;
    [[nodiscard]] int rowOfFamily(const std::string &family) const { return m_fonts->faceNamed(family); }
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
    [[nodiscard]] const QString &sampleOf(int row) const;
    [[nodiscard]] const QRawFont &rawFaceOf(int row) const;

    const OpenedFonts *m_fonts;
    SampleChooser m_chooseSample;
    // Found when first asked, then kept until the faces change.
    mutable std::vector<std::optional<QString>> m_samples;
    mutable std::vector<std::optional<QRawFont>> m_rawFaces;
};

} // namespace quillmere
