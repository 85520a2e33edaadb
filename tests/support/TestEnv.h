#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quillmere::test {

// A world of a test's own: a temporary folder holding the data folder
// (APPDATA), a runtime folder (XDG_RUNTIME_DIR, mode 0700) and a cache
// folder (XDG_CACHE_HOME), set in the environment for the lifetime of the
// object. Fontconfig is pointed at the
// fixture fonts by CTest (FONTCONFIG_FILE).
class TestEnv
{
public:
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv &) = delete;
    TestEnv &operator=(const TestEnv &) = delete;

    [[nodiscard]] QString root() const { return m_dir.path(); }
    [[nodiscard]] QString appData() const { return m_dir.path() + QStringLiteral("/appdata"); }
    // "$APPDATA/Quillmere/", with the trailing "/".
    [[nodiscard]] QString dataFolder() const { return appData() + QStringLiteral("/Quillmere/"); }
    [[nodiscard]] QString runtimeDir() const { return m_dir.path() + QStringLiteral("/runtime"); }
    [[nodiscard]] QString cacheHome() const { return m_dir.path() + QStringLiteral("/cache"); }

    // The fixture fonts written at build time, and their fontconfig file.
    [[nodiscard]] static QString fixtureDir();
    [[nodiscard]] static QString fixtureConfig();

private:
    QTemporaryDir m_dir;
    QByteArray m_savedAppData;
    QByteArray m_savedRuntime;
    QByteArray m_savedCache;
};

} // namespace quillmere::test
