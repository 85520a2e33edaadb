// Reading a file a person opens, installing it into the user's font folder,
// and moving the user's fonts to the trash: all inside a temporary folder.

#include "platform/files/FontFileLoad.h"
#include "platform/files/FontInstall.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "platform/files/Trash.h"

#include "FixtureFonts.h"
#include "SfntBuilder.h"
#include "TestText.h"
#include "TestEnv.h"
#include "UserFontFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QDateTime>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Looks at the name itself, so a link counts as one even when its target is an ordinary file.
bool isLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

// Limits the size of any file this process writes, as a full disk would.
class FileSizeLimit
{
public:
    // Applies to the whole process for as long as the object lives, including a test log written
    // to a file, so its scope should hold little more than the call under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ would end the test program. The previous handler is
        // remembered for the destructor.
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // write() then fails with EFBIG
        // Starts from the saved limits so that the hard limit stays as it was. Only the soft one
        // is lowered, and a process may raise that again without privileges.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the handler comes back. In the other order there would be a
    // moment when a large write could still end the process.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

// Tests that write files each make a temporary folder of their own; m_env belongs to the test
// object and is shared by all of them.
class TestUserFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadRefusesWhatIsNoFontFile_data();
    void loadRefusesWhatIsNoFontFile();
    void fontFolderHonoursOnlyAnAbsoluteXdgPath();
    void installCreatesTheFolderAndWritesTheFile();
    void installComparesWithWhatIsThere_data();
    void installComparesWithWhatIsThere();
    void installRefusesNamesThatAreNoPlainFileName_data();
    void installRefusesNamesThatAreNoPlainFileName();
    void installFailureLeavesNothing_data();
    void installFailureLeavesNothing();
    void refreshWritesTheFolderCache();
    void refreshWritesOneCacheWhateverThePathsForm_data();
    void refreshWritesOneCacheWhateverThePathsForm();

private:
    TestEnv m_env;
};

void TestUserFonts::loadRefusesWhatIsNoFontFile_data()
{
    QTest::addColumn<QString>("kind");
    // The expected texts are compared without regard to case. "No such file" and "Permission
    // denied" are the C library's own wordings for ENOENT and EACCES, so these rows depend on
    // untranslated messages.
    QTest::addColumn<QString>("reason"); // a part of the reason; empty: loads

    QTest::newRow("font")            << "font"       << "";
    QTest::newRow("link to a font")  << "link"       << "";
    QTest::newRow("missing")         << "missing"    << "No such file";
    QTest::newRow("folder")          << "folder"     << "folder";
    QTest::newRow("fifo")            << "fifo"       << "FIFO";
    QTest::newRow("device")          << "device"     << "device";
    QTest::newRow("empty")           << "empty"      << "empty";
    QTest::newRow("unreadable")      << "unreadable" << "Permission denied";
    QTest::newRow("too large")       << "large"      << "too large";
}

void TestUserFonts::loadRefusesWhatIsNoFontFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    // The blank and the non-ASCII letter make each row also check that the name is encoded
    // properly on its way to the system.
    QString path = dir.filePath(QStringLiteral("in put é.ttf"));
    const QByteArray font = fontBytes("Loaded");
    if (kind == QLatin1String("font") || kind == QLatin1String("unreadable")) {
        QVERIFY(put(path, font));
    } else if (kind == QLatin1String("link")) {
        QVERIFY(put(dir.filePath(QStringLiteral("real.ttf")), font));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real.ttf")), path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("fifo")) {
        // A FIFO with no writer: a blocking open would never return.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        // The only row whose path lies outside the temporary folder. The device is opened for
        // reading at most, and nothing is put there.
        path = QStringLiteral("/dev/null");
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(put(path, {}));
    } else if (kind == QLatin1String("large")) {
        // Sparse: one byte over the cap costs no disk.
        QVERIFY(put(path, font));
        // Growing the file keeps the valid font at its start, so the size is the one thing that
        // can be refused.
        QVERIFY(QFile::resize(path, qint64(kMaxFontFileBytes) + 1));
    }
    if (kind == QLatin1String("unreadable")) {
        // Permission bits do not stop root, so the file would load and the row would fail for no
        // fault of the loader.
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QVERIFY(QFile::setPermissions(path, {}));
    }

    const LoadedFile loaded = loadFile(path);
    // absoluteFilePath() does not resolve links, so a font opened through a link is reported under
    // the link's name and not its target's.
    QCOMPARE(loaded.path, QFileInfo(path).absoluteFilePath());
    if (reason.isEmpty()) {
        QVERIFY2(loaded.ok(), qPrintable(loaded.message()));
        QCOMPARE(loaded.data, font);
    } else {
        QVERIFY(!loaded.ok());
        // A refused file hands over no partial data; the reason and the message are all the caller
        // gets.
        QVERIFY(loaded.data.isEmpty());
        QVERIFY2(loaded.reason.contains(reason, Qt::CaseInsensitive), qPrintable(loaded.reason));
        QVERIFY(loaded.message().startsWith(loaded.path + QLatin1Char(':')));
    }
}

