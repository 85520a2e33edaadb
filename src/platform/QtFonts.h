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
    // looks a font up; Qt then owns it.
    void makeCurrent();
    [[nodiscard]] int faceCount() const;

private:
    QtFontConfig() = default;
    void *m_config = nullptr; // FcConfig, ours until made current
    std::unordered_set<std::string> m_added; // file and face number
};

// Hands Qt the faces of the families it is about to draw. Each addition to
// Qt's font database empties Qt's font cache, so the faces of one paint go
// in one batch; past a limit of files Qt is given only what it needs again,
// so that neither the additions nor the memory grow without bound.
class FaceRegistry
{
public:
    explicit FaceRegistry(int fileLimit = 1000) : m_fileLimit(fileLimit) {}

    // The full configuration the faces are matched in; after it is rebuilt
    // the families are matched anew.
    void setSource(const FontconfigSource *source);

    // Makes Qt able to draw each family in the style: the face fontconfig
    // matches for it (its bold or italic face when the style asks) is added
    // unless Qt has it. Families that are not installed are left to Qt.
    void ensure(const QStringList &families, bool bold, bool italic);
    // Every style of the families (the views that draw a family in all).
    void ensureAllStyles(const QStringList &families);
    [[nodiscard]] bool knows(const QString &family, bool bold, bool italic) const;

    [[nodiscard]] int fileCount() const { return int(m_files.size()); }
    // How many times the application fonts were dropped at the limit.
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

    const FontconfigSource *m_source = nullptr;
    int m_fileLimit;
    int m_resets = 0;
    QHash<QString, bool> m_known;              // style and family: installed or not
    std::unordered_set<std::string> m_files;   // the files Qt has been given
};

} // namespace quillmere
