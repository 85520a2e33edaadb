// The interface fonts Qt starts with, in the real program: the first start
// keeps them in the cache folder, and a kept list that is no longer what
// fontconfig sorts is put right once the window is up.
#include "E2eSupport.h"

namespace quillmere::test {

class TestE2EStartFonts : public E2eTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepare(); }
    void interfaceFontsAreKeptAndPutRight();
};

void TestE2EStartFonts::interfaceFontsAreKeptAndPutRight()
{
    TestEnv env;
    const QString cacheFile = env.cacheHome() + QStringLiteral("/quillmere/interface-fonts");
    QByteArray sorted;
    {
        Instance instance;
        QString window;
        startFirst(instance, &window);
        QVERIFY2(waitUntil([&] { return !(sorted = readAll(cacheFile)).isEmpty(); }), "no cache file");
        endWithSigterm(instance);
    }
    QVERIFY2(sorted.contains("\nfamily\tsans-serif\nface\t"), sorted.constData());
    QVERIFY(!QFileInfo::exists(env.dataFolder() + QStringLiteral("interface-fonts")));

    // Kept faces that still fit their folder, but are not the ones sorted
    // for the family: the start takes them, then puts them right.
    const qsizetype head = sorted.indexOf("\nfamily\t") + 1; // the header and the configuration file
    const QByteArray stale = sorted.left(head) + "family\tsans-serif\nface\t0\t"
        + TestEnv::fixtureDir().toUtf8() + "/fonts/quill-symbols.ttf\n";
    QVERIFY(stale != sorted);
    QVERIFY(writeAll(cacheFile, stale));
    Instance instance;
    QString window;
    startFirst(instance, &window);
    QVERIFY2(waitUntil([&] { return readAll(cacheFile) == sorted; }), readAll(cacheFile).constData());
    endWithSigterm(instance);
}

} // namespace quillmere::test

QTEST_MAIN(quillmere::test::TestE2EStartFonts)

#include "tst_e2e_startfonts.moc"
