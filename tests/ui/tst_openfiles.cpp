// Font files opened without being installed: each bad file is named with
// its reason, and the window goes on as it was.
#include "ui/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "platform/FontFileLoad.h"

#include "FormFixture.h"
#include "SfntBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace quillmere;
using namespace quillmere::test;

namespace {

QByteArray fontBytes(std::string_view family)
{
    const FontBytes bytes = SfntBuilder::withFamily(family).build();
    return {reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())};
}

} // namespace

class TestOpenFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void badFilesAreNamedAndSkipped_data();
    void badFilesAreNamedAndSkipped();
    void openingAgainKeepsOneEntry();
};

void TestOpenFiles::badFilesAreNamedAndSkipped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // a part of the message; empty: opened

    QTest::newRow("font")       << "font"   << "";
    QTest::newRow("not a font") << "text"   << "not a font";
    QTest::newRow("cut short")  << "cut"    << "cut short";
    QTest::newRow("folder")     << "folder" << "folder";
    QTest::newRow("fifo")       << "fifo"   << "FIFO";
    QTest::newRow("too large")  << "large"  << "too large";
}

void TestOpenFiles::badFilesAreNamedAndSkipped()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    FormFixture fixture;
    auto form = fixture.create();
    const int families = form->installedFamilies().count();
    const std::string current = form->cursor().CurrentFontName();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dropped ü.ttf"));
    const QByteArray font = fontBytes("Dropped");
    if (kind == QLatin1String("font"))
        QVERIFY(writeAll(path, font));
    else if (kind == QLatin1String("text"))
        QVERIFY(writeAll(path, "<html>a download page, not a font</html>"));
    else if (kind == QLatin1String("cut"))
        QVERIFY(writeAll(path, font.first(font.size() / 2)));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); // must not hang
    else if (kind == QLatin1String("large"))
        QVERIFY(writeAll(path, font) && QFile::resize(path, qint64(kMaxFontFileBytes) + 1));

    // Relative to the working folder, as a command line gives it.
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    form->openFontFiles({QStringLiteral("Dropped ü.ttf")});
    QDir::setCurrent(saved);

    if (reason.isEmpty()) {
        QCOMPARE(fixture.prompts.errors, QStringList());
        QCOMPARE(form->openedFiles().size(), std::size_t(1));
        QCOMPARE(form->openedFiles()[0].path, path);
        QCOMPARE(form->openedFiles()[0].data, font);
        QCOMPARE(form->openedFiles()[0].kind.faceCount, 1u);
    } else {
        QCOMPARE(fixture.prompts.errors.size(), 1);
        QVERIFY2(fixture.prompts.errors[0].startsWith(QStringLiteral("Dropped ü.ttf: "))
                     && fixture.prompts.errors[0].contains(reason, Qt::CaseInsensitive),
                 qPrintable(fixture.prompts.errors[0]));
        QVERIFY(form->openedFiles().empty());
    }
    QCOMPARE(form->installedFamilies().count(), families);
    QCOMPARE(form->cursor().CurrentFontName(), current);
    FormFixture::close(*form);
}

void TestOpenFiles::openingAgainKeepsOneEntry()
{
    FormFixture fixture;
    auto form = fixture.create();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.ttf"));
    const QString b = dir.filePath(QStringLiteral("b.ttf"));
    QVERIFY(writeAll(a, fontBytes("A")));
    QVERIFY(writeAll(b, fontBytes("B")));
    form->openFontFiles({a, b});
    QVERIFY(writeAll(a, fontBytes("A2")));
    form->openFontFiles({a});
    QCOMPARE(form->openedFiles().size(), std::size_t(2));
    QCOMPARE(form->openedFiles()[0].data, fontBytes("A2")); // read anew
    FormFixture::close(*form);
}

QTEST_MAIN(TestOpenFiles)
#include "tst_openfiles.moc"
