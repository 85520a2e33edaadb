#pragma once

#include "platform/fontconfig/FontconfigTypes.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quillmere {

class FontconfigSource;

// The interface fonts: the families they were sorted for, in the
// configuration file they were sorted in, and each face as its file and
// face number, in the order Qt lists them.
struct InterfaceFaces
{
    std::string configFile;
    std::vector<std::string> families;
    std::vector<std::pair<std::string, int>> faces;

    bool operator==(const InterfaceFaces &) const = default;

    // A text file of lines; paths are kept as bytes, so a path holding a
    // line break cannot be kept (serialized() is then empty).
    [[nodiscard]] std::string serialized() const;
    // Nothing unless the text is such a file, whole.
    [[nodiscard]] static std::optional<InterfaceFaces> parse(std::string_view text);
};

// The fontconfig configuration that Qt draws with. Qt lists every font of
// its configuration into its own database, and searches all of them for a
// family it lacks: with thousands of fonts installed both take seconds.
// This configuration is the user's own (their rendering rules still apply)
// with no font folders, holding only the faces the interface needs: the
// fonts fontconfig sorts for the interface families, regular to bold. The
// families of the lists reach Qt one by one through FaceRegistry.
class QtFontConfig
{
public:
    // Built from the full configuration; needs no display, so it can be
    // built while Qt starts. Null when fontconfig fails.
    [[nodiscard]] static std::unique_ptr<QtFontConfig> build(const FontconfigSource &full,
                                                             const std::vector<std::string> &interfaceFamilies = {
                                                                 "sans-serif"});
    // Built from faces found before (the cache of a former start): the faces
    // come from fontconfig's caches of their folders, so no font folder is
    // read. Null when a face is no longer in an up-to-date cache.
    [[nodiscard]] static std::unique_ptr<QtFontConfig> fromFaces(const InterfaceFaces &faces);
    ~QtFontConfig();
    QtFontConfig(const QtFontConfig &) = delete;
    QtFontConfig &operator=(const QtFontConfig &) = delete;

    // Makes this the configuration Qt uses. It must come before Qt first
    // looks a font up, and the object must outlive Qt's use of fonts.
    void makeCurrent();
    [[nodiscard]] bool isCurrent() const { return m_current; }
    [[nodiscard]] int faceCount() const;
    [[nodiscard]] InterfaceFaces interfaceFaces() const;
    // The interface faces the full configuration has for the families.
    [[nodiscard]] static InterfaceFaces sortInterface(const FontconfigSource &full,
                                                      const std::vector<std::string> &families);
    // The interface faces sorted anew in the full configuration, for the
    // same families; the faces added since go too. Qt lists again.
    void resortInterface(const FontconfigSource &full);

    // Faces of the full configuration (its FcPatterns) join the fonts Qt
    // lists; Qt reads its list again at its next font lookup (refreshQt).
    void addFaces(const std::vector<FcPattern *> &faces);
    // Back to the interface fonts alone.
    void dropAddedFaces();
    [[nodiscard]] int addedFaceCount() const { return m_addedFaces; }
    // Makes Qt list its fonts again (which also empties its font cache).
    void refreshQt() const;

private:
    QtFontConfig() = default;
    // The file the full configuration was read from: the caller's, or the
    // standard one (FONTCONFIG_FILE honoured).
    [[nodiscard]] static std::string configFileOf(const QString &callerFile);
    [[nodiscard]] static std::unique_ptr<QtFontConfig> withRulesOf(const std::string &configFile,
                                                                   std::vector<std::string> families);
    // The full configuration's patterns of the interface faces, in order.
    [[nodiscard]] static std::vector<FcPattern *> interfacePatterns(const FontconfigSource &full,
                                                               const std::vector<std::string> &families);
    void addInterfaceFace(FcPattern *pattern);
    void addInterfaceFaces(const FontconfigSource &full);

    friend class QtFontsHandover;

    FcConfig *m_config = nullptr;
    bool m_current = false;
    std::string m_configFile;             // whose rules it has
    std::vector<std::string> m_families;  // the interface families
    std::unordered_set<std::string> m_interfaceKeys; // file and face number
    std::vector<FcPattern *> m_interface; // first in the set Qt lists
    QString m_smallestFile;               // of the interface fonts
    qint64 m_smallestSize = -1;
    int m_addedFaces = 0;
};