// The font folder and the trash follow the same rule: an absolute XDG_DATA_HOME is used, and a
// relative one counts as if it were not set, which leaves the default below the home folder. Both
// paths end in a slash.
void TestUserFonts::fontFolderHonoursOnlyAnAbsoluteXdgPath()
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_env.root() + QStringLiteral("/data")));
    QCOMPARE(userFontFolderPath(), m_env.root() + QStringLiteral("/data/fonts/"));
    QCOMPARE(homeTrashPath(), m_env.root() + QStringLiteral("/data/Trash/"));
    qputenv("XDG_DATA_HOME", "relative/data");
    QCOMPARE(userFontFolderPath(), QDir::homePath() + QStringLiteral("/.local/share/fonts/"));
    QCOMPARE(homeTrashPath(), QDir::homePath() + QStringLiteral("/.local/share/Trash/"));
    qputenv("XDG_DATA_HOME", saved);
}

void TestUserFonts::installCreatesTheFolderAndWritesTheFile()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("share/fonts"));
    const QByteArray font = fontBytes("Fresh");

    const InstallResult result = installFont(font, QStringLiteral("Fresh Sans.ttf"), folder);
    QCOMPARE(result.status, InstallStatus::Installed);
    QCOMPARE(result.installedPath, folder + QStringLiteral("/Fresh Sans.ttf"));
    QCOMPARE(contents(result.installedPath), font);
    QCOMPARE(modeOf(result.installedPath), 0644u);
    // The font folder gets 0755, while the parent that had to be created on the way to it gets
    // 0700.
    QCOMPARE(modeOf(folder), 0755u);
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("share"))), 0700u);
    // The file is listed alone, so whatever the install used while writing is gone once it reports
    // success.
    QCOMPARE(entries(folder), QStringList{QStringLiteral("Fresh Sans.ttf")}); // no temporary left
}

void TestUserFonts::installComparesWithWhatIsThere_data()
{
    QTest::addColumn<QString>("there");    // what has the name before
    // Carried as an int and turned back into NameTaken for the call.
    QTest::addColumn<int>("choice");       // NameTaken
    QTest::addColumn<InstallStatus>("status");
    QTest::addColumn<QStringList>("after"); // the folder's entries afterwards

    const QStringList one{QStringLiteral("a.ttf")};
    const QStringList both{QStringLiteral("a (2).ttf"), QStringLiteral("a.ttf")};
    const auto ask = int(NameTaken::Ask), replace = int(NameTaken::Replace), keep = int(NameTaken::KeepBoth);
    //                                         there           choice    status                            after
    QTest::newRow("same bytes")             << "same"       << ask     << InstallStatus::AlreadyInstalled << one;
    // Asking to keep both makes no copy when the bytes are already there under that name.
    QTest::newRow("same bytes, keep both")  << "same"       << keep    << InstallStatus::AlreadyInstalled << one;
    QTest::newRow("other bytes: ask")       << "other"      << ask     << InstallStatus::NameTaken        << one;
    QTest::newRow("other bytes: replace")   << "other"      << replace << InstallStatus::Installed        << one;
    QTest::newRow("other bytes: keep both") << "other"      << keep    << InstallStatus::Installed        << both;
    // The first name holds other bytes and "a (2).ttf" already holds the new ones. The numbered
    // names are compared as well, so installing again does not add an "a (3).ttf".
    QTest::newRow("copy kept already")      << "other+copy" << keep    << InstallStatus::AlreadyInstalled << both;
    // The link leads to the very bytes being installed, yet the answer is not AlreadyInstalled: a
    // link counts as a different file with that name.
    QTest::newRow("link: ask")              << "link"       << ask     << InstallStatus::NameTaken        << one;
    QTest::newRow("link: replace")          << "link"       << replace << InstallStatus::Installed        << one;
    QTest::newRow("link: keep both")        << "link"       << keep    << InstallStatus::Installed        << both;
    // Replace covers files and links but not a folder, which stays where it is.
    QTest::newRow("folder: replace")        << "folder"     << replace << InstallStatus::Failed           << one;
}

