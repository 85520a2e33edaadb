/*
 * Checks reading with a size cap, replacing a file's contents, and clearing temporaries that a
 * killed save left, each test in a temporary folder of its own. The replacing calls return an
 * empty string for success and an error text otherwise, so the tests judge both the returned text
 * and what is then on disk. The link tests start from linkTo(), which puts a link in a data folder
 * and its target in a sibling folder; they note the target's kind before the call and look at both
 * ends afterwards. Cases that need links, FIFOs or file owners are built on Unix alone.
 */
#include "platform/files/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace quillmere;

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name without the suffix.
class TestAtomicFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readStatus_data();
    void readStatus();
    void readCapsTheSize();
    void replaceWritesWholeFileWithOwnerOnlyMode();
    void replaceFailureLeavesOldFile();
#ifdef Q_OS_UNIX
    void replaceFollowsALinkOnlyToARegularFile_data();
    void replaceFollowsALinkOnlyToARegularFile();
    void replaceEntryNeverFollowsALink_data();
    void replaceEntryNeverFollowsALink();
    void staleTemporariesOfOwnNamesGoAndNothingElse();
#endif
};

#ifdef Q_OS_UNIX
namespace {

// An unreadable file and an empty one both give an empty array, so callers compare with text that
// is not empty.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The kind of file system entry at path, links not followed.
QString entryKind(const QString &path)
{
    // lstat describes the link itself, where stat would describe what it points to. A failed call
    // counts as "none", which is also what the missing target of a dangling link gives.
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("none");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("fifo");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    return S_ISREG(status.st_mode) ? QStringLiteral("file") : QStringLiteral("other");
}

// Makes "QLMR.cfg" in dir a link to an entry of the given kind outside the
// data folder ("elsewhere/target"); returns the target's path.
QString linkTo(const QTemporaryDir &dir, const QString &kind)
{
    // The target's path is the same for every kind. "dangling" matches no branch below, so its
    // target is never made, but the folder around it exists and a careless write through the link
    // could create the file there.
    const QString target = dir.filePath(QStringLiteral("elsewhere/target"));
    QDir().mkpath(dir.filePath(QStringLiteral("elsewhere")));
    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    if (kind == QLatin1String("file") || kind == QLatin1String("chain")) {
        QFile f(target);
        if (f.open(QIODevice::WriteOnly))
            f.write("notes");
    } else if (kind == QLatin1String("fifo")) {
        ::mkfifo(QFile::encodeName(target).constData(), 0600);
    } else if (kind == QLatin1String("folder")) {
        QDir().mkdir(target);
    }
    const QString path = dir.filePath(QStringLiteral("data/QLMR.cfg"));
    // Two hops: data/QLMR.cfg points to elsewhere/link, which points to elsewhere/target. The
    // returned path is still the last one, where written data must arrive.
    if (kind == QLatin1String("chain")) {
        QFile::link(target, dir.filePath(QStringLiteral("elsewhere/link")));
        QFile::link(dir.filePath(QStringLiteral("elsewhere/link")), path);
    } else {
        QFile::link(target, path);
    }
    return target;
}

} // namespace
#endif

void TestAtomicFile::readStatus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("missing") << "missing" << int(AtomicFile::ReadStatus::Missing);
    QTest::newRow("regular") << "regular" << int(AtomicFile::ReadStatus::Ok);
    QTest::newRow("empty") << "empty" << int(AtomicFile::ReadStatus::Ok);
    QTest::newRow("folder") << "folder" << int(AtomicFile::ReadStatus::Error);
#ifdef Q_OS_UNIX
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test instead of failing it.
    QTest::newRow("fifo never blocks") << "fifo" << int(AtomicFile::ReadStatus::Error);
    // The link is there although its target is not, so this must be an Error and not Missing; a
    // caller could otherwise take the name for unused.
    QTest::newRow("dangling symlink") << "dangling" << int(AtomicFile::ReadStatus::Error);
#endif
}

void TestAtomicFile::readStatus()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.cfg"));
    // "missing" has no branch: nothing is created at the path. In the others the QFile closes at
    // the end of its block, so "abc" is flushed to disk before the read.
    if (kind == QLatin1String("regular")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("abc");
    } else if (kind == QLatin1String("empty")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
#ifdef Q_OS_UNIX
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), path));
#endif
    }
    const auto result = AtomicFile::read(path, 1092);
    QCOMPARE(int(result.status), status);
    // A reason is demanded for Error only; nothing is asked of it for Missing or Ok.
    if (result.status == AtomicFile::ReadStatus::Error)
        QVERIFY(!result.reason.isEmpty());
    if (kind == QLatin1String("regular"))
        QCOMPARE(result.data, QByteArray("abc"));
}