// Qt's configuration at start. The thread that loads the fonts offers at
// once a configuration of the interface faces the last start found (kept in
// a cache file); the main thread takes it when it was made for the families
// it wants, or else waits for one made from the full configuration. The
// cache file is brought up to date with what the full configuration sorts.
// In QtFontsHandover.cpp, with the cache file's format (InterfaceFaces).
class QtFontsHandover
{
public:
    explicit QtFontsHandover(QString cacheFile);
    ~QtFontsHandover();
    QtFontsHandover(const QtFontsHandover &) = delete;
    QtFontsHandover &operator=(const QtFontsHandover &) = delete;

    // Font thread, first: the configuration of the cached faces, if any.
    void offerCached(const QString &configFile);
    // Font thread, once the full configuration is loaded: waits for the
    // families the main thread wants, and builds its configuration when it
    // did not take the cached one.
    void buildIfRefused(const FontconfigSource &full);
    // Font thread, when it fails: whatever the main thread waits for comes,
    // empty.
    void abandon();

    // Main thread, before Qt first looks a font up. Null: Qt is left to the
    // standard configuration.
    [[nodiscard]] std::unique_ptr<QtFontConfig> take(const std::vector<std::string> &families);
    // Main thread, once the window is up: true when the configuration taken
    // was the cached one and the full configuration now sorts other faces
    // for its families (fonts installed or rules changed since); the caller
    // sorts them anew (QtFontConfig::resortInterface).
    [[nodiscard]] bool cachedIsStale(const FontconfigSource &full);
    [[nodiscard]] bool tookCached() const { return m_taken.tookCached; }

private:
    struct Wanted
    {
        std::vector<std::string> families;
        bool tookCached = false;
    };
    void keep(const InterfaceFaces &faces) const;

    QString m_cacheFile;
    std::optional<InterfaceFaces> m_cached;       // set before the offer
    std::promise<std::unique_ptr<QtFontConfig>> m_offered;
    std::promise<Wanted> m_wanted;
    std::promise<std::unique_ptr<QtFontConfig>> m_built;
    std::atomic<bool> m_offerSet{false};
    std::atomic<bool> m_builtSet{false};
    Wanted m_taken;                                // main thread
};

// Hands Qt the faces of the families it is about to draw. Each change of
// Qt's font database empties Qt's font cache and has Qt list its fonts again,
// so the faces of one paint go in one batch; past a limit (300 faces, or
// two batches of the size asked for) Qt is given only what it needs again,
// so that neither the listing nor the memory grow without bound. With the configuration made for Qt, the faces join it as
// fontconfig already holds them (no file is read); without it (Qt listing
// the standard configuration), a family's file is added as an application
// font.
// In FaceRegistry.cpp.
class FaceRegistry
{
public:
    explicit FaceRegistry(int faceLimit = 300) : m_faceLimit(faceLimit) {}

    // The full configuration the faces are matched in; after it is rebuilt
    // the families are matched anew, and when a face given to Qt is no
    // longer installed, Qt forgets the faces it was given.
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
    // Qt forgets the faces it was given (and Qt's configuration drops them):
    // each family is handed anew when it is next drawn.
    void reset();

private:
    struct Request
    {
        QString family;
        bool bold;
        bool italic;
    };
    void ensure(const std::vector<Request> &requests);
    // Qt forgets the faces it was given (reset() without counting it).
    void forget();
    [[nodiscard]] static QString key(const QString &family, bool bold, bool italic);

    void hand(const std::vector<FcPattern *> &faces);

    const FontconfigSource *m_source = nullptr;
    QtFontConfig *m_qt = nullptr;
    int m_faceLimit;
    int m_resets = 0;
    QHash<QString, bool> m_known;              // style and family: installed or not
    std::unordered_set<std::string> m_faces;   // file and face number given to Qt
    std::vector<int> m_fontIds;                // Qt's application fonts, without Qt's configuration
};

} // namespace quillmere
