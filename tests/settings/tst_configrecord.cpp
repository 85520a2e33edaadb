/*
 * Pins the byte layout of a settings record of 1092 bytes: default values, reading from a byte
 * image, single setters and the change made before saving. The tests build an image, hand it to
 * fromBytes through spanOf, act on the record and compare the whole image again through bytesOf,
 * so that a write outside the intended field shows up. Offsets are written as plain numbers on
 * purpose of comparison: texts start at 57 and 569, single bytes follow from 1081. Each test has
 * its own record and none depends on another.
 */
#include "settings/TConfigRecord.h"

#include <QByteArray>
#include <QTest>

using quillmere::TConfigRecord;

namespace {

// Copies the record's bytes, so the result stays as it was when the record changes later.
QByteArray bytesOf(const TConfigRecord &record)
{
    return QByteArray(reinterpret_cast<const char *>(record.bytes().data()), qsizetype(record.bytes().size()));
}

// Gives a view without a copy: the QByteArray must outlive the span and must not be changed while
// it is in use.
std::span<const std::byte> spanOf(const QByteArray &data)
{
    return std::as_bytes(std::span(data.constData(), std::size_t(data.size())));
}

} // namespace

class TestConfigRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsAreTheFirstStartFile();
    void defaultsLeaveFillersAndTextTails();
    void longProgramFolderIsCutOnACharacterBoundary();
    void fromBytes_data();
    void fromBytes();
    void fieldsReadLittleEndianAtTheirOffsets();
    void saveTurnsByte56From255To0_data();
    void saveTurnsByte56From255To0();
    void settersTouchOnlyTheirField();
};

void TestConfigRecord::defaultsAreTheFirstStartFile()
{
    TConfigRecord record;
    record.SetDefaultSettings("/opt/quillmere/");
    const QByteArray bytes = bytesOf(record);
    QCOMPARE(bytes.size(), 1092);
    // The first 57 bytes hold the fields before the texts, little-endian. Bytes 0 to 3, c8000000,
    // are the signature 200; bytes 48 and 49, 1200, are the font size 18; bytes 54 and 55, 2000,
    // are the current character 32.
    const QByteArray head = QByteArray::fromHex(
        "c8000000c8000000c8000000b40000005c000000b4000000dc000000e1000000180100000100"
        "0000000c9500ffffff00120000020000200000");
    QCOMPARE(bytes.left(57), head);
    const QByteArray path = QByteArrayLiteral("/opt/quillmere/Uninstalled Fonts/");
    // Each text field takes 512 bytes with its closing zero: 57 + 512 = 569 and 569 + 512 = 1081,
    // where the single bytes begin.
    QCOMPARE(bytes.mid(57, path.size() + 1), path + '\0');
    QCOMPARE(bytes.mid(569, path.size() + 1), path + '\0');
    QCOMPARE(bytes.mid(1081, 8), QByteArray::fromHex("0001010001010101"));
    // Every other byte is zero.
    QByteArray rest = bytes;
    // The ranges compared above are blanked in a copy, so one comparison with an all-zero image
    // covers the remainder. The texts' closing zeros need no blanking.
    rest.replace(0, 57, QByteArray(57, '\0'));
    rest.replace(57, path.size(), QByteArray(path.size(), '\0'));
    rest.replace(569, path.size(), QByteArray(path.size(), '\0'));
    rest.replace(1081, 8, QByteArray(8, '\0'));
    QCOMPARE(rest, QByteArray(1092, '\0'));
    QVERIFY(record.isValid());
}

void TestConfigRecord::defaultsLeaveFillersAndTextTails()
{
    // A record read from a file keeps its filler bytes and what lies behind
    // each text's zero when defaults replace the fields.
    QByteArray image(1092, char(0x77));
    auto record = TConfigRecord::fromBytes(spanOf(image));
    QVERIFY(record);
    record->SetDefaultSettings("/p/");
    const QByteArray bytes = bytesOf(*record);
    for (int filler : {38, 39, 53, 1089, 1090, 1091})
        QCOMPARE(quint8(bytes.at(filler)), quint8(0x77));
    // The text has 21 bytes, so its zero lies at 57 + 21 = 78 and the first byte that must survive
    // at 79.
    const int tail = 57 + int(std::strlen("/p/Uninstalled Fonts/")) + 1;
    QCOMPARE(quint8(bytes.at(tail)), quint8(0x77));
    QCOMPARE(bytes.at(tail - 1), '\0');
    QCOMPARE(record->FontSize(), 18);
}

void TestConfigRecord::longProgramFolderIsCutOnACharacterBoundary()
{
    // 510 ASCII bytes and then a two-byte "é": the path field holds 511 bytes
    // of text at most, so the "é" would be split and is dropped whole.
    const std::string folder = std::string(510, 'a') + "\xc3\xa9/";
    TConfigRecord record;
    record.SetDefaultSettings(folder);
    QCOMPARE(record.reservedPath(0).size(), std::size_t(510));
    QCOMPARE(record.reservedPath(1), record.reservedPath(0));
    // Byte 567 would hold the first half of the "é" if the cut were made at 511 bytes; it must be
    // the closing zero instead.
    QCOMPARE(record.byteAt(57 + 510), std::uint8_t(0));
}

