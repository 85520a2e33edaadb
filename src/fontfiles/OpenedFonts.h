#pragma once

#include "fontfiles/OpenedFontFile.h"
#include "platform/fontconfig/FontconfigSource.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// A face of an opened file, as the views know it.
struct OpenedFace
{
    int file = 0;             // its file's place among the opened files
    std::uint32_t index = 0;  // its number in its file
    QString caption;          // "Family Style" as its file names it, or the file's name
    QString fileFamily;       // the family its file names (empty when none)
    // The name Qt knows it by: "Family Style (file.ttf)", written into the
    // face's own naming table, so that an installed family of the file's
    // name never stands in for it. Unique within the run: a file opened
    // anew is a new face to Qt and to the views' caches.
    QString family;
    bool drawable = false;    // Qt has it under family
};

// The font files a person opened without installing them, the one owner of
// them below the windows. Each file is read once and kept once: its faces
// share its bytes, which Qt is handed as they are, behind a head that names
// each face privately, and draws from for as long as the file is open,
// whatever else changes Qt's font list. The windows read the files and
// faces, ask for changes, and follow changed().
class OpenedFonts final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpenedFonts)

public:
    explicit OpenedFonts(QObject *parent = nullptr);
    ~OpenedFonts() override;

    // What opening one path came to: nothing when the file is shown whole,
    // else why it is not shown, or what of it is not.
    struct Outcome
    {
        QString path; // absolute
        bool opened = false;
        QString problem;
    };
    // Opens the file; a file open already is read anew.
    Outcome open(const QString &path);
    void close(int file);
    void closeAll();

    [[nodiscard]] const std::vector<OpenedFontFile> &files() const { return m_files; }
    [[nodiscard]] const std::vector<OpenedFace> &faces() const { return m_faces; }
    [[nodiscard]] bool isEmpty() const { return m_files.empty(); }
    // The face Qt knows by family, or -1.
    [[nodiscard]] int faceNamed(const std::string &family) const;
    // What face can draw, read by fontconfig from its file once.
    [[nodiscard]] const FaceCoverage &coverage(int face) const;

Q_SIGNALS:
    // Files were opened or closed: the faces are listed anew.
    void changed();

private:
    struct Held
    {
        int fontId = -1; // Qt's application font
        std::vector<OpenedFace> faces;
    };
    // Names and lays the file out, and hands it to Qt.
    Held hold(OpenedFontFile &file, int fileIndex);
    static void release(const Held &held);
    void listFaces();
    // "base", or "base n" when base is taken: linear in the names given.
    QString uniqueFamily(const QString &base);

    std::vector<OpenedFontFile> m_files;
    std::vector<Held> m_held; // one per file
    std::vector<OpenedFace> m_faces;
    QHash<QString, int> m_faceOf; // family: its place in m_faces
    mutable QHash<QString, FaceCoverage> m_coverage; // by family
    QHash<QString, int> m_namesTaken; // base name: how many times given
};

} // namespace quillmere