void TestAtomicFile::readCapsTheSize()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2000, 'x'));
    // The file object stays in scope, so it is closed by hand to flush its buffer before the file
    // is read by path.
    f.close();
    // With 2000 bytes and a limit of 1092, the read still succeeds: it returns 1092 bytes and sets
    // truncated, so a caller must check the flag as well as the status.
    auto result = AtomicFile::read(path, 1092);
    QCOMPARE(result.status, AtomicFile::ReadStatus::Ok);
    QCOMPARE(result.data.size(), 1092);
    QVERIFY(result.truncated);
    // The limit equals the size exactly. Nothing was cut, so truncated must stay false.
    result = AtomicFile::read(path, 2000);
    QCOMPARE(result.data.size(), 2000);
    QVERIFY(!result.truncated);
}

void TestAtomicFile::replaceWritesWholeFileWithOwnerOnlyMode()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QLMR.cfg"));
    // The first call creates the file and the second shrinks it from 1092 bytes to 3. Writing over
    // the old bytes without truncating would leave a tail of 'a' after "new".
    QCOMPARE(AtomicFile::replace(path, QByteArray(1092, 'a')), QString());
    QCOMPARE(AtomicFile::replace(path, QByteArray("new")), QString());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new"));
    // Only the bits of group and others are looked at; the owner's are left out of the comparison.
    QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QLMR.cfg")});
}

void TestAtomicFile::replaceFailureLeavesOldFile()
{
    QTemporaryDir dir;
    // A folder in the way of the file, and a missing data folder.
    const QString folder = dir.filePath(QStringLiteral("Selected.cfg"));
    QVERIFY(QDir().mkdir(folder));
    // The error text must come back and the folder must survive, so a replacement may not clear
    // away what stands at the path.
    QVERIFY(!AtomicFile::replace(folder, "x").isEmpty());
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!AtomicFile::replace(dir.filePath(QStringLiteral("missing/QLMR.cfg")), "x").isEmpty());
}

#ifdef Q_OS_UNIX
void TestAtomicFile::replaceFollowsALinkOnlyToARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    // Whether replace() is expected to succeed; the target is compared with the new text only in
    // those rows.
    QTest::addColumn<bool>("written");
    QTest::newRow("link to a file elsewhere") << "file" << true;
    QTest::newRow("link to a link to a file") << "chain" << true;
    QTest::newRow("link to a FIFO") << "fifo" << false;
    QTest::newRow("link to a folder") << "folder" << false;
    QTest::newRow("dangling link") << "dangling" << false;
}

void TestAtomicFile::replaceFollowsALinkOnlyToARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString target = linkTo(dir, kind);
    const QString path = dir.filePath(QStringLiteral("data/QLMR.cfg"));
    // Taken before the call, so that a FIFO or folder turned into a file, or a file created where
    // a dangling link points, shows as a change of kind.
    const QString before = entryKind(target);

    const QString error = AtomicFile::replace(path, "settings");
    QCOMPARE(error.isEmpty(), written);
    // Renaming a temporary onto the path itself would put a regular file in place of the link. It
    // must stay a link in every row, written or not.
    QCOMPARE(entryKind(path), QStringLiteral("link"));
    QCOMPARE(entryKind(target), before);
    if (written)
        QCOMPARE(contents(target), QByteArray("settings"));
    // No temporary file is left behind in either folder.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("data")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("QLMR.cfg")});
    // This folder rightly holds the target and, for "chain", a second link, so the list is
    // searched for temporary-looking names instead of being compared with a fixed one. The plain
    // name "target" has no leading dot and does not match ".target".
    const QStringList elsewhere = QDir(dir.filePath(QStringLiteral("elsewhere")))
                                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QVERIFY2(elsewhere.filter(QStringLiteral("XXX")).isEmpty() && elsewhere.filter(QStringLiteral(".target")).isEmpty(),
             qPrintable(elsewhere.join(QLatin1Char(' '))));
}

void TestAtomicFile::replaceEntryNeverFollowsALink_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a file elsewhere") << "file";
    QTest::newRow("link to a FIFO") << "fifo";
    QTest::newRow("link to a folder") << "folder";
    QTest::newRow("dangling link") << "dangling";
}