// Sets up what already has the name, installs once with the row's choice, then checks the status,
// the folder's entries and the file outside the folder. The extra checks below apply only to rows
// where they have a meaning.
void TestUserFonts::installComparesWithWhatIsThere()
{
    QFETCH(QString, there);
    QFETCH(int, choice);
    QFETCH(InstallStatus, status);
    QFETCH(QStringList, after);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("fonts"));
    const QString name = folder + QStringLiteral("/a.ttf");
    const QString outside = dir.filePath(QStringLiteral("outside.ttf"));
    const QByteArray font = fontBytes("New");
    const QByteArray other = fontBytes("Old");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(put(outside, font)); // same bytes behind the link: still never written through
    if (there == QLatin1String("same"))
        QVERIFY(put(name, font));
    else if (there.startsWith(QLatin1String("other")))
        QVERIFY(put(name, other));
    else if (there == QLatin1String("link"))
        QVERIFY(QFile::link(outside, name));
    else if (there == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(name));
    // Added to the "other" file made above, since "other+copy" also begins with "other".
    if (there == QLatin1String("other+copy"))
        QVERIFY(put(folder + QStringLiteral("/a (2).ttf"), font));

    const InstallResult result = installFont(font, QStringLiteral("a.ttf"), folder, NameTaken(choice));
    QCOMPARE(result.status, status);
    QCOMPARE(entries(folder), after);
    QCOMPARE(contents(outside), font);
    if (status == InstallStatus::Installed) {
        QCOMPARE(contents(result.installedPath), font);
        // Comparing bytes alone could not tell a replaced link from one still in place, because
        // its target holds the same font.
        QVERIFY(!isLink(result.installedPath));
    }
    if (there == QLatin1String("other") && choice != int(NameTaken::Replace))
        QCOMPARE(contents(name), other); // never a silent overwrite
    // Unless it is to be replaced, the link itself must survive, both when the user is asked and
    // when a second name is used.
    if (there == QLatin1String("link") && choice != int(NameTaken::Replace))
        QVERIFY(isLink(name));
}

void TestUserFonts::installRefusesNamesThatAreNoPlainFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty")     << QString();
    QTest::newRow("dot")       << QStringLiteral(".");
    QTest::newRow("dot dot")   << QStringLiteral("..");
    // This name and the two after it would place the file outside the folder or in a subfolder if
    // it were simply joined to the folder's path.
    QTest::newRow("up")        << QStringLiteral("../evil.ttf");
    QTest::newRow("path")      << QStringLiteral("sub/a.ttf");
    QTest::newRow("absolute")  << QStringLiteral("/tmp/a.ttf");
}

void TestUserFonts::installRefusesNamesThatAreNoPlainFileName()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("fonts"));
    const InstallResult result = installFont(fontBytes("Named"), name, folder);
    QCOMPARE(result.status, InstallStatus::Failed);
    QVERIFY(result.message().contains(QStringLiteral("plain file name")));
    // The name is checked before the folder is created, so the temporary folder is still empty.
    QCOMPARE(entries(dir.path()), QStringList()); // not even the folder
}

// The reasons are parts of the system's own error texts. The full disk is imitated with a file
// size limit, so its text is the one for EFBIG, "File too large".
void TestUserFonts::installFailureLeavesNothing_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk")          << "full"     << "too large";
    QTest::newRow("unwritable folder")  << "readonly" << "Permission denied";
    QTest::newRow("folder is a file")   << "file"     << "Not a directory";
}

