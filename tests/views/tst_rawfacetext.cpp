// Opened faces are drawn from their own bytes: never an installed family of
// the same name, and any face of a collection.
#include "fontinfo/FaceExtract.h"
#include "views/RawFaceText.h"

#include "Ink.h"
#include "SfntBuilder.h"
#include "TestText.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The expected heights divide by 1000 units per em, so at this size 10 font units make one pixel.
constexpr int kPixels = 100;

} // namespace

class TestRawFaceText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openedFaceBeatsAnInstalledFamilyOfItsName();
    void anyFaceOfACollection_data();
    void anyFaceOfACollection();
};

// The first check matters because Qt substitutes another family when one is not installed; without
// it the comparison below could pass for the wrong reason.
void TestRawFaceText::openedFaceBeatsAnInstalledFamilyOfItsName()
{
    // "Quill Sans" is installed (the fixture set); the opened file carries
    // the same name with boxes 0.3 em tall.
    QVERIFY(QFontInfo(QFont(QStringLiteral("Quill Sans"))).family() == QStringLiteral("Quill Sans"));
    const QByteArray opened = toQt(SfntBuilder::withFamily("Quill Sans").setGlyphHeight(300).build());
    const QRawFont face = rawFaceFromBytes(opened, kPixels);
    QVERIFY(face.isValid());
    // The opened face keeps the contested name, so the difference in height cannot come from a
    // renamed font.
    QCOMPARE(face.familyName(), QStringLiteral("Quill Sans"));

    const int own = inkHeight(rawTextImage(face, QStringLiteral("HHH")));
    const int installed = familyInk(QStringLiteral("Quill Sans"), QStringLiteral("HHH"), kPixels);
    // 300 units at 100 pixels per em give 30 pixels; two pixels either way are allowed.
    QVERIFY2(qAbs(own - 30) <= 2, qPrintable(QString::number(own)));
    // If the installed family had been drawn in place of the opened bytes, the two heights would
    // agree.
    QVERIFY2(qAbs(installed - own) > 10, qPrintable(QStringLiteral("%1 %2").arg(installed).arg(own)));
}

void TestRawFaceText::anyFaceOfACollection_data()
{
    QTest::addColumn<int>("faceIndex");
    QTest::addColumn<int>("glyphHeight");
    // Each face has its own height, so choosing the wrong one shows up in the ink.
    QTest::newRow("first face")  << 0 << 200;
    QTest::newRow("second face") << 1 << 500;
    QTest::newRow("third face")  << 2 << 800;
}

void TestRawFaceText::anyFaceOfACollection()
{
    QFETCH(int, faceIndex);
    QFETCH(int, glyphHeight);
    const FontBytes collection = SfntBuilder::buildCollection({
        SfntBuilder::withFamily("Trio", "Light").setGlyphHeight(200),
        SfntBuilder::withFamily("Trio", "Regular").setGlyphHeight(500),
        SfntBuilder::withFamily("Trio", "Bold").setGlyphHeight(800),
    });
    const FontBytes face = extractFace(collection, std::uint32_t(faceIndex));
    QVERIFY(!face.empty());
    const QRawFont raw = rawFaceFromBytes(toQt(face), kPixels);
    QVERIFY(raw.isValid());
    // Exact here, without tolerance: 200, 500 and 800 units must give 20, 50 and 80 pixels.
    QCOMPARE(inkHeight(rawTextImage(raw, QStringLiteral("HH"))), glyphHeight * kPixels / 1000);
    // The indexes run from 0 to 2, so 3 is the first one past the end and must yield no bytes.
    QVERIFY(extractFace(collection, 3).empty());
}

// Qt's font handling needs a GUI application object, which this macro creates.
QTEST_MAIN(TestRawFaceText)
#include "tst_rawfacetext.moc"
