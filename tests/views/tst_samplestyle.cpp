/*
 * Checks how a style's packed colour, alignment number, point size and flag bits become Qt values,
 * and when cached fonts are dropped. The colour and alignment tests take their rows from data
 * functions, and the two font tests build one style and change it in steps. No state passes from
 * one test to another, since each makes its own style and cache.
 */
#include "views/FaceCache.h"
#include "views/SampleStyle.h"

#include <QGuiApplication>
#include <QTest>

using namespace quillmere;

class TestSampleStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colour_data();
    void colour();
    void alignment_data();
    void alignment();
    void fontFollowsStyleWithoutFallback();
    void styleChangeRebuildsFonts();
};

void TestSampleStyle::colour_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("expected");
    // 9767936 is 0x950C00: the low byte 0x00 is red, 0x0C (12) green and 0x95 (149) blue.
    QTest::newRow("default text, red in the low byte") << quint32(9767936) << QColor(0, 12, 149);
    QTest::newRow("white") << quint32(0xFFFFFF) << QColor(255, 255, 255);
    QTest::newRow("pure red") << quint32(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("high byte ignored") << quint32(0xFF0000FF) << QColor(255, 0, 0);
}

void TestSampleStyle::colour()
{
    QFETCH(quint32, value);
    QFETCH(QColor, expected);
    QCOMPARE(SampleStyle::colour(value), expected);
}

void TestSampleStyle::alignment_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("horizontal");
    QTest::newRow("left") << 0 << int(Qt::AlignLeft);
    QTest::newRow("right") << 1 << int(Qt::AlignRight);
    QTest::newRow("centre") << 2 << int(Qt::AlignHCenter);
    QTest::newRow("out of range: centre") << 9 << int(Qt::AlignHCenter);
}

void TestSampleStyle::alignment()
{
    QFETCH(int, align);
    QFETCH(int, horizontal);
    SampleStyle style;
    style.align = std::uint8_t(align);
    // The mask keeps only the horizontal bits, so a vertical flag in the result cannot upset the
    // comparison.
    QCOMPARE(int(style.alignment() & Qt::AlignHorizontal_Mask), horizontal);
}

void TestSampleStyle::fontFollowsStyleWithoutFallback()
{
    SampleStyle style;
    style.pointSize = 24;
    style.flags = 0b1010; // italic, strike-out
    const QFont font = style.font(QStringLiteral("Quill Sans"));
    QCOMPARE(font.families(), QStringList{QStringLiteral("Quill Sans")});
    QCOMPARE(font.pointSize(), 24);
    QVERIFY(!font.bold() && font.italic() && !font.underline() && font.strikeOut());
    QVERIFY(font.styleStrategy() & QFont::NoFontMerging);
    style.pointSize = 0; // a size from a damaged file is still drawable
    QCOMPARE(style.font(QStringLiteral("Quill Sans")).pointSize(), 1);
}

void TestSampleStyle::styleChangeRebuildsFonts()
{
    FaceCache cache;
    SampleStyle style;
    cache.setStyle(style);
    // This call also puts the font in the cache, which the contains() checks below depend on. 18
    // is the point size of an untouched style.
    QCOMPARE(cache.font(QStringLiteral("Quill Sans")).pointSize(), 18);
    style.textColor = 0x123456; // colours do not change the fonts
    cache.setStyle(style);
    QVERIFY(cache.contains(QStringLiteral("Quill Sans")));
    style.pointSize = 30;
    cache.setStyle(style);
    QVERIFY(!cache.contains(QStringLiteral("Quill Sans")));
    QCOMPARE(cache.font(QStringLiteral("Quill Sans")).pointSize(), 30);
}

QTEST_MAIN(TestSampleStyle)
#include "tst_samplestyle.moc"
