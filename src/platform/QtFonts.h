#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillmere {

class FontconfigSource;

// The fontconfig configuration that Qt draws with. Qt lists every font of
// its configuration into its own database, and searches all of them for a
// family it lacks: with thousands of fonts installed both take seconds.
// This configuration is the user's own (their rendering rules still apply)
// with no font folders, holding only the faces the interface needs: the
// fonts fontconfig sorts for the interface family, regular to bold. The
// families of the lists reach Qt one by one through FaceRegistry.
class QtFontConfig
{
public:
    // Built from the full configuration; needs no display, so it can be
    // built while Qt starts. Null when fontconfig fails.
    [[nodiscard]] static std::unique_ptr<QtFontConfig> build(const FontconfigSource &full,
                                                             const std::string &interfaceFamily = "sans-serif");
    ~QtFontConfig();
    QtFontConfig(const QtFontConfig &) = delete;
    QtFontConfig &operator=(const QtFontConfig &) = delete;

    // Adds the interface faces for one more family (a desktop theme's font).
    void addInterfaceFamily(const FontconfigSource &full, const std::string &family);
    // Makes this the configuration Qt uses. It must come before Qt first
    // looks a font up, and the object must outlive Qt's use of fonts.
    void makeCurrent();
    [[nodiscard]] bool isCurrent() const { return m_current; }
    [[nodiscard]] int faceCount() const;

    // Faces of the full configuration (its FcPatterns) join the fonts Qt
    // lists; Qt reads its list again at its next font lookup (refreshQt).
    void addFaces(const std::vector<void *> &faces);
    // Back to the interface fonts alone.
    void dropAddedFaces();
    [[nodiscard]] int addedFaceCount() const { return m_addedFaces; }
    // Makes Qt list its fonts again (which also empties its font cache).
    void refreshQt() const;

private:
    QtFontConfig() = default;
    void addInterfaceFace(void *face);

    void *m_config = nullptr;             // FcConfig
    bool m_current = false;
    std::unordered_set<std::string> m_interfaceKeys; // file and face number
    std::vector<void *> m_interface;      // FcPattern, first in the set Qt lists
    QString m_smallestFile;               // of the interface fonts
    qint64 m_smallestSize = -1;
    int m_addedFaces = 0;
};

// Hands Qt the faces of the families it is about to draw. Each change of
// Qt's font database empties Qt's font cache and has Qt list its fonts again,
// so the faces of one paint go in one batch; past a limit Qt is given only
// what it needs again, so that neither the listing nor the memory grow
// without bound. With the configuration made for Qt, the faces join it as
// fontconfig already holds them (no file is read); without it (Qt listing
// the standard configuration), a family's file is added as an application
// font.
class FaceRegistry
{
public:
    explicit FaceRegistry(int faceLimit = 300) : m_faceLimit(faceLimit) {}

    // The full configuration the faces are matched in; after it is rebuilt
    // the families are matched anew.
    void setSource(const FontconfigSource *source);
    void setQtConfig(QtFontConfig *config) { m_qt = config && config->isCurrent() ? config : nullptr; }

    // Makes Qt able to draw each family in the style: the face fontconfig
    // matches for it (its bold or italic face when the style asks) is added
    // unless Qt has it. Families that are not installed are left to Qt.
    void ensure(const QStringList &families, bool bold, bool italic);
    // The same for the needed families; when any of them is new to Qt, the
    // families ahead go in the same batch.
    void ensure(const QStringList &needed, const QStringList &ahead, bool bold, bool italic);
    // Every style of the families (the views that draw a family in all).
    void ensureAllStyles(const QStringList &families);
    [[nodiscard]] bool knows(const QString &family, bool bold, bool italic) const;

    // The faces handed to Qt since the last reset.
    [[nodiscard]] int faceCount() const { return int(m_faces.size()); }
    // How many times Qt was given only what it needed again.
    [[nodiscard]] int resets() const { return m_resets; }

private:
    struct Request
    {
        QString family;
        bool bold;
        bool italic;
    };
    void ensure(const std::vector<Request> &requests);
    [[nodiscard]] static QString key(const QString &family, bool bold, bool italic);

    void hand(const std::vector<void *> &faces);
    void reset();

    const FontconfigSource *m_source = nullptr;
    QtFontConfig *m_qt = nullptr;
    int m_faceLimit;
    int m_resets = 0;
    QHash<QString, bool> m_known;              // style and family: installed or not
    std::unordered_set<std::string> m_faces;   // file and face number given to Qt
};

} // namespace quillmere
