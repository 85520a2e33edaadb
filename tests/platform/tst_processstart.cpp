// The start's environment: relative XDG folders are ignored, both by the
// program's own folders and for the libraries it starts (fontconfig, Qt),
// and the locale comes from the environment before any thread runs.
#include "platform/files/DataFolder.h"
#include "platform/session/ProcessStart.h"

#include <QDir>
#include <QTest>

#include <clocale>

using namespace quillmere;

// Sets environment variables, then checks the folder paths computed from them and what
// prepareProcess leaves in the environment and the locale. The environment belongs to the whole
// process, so init saves four variables in m_saved before each test function or data row, and
// cleanup writes them back even after a failure.
class TestProcessStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void foldersIgnoreRelativeXdgHomes_data();
    void foldersIgnoreRelativeXdgHomes();
    void relativeXdgHomesLeaveTheEnvironment_data();
    void relativeXdgHomesLeaveTheEnvironment();
    void localeComesFromTheEnvironment();

private:
    QByteArray m_saved[4];
};

namespace {
// The order ties each name to its slot in m_saved, and both loops count to 4, so a new name needs
// the array and the loops enlarged as well.
const char *const Variables[] = {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "APPDATA"};
}

void TestProcessStart::init()
{
    for (int i = 0; i < 4; ++i)
        m_saved[i] = qgetenv(Variables[i]);
    qunsetenv("APPDATA");
}

void TestProcessStart::cleanup()
{
    for (int i = 0; i < 4; ++i) {
        // qgetenv gives a null array for a variable that was not set; putting that back as an
        // empty value would leave it set, so it is removed instead.
        if (m_saved[i].isNull())
            qunsetenv(Variables[i]);
        else
            qputenv(Variables[i], m_saved[i]);
    }
}

void TestProcessStart::foldersIgnoreRelativeXdgHomes_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QByteArray>("cache");
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QString>("cacheFolder");
    const QString home = QDir::homePath();
    QTest::newRow("absolute") << QByteArray("/srv/cfg") << QByteArray("/srv/cache")
                              << "/srv/cfg/Quillmere/" << "/srv/cache/quillmere/";
    QTest::newRow("relative") << QByteArray("here/cfg") << QByteArray("here/cache")
                              << home + QStringLiteral("/.config/Quillmere/") << home + QStringLiteral("/.cache/quillmere/");
    // Neither value starts with a slash, so both fall back to the home folder: "." to .config and
    // "./cache" to .cache.
    QTest::newRow("dot") << QByteArray(".") << QByteArray("./cache")
                         << home + QStringLiteral("/.config/Quillmere/") << home + QStringLiteral("/.cache/quillmere/");
}

void TestProcessStart::foldersIgnoreRelativeXdgHomes()
{
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, cache);
    QFETCH(QString, dataFolder);
    QFETCH(QString, cacheFolder);
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_CACHE_HOME", cache);
    // prepareProcess has not run in this test, so a relative value is still in the environment and
    // the folder functions must reject it themselves.
    QCOMPARE(dataFolderPath(), dataFolder);
    QCOMPARE(cacheFolderPath(), cacheFolder);
}

void TestProcessStart::relativeXdgHomesLeaveTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("kept");
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        QTest::addRow("%s absolute", variable) << QByteArray(variable) << QByteArray("/srv/x") << true;
        QTest::addRow("%s relative", variable) << QByteArray(variable) << QByteArray("here/x") << false;
    }
}

void TestProcessStart::relativeXdgHomesLeaveTheEnvironment()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, kept);
    qputenv(variable.constData(), value);
    prepareProcess();
    QCOMPARE(qgetenv(variable.constData()), kept ? value : QByteArray());
}

void TestProcessStart::localeComesFromTheEnvironment()
{
    // CTest runs every test with LC_ALL=C.UTF-8; the process starts in "C".
    std::setlocale(LC_ALL, "C");
    qputenv("LC_ALL", "C.UTF-8");
    prepareProcess();
    // A null second argument only asks for the current locale. It was "C" before prepareProcess,
    // and LC_ALL outranks the single categories, so both must now read C.UTF-8.
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C.UTF-8"));
    QCOMPARE(QByteArray(std::setlocale(LC_CTYPE, nullptr)), QByteArray("C.UTF-8"));
}

QTEST_GUILESS_MAIN(TestProcessStart)
#include "tst_processstart.moc"