void TestAtomicFile::replaceEntryNeverFollowsALink()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString target = linkTo(dir, kind);
    const QString path = dir.filePath(QStringLiteral("data/QLMR.cfg"));
    const QString before = entryKind(target);

    // Unlike replace(), this succeeds for every kind of link, since the entry itself is exchanged
    // for a regular file and the target plays no part.
    QCOMPARE(AtomicFile::replaceEntry(path, "cache"), QString());
    QCOMPARE(entryKind(path), QStringLiteral("file"));
    QCOMPARE(contents(path), QByteArray("cache"));
    QCOMPARE(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    QCOMPARE(entryKind(target), before);
    // linkTo() wrote "notes" into the target; finding it there shows that "cache" went to the new
    // file and not through the link.
    if (kind == QLatin1String("file"))
        QCOMPARE(contents(target), QByteArray("notes"));
}
#endif

// What a save killed midway leaves goes; any other entry stays, whatever
// its name or kind, and a link is never followed.
void TestAtomicFile::staleTemporariesOfOwnNamesGoAndNothingElse()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto put = [&](const QString &name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    // Left as a killed save leaves it.
    QString reason;
    // Made by the same function a save uses, so the test follows the real naming. The X's are a
    // template to be filled in, and the path that comes back, as encoded bytes, is needed later to
    // know which name to expect.
    const QByteArray leftover = AtomicFile::writeTemporary(
        QFile::encodeName(dir.filePath(AtomicFile::temporaryPrefix(QStringLiteral("QLMR.cfg")))) + "XXXXXX", "record",
        0600, &reason);
    QVERIFY2(!leftover.isEmpty(), qPrintable(reason));
    QVERIFY(put(QStringLiteral(".Selected.cfg.q1W2e3")));

    // Names that come close to a leftover: a suffix of 5 characters, one of 7, one with a hyphen,
    // another file's name, and no leading dot. The last three have a fitting name but are a link,
    // a folder and a FIFO, so only their kind protects them.
    const QStringList kept{
        QStringLiteral("QLMR.cfg"),           QStringLiteral(".QLMR.cfg.abc12"),   QStringLiteral(".QLMR.cfg.abc1234"),
        QStringLiteral(".QLMR.cfg.ab-123"),   QStringLiteral(".notes.txt.abc123"), QStringLiteral("QLMR.cfg.abc123"),
        QStringLiteral(".QLMR.cfg.L1nk00"),   QStringLiteral(".QLMR.cfg.D1r000"),  QStringLiteral(".QLMR.cfg.F1f000"),
    };
    // The first six are regular files; the other three are made below as their own kinds, so a new
    // name must go on the right side of this split.
    for (const QString &name : kept.first(6))
        QVERIFY(put(name));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
    // The target has a fitting name too, so following the link or descending into the folder would
    // remove it and be noticed.
    const QString target = dir.filePath(QStringLiteral("elsewhere/.QLMR.cfg.T4rget"));
    QVERIFY(put(QStringLiteral("elsewhere/.QLMR.cfg.T4rget")));
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral(".QLMR.cfg.L1nk00"))));
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral(".QLMR.cfg.D1r000"))));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral(".QLMR.cfg.F1f000"))).constData(), 0600), 0);
    // Another user's file by such a name is not ours to remove (only root can make one).
    QStringList othersKept = kept;
    // Giving a file away needs root; for other users this case is left out and othersKept equals
    // kept.
    if (::geteuid() == 0) {
        QVERIFY(put(QStringLiteral(".QLMR.cfg.N0b0dy")));
        QCOMPARE(::chown(QFile::encodeName(dir.filePath(QStringLiteral(".QLMR.cfg.N0b0dy"))).constData(), 65534, 65534), 0);
        othersKept << QStringLiteral(".QLMR.cfg.N0b0dy");
    }

    QStringList removed = AtomicFile::removeStaleTemporaries(
        dir.path(), {AtomicFile::temporaryPrefix(QStringLiteral("QLMR.cfg")),
                     AtomicFile::temporaryPrefix(QStringLiteral("Selected.cfg"))});
    // Both lists are sorted, as the order of removal is not part of what is checked.
    removed.sort();
    // Removed entries are reported as bare names, so the leftover's full path is cut to its last
    // part.
    QStringList expected{QFile::decodeName(leftover).section(u'/', -1), QStringLiteral(".Selected.cfg.q1W2e3")};
    expected.sort();
    QCOMPARE(removed, expected);
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.removeOne(QStringLiteral("elsewhere"));
    left.sort();
    othersKept.sort();
    QCOMPARE(left, othersKept);
    // The listing above compares names only; this shows that the entry is still a link and, below,
    // that its target kept its contents.
    QCOMPARE(entryKind(dir.filePath(QStringLiteral(".QLMR.cfg.L1nk00"))), QStringLiteral("link"));
    QCOMPARE(contents(target), QByteArray("x"));
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
