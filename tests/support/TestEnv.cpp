#include "TestEnv.h"

#include <QDir>
#include <QFile>

namespace quillmere::test {

TestEnv::TestEnv()
    : m_savedAppData(qgetenv("APPDATA"))
    , m_savedRuntime(qgetenv("XDG_RUNTIME_DIR"))
{
    QDir().mkpath(appData());
    QDir().mkpath(runtimeDir());
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("APPDATA", appData().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
}

TestEnv::~TestEnv()
{
    qputenv("APPDATA", m_savedAppData);
    qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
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