void TestUserFonts::installFailureLeavesNothing()
{
    QFETCH(QString, trouble);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("fonts"));
    QVERIFY(QDir().mkpath(folder));
    if (trouble == QLatin1String("readonly")) {
        if (::geteuid() == 0)
            QSKIP("root writes into any folder");
        // Read and enter but not write: the folder can be listed afterwards, while creating a file
        // in it fails.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (trouble == QLatin1String("file")) {
        QVERIFY(put(dir.filePath(QStringLiteral("plain")), "x"));
        // The folder would have to lie below a regular file, so creating it is what fails and no
        // font is ever written.
        folder = dir.filePath(QStringLiteral("plain/fonts"));
    }

    InstallResult result;
    {
        // Optional, so that only the "full" row is limited. The inner block ends the limit before
        // the checks below, whose output might itself go to a file.
        std::optional<FileSizeLimit> limit;
        if (trouble == QLatin1String("full"))
            limit.emplace(100); // a font of some 2 KB does not fit
        result = installFont(fontBytes("Stopped"), QStringLiteral("stopped.ttf"), folder);
    }
    QCOMPARE(result.status, InstallStatus::Failed);
    QVERIFY2(result.reason.contains(reason, Qt::CaseInsensitive), qPrintable(result.reason));
    QVERIFY(result.message().contains(QStringLiteral("stopped.ttf")));
    // The message names the folder in its cleaned form, so a caller may pass a path with a
    // trailing slash.
    QVERIFY(result.message().contains(QDir::cleanPath(folder)));
    // In the "file" row there is no folder to list. In the other two the folder must be empty,
    // with no half-written file left behind.
    if (trouble != QLatin1String("file"))
        QCOMPARE(entries(folder), QStringList());
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestUserFonts::refreshWritesTheFolderCache()
{
    QTemporaryDir dir;
    const std::filesystem::path root = QFile::encodeName(dir.path()).toStdString();
    // The configuration names a font folder and a cache folder inside the temporary one, so
    // fontconfig neither reads nor writes the user's own.
    QVERIFY(writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));
    const FontconfigSource source(QString::fromStdString((root / "fonts.conf").string()));
    QVERIFY(source.isValid());

    const QString folder = dir.filePath(QStringLiteral("fonts"));
    QCOMPARE(installFont(fontBytes("Cached"), QStringLiteral("cached.ttf"), folder).status, InstallStatus::Installed);
    QDir().mkpath(dir.filePath(QStringLiteral("cache")));
    // Counted before the refresh because loading the source may already have written cache files;
    // only a new one proves that the refresh did its work.
    const QStringList before = entries(dir.filePath(QStringLiteral("cache")));
    QVERIFY(source.refreshFolderCache(folder));
    const QStringList after = entries(dir.filePath(QStringLiteral("cache")));
    QVERIFY2(after.size() > before.size(), qPrintable(after.join(u' ')));
}

void TestUserFonts::refreshWritesOneCacheWhateverThePathsForm_data()
{
    QTest::addColumn<QString>("suffix"); // after the folder's own path
    QTest::newRow("trailing slash") << QStringLiteral("/");
    QTest::newRow("doubled slash") << QStringLiteral("//");
    QTest::newRow("dot part") << QStringLiteral("/./");
    // Leaves the folder and enters it again by name, so the path is right only if the dot-dot part
    // is worked out; stripping slashes would not do.
    QTest::newRow("dot-dot part") << QStringLiteral("/../fonts/");
}

// fontconfig looks a folder's cache up by the path its configuration lists;
// the user's font folder path ends in "/" and must not get a second file.
void TestUserFonts::refreshWritesOneCacheWhateverThePathsForm()
{
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    const std::filesystem::path root = QFile::encodeName(dir.path()).toStdString();
    QVERIFY(writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"));
    const FontconfigSource source(QString::fromStdString((root / "fonts.conf").string()));
    QVERIFY(source.isValid());
    const QString folder = dir.filePath(QStringLiteral("fonts"));
    QCOMPARE(installFont(fontBytes("Cached"), QStringLiteral("cached.ttf"), folder).status, InstallStatus::Installed);
    QDir().mkpath(dir.filePath(QStringLiteral("cache")));

    QVERIFY(source.refreshFolderCache(folder));
    // The list after a refresh with the plain path is the reference for the second refresh, and it
    // must not be empty or the comparison would prove nothing.
    const QStringList caches = entries(dir.filePath(QStringLiteral("cache")));
    QVERIFY(!caches.isEmpty());
    // A second font changes the folder, so the first cache no longer fits and the next refresh has
    // something to write.
    QVERIFY(installFont(fontBytes("Cached Two"), QStringLiteral("two.ttf"), folder).status == InstallStatus::Installed);
    QVERIFY(source.refreshFolderCache(folder + suffix));
    // The names must be the same as before: the new cache took the place of the old one. A path
    // form that was not brought back to the listed one would show up as an extra entry.
    QCOMPARE(entries(dir.filePath(QStringLiteral("cache"))), caches);
}

QTEST_GUILESS_MAIN(TestUserFonts)
#include "tst_userfonts.moc"
