/*
 * Points three environment variables into a temporary folder and puts the saved values back on
 * destruction, so code that reads them must run while the object lives.
 */
#include "TestEnv.h"

#include <QDir>
#include <QFile>

namespace quillmere::test {

TestEnv::TestEnv()
    : m_savedAppData(qgetenv("APPDATA"))
    , m_savedRuntime(qgetenv("XDG_RUNTIME_DIR"))
    , m_savedCache(qgetenv("XDG_CACHE_HOME"))
{
    QDir().mkpath(appData());
    QDir().mkpath(runtimeDir());
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("APPDATA", appData().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", cacheHome().toLocal8Bit());
}

TestEnv::~TestEnv()
{
    // This runs before m_dir is destroyed, so the variables stop pointing at the folder before it
    // is removed.
    qputenv("APPDATA", m_savedAppData);
    qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    qputenv("XDG_CACHE_HOME", m_savedCache);
}

QString TestEnv::fixtureDir()
{
    return qEnvironmentVariable("QUILLMERE_FIXTURE_DIR");
}

QString TestEnv::fixtureConfig()
{
    return fixtureDir() + QStringLiteral("/fonts.conf");
}

} // namespace quillmere::test
