#pragma once

#include <QString>

#include <string>
#include <vector>

namespace quillmere {

// One face that fontconfig knows.
struct FaceInfo
{
    std::string path;          // the font file
    int faceIndex = 0;         // the face's number in the file
    std::string englishFamily; // the English legacy family name (name ID 1)
};

// A private fontconfig configuration (never the default one, which Qt uses
// and never reinitialises) serving the catalogue and the font-file scan.
// No fontconfig type leaks out of this class.
class FontconfigSource
{
public:
    // configFile empty: the standard configuration (FONTCONFIG_FILE honoured).
    explicit FontconfigSource(QString configFile = {});
    ~FontconfigSource();
    FontconfigSource(const FontconfigSource &) = delete;
    FontconfigSource &operator=(const FontconfigSource &) = delete;

    [[nodiscard]] bool isValid() const { return m_config != nullptr; }

    // Every face, sorted by path and face number (a stable order).
    [[nodiscard]] std::vector<FaceInfo> faces() const;
    // The English legacy family names of all faces, repeats included.
    [[nodiscard]] std::vector<std::string> familyNames() const;

    // True when a font folder or a configuration file changed since the
    // configuration was built; then rebuild() takes the change in at once.
    [[nodiscard]] bool isStale() const;
    bool rebuild();

private:
    void *m_config = nullptr; // FcConfig
    QString m_configFile;
};

} // namespace quillmere