void TestConfigRecord::fromBytes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one short") << 1091 << false;
    QTest::newRow("exact") << 1092 << true;
    QTest::newRow("longer, first 1092 used") << 2000 << true;
}

void TestConfigRecord::fromBytes()
{
    QFETCH(int, size);
    QFETCH(bool, accepted);
    QByteArray data(size, '\0');
    // The pattern i * 7, kept to its low byte, repeats only after 256 bytes, so a copy shifted by
    // a few bytes would not compare equal.
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 7);
    const auto record = TConfigRecord::fromBytes(spanOf(data));
    QCOMPARE(record.has_value(), accepted);
    if (record)
        QCOMPARE(bytesOf(*record), data.left(1092));
}

void TestConfigRecord::fieldsReadLittleEndianAtTheirOffsets()
{
    QByteArray data(1092, '\0');
    auto put = [&](int offset, const char *hex) {
        const QByteArray v = QByteArray::fromHex(hex);
        data.replace(offset, v.size(), v);
    };
    put(0, "c9000000");   // Signature 201
    put(4, "feffffff");   // ColWidthAll -2
    put(8, "00010000");   // ColWidthSel 256
    put(36, "07");        // MaximizeAtStart: any non-zero value
    put(40, "11223344");  // TextColor
    put(48, "0500");      // FontSize 5
    put(50, "0f");        // FontStyle
    put(51, "01");        // TextAlign right
    // Reading does not correct values: a number outside the field's range comes back as stored,
    // and so does the 7 in MaximizeAtStart.
    put(52, "07");        // NumberMode out of range, kept
    put(54, "ffff");      // CurrentChar -1
    put(1084, "01020304");
    const auto record = TConfigRecord::fromBytes(spanOf(data));
    QVERIFY(record);
    QCOMPARE(record->Signature(), 201);
    // A wrong signature does not stop fromBytes, which looks at the size; isValid is the separate
    // question a caller has to ask.
    QVERIFY(!record->isValid());
    QCOMPARE(record->ColWidthAll(), -2);
    QCOMPARE(record->ColWidthSel(), 256);
    QCOMPARE(record->MaximizeAtStart(), 7);
    // The lowest byte comes first in the file, so 11 22 33 44 reads as 0x44332211.
    QCOMPARE(record->TextColor(), 0x44332211u);
    QCOMPARE(record->FontSize(), 5);
    QCOMPARE(record->FontStyle(), 15);
    QCOMPARE(record->TextAlign(), 1);
    QCOMPARE(record->NumberMode(), 7);
    QCOMPARE(record->CurrentChar(), -1);
    QCOMPARE(record->TabSelectedVisible(), 1);
    // The tabs count from 1: tab n lies at byte 1083 + n, so tab 2 is byte 1085 and tab 4 is byte
    // 1087.
    QCOMPARE(record->tabVisible(2), 2);
    QCOMPARE(record->TabCharMapVisible(), 3);
    QCOMPARE(record->tabVisible(4), 4);
}

void TestConfigRecord::saveTurnsByte56From255To0_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("255 becomes 0") << 255 << 0;
    QTest::newRow("254 is kept") << 254 << 254;
    // Together with 254 this shows that just the value 255 is changed; the byte is not reduced to
    // 0 or 1.
    QTest::newRow("1 is kept") << 1 << 1;
}

void TestConfigRecord::saveTurnsByte56From255To0()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QByteArray data(1092, char(0x5a));
    data[56] = char(before);
    auto record = TConfigRecord::fromBytes(spanOf(data));
    QVERIFY(record);
    record->prepareForSave();
    QByteArray expected = data;
    expected[56] = char(after);
    // The whole image is compared, so saving may change byte 56 and nothing else.
    QCOMPARE(bytesOf(*record), expected);
}

void TestConfigRecord::settersTouchOnlyTheirField()
{
    QByteArray data(1092, char(0xa5));
    auto record = TConfigRecord::fromBytes(spanOf(data));
    QVERIFY(record);
    record->setColWidthAll(300);
    record->setFontSize(22);
    record->setTabVisible(3, false);
    QByteArray expected = data;
    // 300 is 0x012c, stored as 2c 01 00 00; 22 is 0x16, stored as 16 00. Tab 3 is byte 1086.
    expected.replace(4, 4, QByteArray::fromHex("2c010000"));
    expected.replace(48, 2, QByteArray::fromHex("1600"));
    expected[1086] = '\0';
    QCOMPARE(bytesOf(*record), expected);
}

QTEST_GUILESS_MAIN(TestConfigRecord)
#include "tst_configrecord.moc"
