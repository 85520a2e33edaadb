/*
 * Checks how a sample text is tidied, replaced by a fallback when nothing of it would show, and
 * kept in an INI file. Raw input goes through clean; effective picks between the text and the
 * fallback; write puts a text into the content of an existing file and parse reads it back with an
 * error message or none. The functions work on UTF-8 strings and touch no file themselves, so just
 * the round trip goes to disk, where QSettings serves as an independent reader.
 */
#include "settings/SampleTextSetting.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace Setting = quillmere::SampleTextSetting;

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Bytes that are not UTF-8 would turn into U+FFFD here, so a result comparing equal to ordinary
// text was valid UTF-8.
QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Shared by the rows that expect the fallback and by the call to effective, so the two cannot
// drift apart.
const QString Fallback = QStringLiteral("AaBb");

} // namespace

class TestSampleTextSetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clean_data();
    void clean();
    void blankTextGivesTheFallback_data();
    void blankTextGivesTheFallback();
    void roundTrip_data();
    void roundTrip();
    void parse_data();
    void parse();
    void writeKeepsTheFilesOtherLines_data();
    void writeKeepsTheFilesOtherLines();
};

void TestSampleTextSetting::clean_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QString>("cleaned");
    const QString ascii300(300, QLatin1Char('x'));
    QTest::newRow("plain")           << QByteArray("Quartz") << QStringLiteral("Quartz");
    // Each control character becomes a blank of its own; they are not merged. The carriage return
    // and the tab between b and c therefore give two blanks.
    QTest::newRow("line breaks, tab") << QByteArray("a\nb\r\tc") << QStringLiteral("a b  c");
    // c2 85 is U+0085, a control character beyond ASCII, and is treated like a line break.
    QTest::newRow("C1 control")      << QByteArray("a\xc2\x85z") << QStringLiteral("a z");
    // The literal is split after ff because a hex escape would otherwise swallow the b as one more
    // digit. The cut sequence e2 82 gives two U+FFFD, one for each byte.
    QTest::newRow("bad UTF-8")       << QByteArray("a\xff" "b\xe2\x82") << QStringLiteral("a\uFFFDb\uFFFD\uFFFD");
    // These three bytes would encode the surrogate U+D800, which UTF-8 does not allow, so each
    // byte is replaced.
    QTest::newRow("surrogate bytes") << QByteArray("\xed\xa0\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    QTest::newRow("300 units kept")  << ascii300.toUtf8() << ascii300;
    QTest::newRow("301 cut to 300")  << (ascii300 + QLatin1Char('y')).toUtf8() << ascii300;
    // An astral character is two units: it never goes in half.
    QTest::newRow("astral at the end") << (ascii300.left(299) + QStringLiteral("\U0001D518")).toUtf8()
                                       << ascii300.left(299);
    QTest::newRow("RTL and combining") << QStringLiteral("שָׁלוֹם e\u0301").toUtf8() << QStringLiteral("שָׁלוֹם e\u0301");
}

void TestSampleTextSetting::clean()
{
    QFETCH(QByteArray, typed);
    QFETCH(QString, cleaned);
    QCOMPARE(qs(Setting::clean(typed.toStdString())), cleaned);
}

void TestSampleTextSetting::blankTextGivesTheFallback_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("empty")              << QString() << Fallback;
    QTest::newRow("blanks")             << QStringLiteral("   ") << Fallback;
    QTest::newRow("no-break, ideographic") << QStringLiteral("\u00A0\u3000\u2003") << Fallback;
    // Format characters that draw nothing count as blank too, although they are not spaces.
    QTest::newRow("zero width, marks")  << QStringLiteral("\u200B\u200F\uFEFF") << Fallback;
    // Blanks around visible text are kept: effective decides between two texts and does not trim.
    QTest::newRow("text with blanks")   << QStringLiteral("  a  ") << QStringLiteral("  a  ");
    // A mark without a base letter still draws something, so it does not give way to the fallback.
    QTest::newRow("a combining mark")   << QStringLiteral("\u0301") << QStringLiteral("\u0301");
    QTest::newRow("right to left")      << QStringLiteral("مرحبا") << QStringLiteral("مرحبا");
}

void TestSampleTextSetting::blankTextGivesTheFallback()
{
    QFETCH(QString, typed);
    QFETCH(QString, drawn);
    QCOMPARE(qs(Setting::effective(utf8(typed), utf8(Fallback))), drawn);
}

void TestSampleTextSetting::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty")           << QString();
    QTest::newRow("latin")           << QStringLiteral("Sphinx of black quartz, judge my vow");
    // These are the characters that mean something in an INI file: the quote, the backslash, both
    // comment signs, the equals sign and brackets. They must come back as text.
    QTest::newRow("quotes, escapes") << QStringLiteral("say \"hi\" \\ back\\ ; # = [x] \\\"");
    // Blanks at the ends survive because the text is written in quotes; parse trims an unquoted
    // value.
    QTest::newRow("padded")          << QStringLiteral("  padded  ");
    QTest::newRow("hebrew")          << QStringLiteral("עברית בלי תלות");
    QTest::newRow("arabic, marks")   << QStringLiteral("بِسْمِ اللَّهِ 123");
    QTest::newRow("combining")       << QStringLiteral("e\u0301 a\u0308\u0323 \u1E9B\u0323");
    QTest::newRow("devanagari")      << QStringLiteral("नमस्ते दुनिया");
    QTest::newRow("astral")          << QStringLiteral("\U0001D518\U0001D52B\U0001D526 \U0001F600");
    QTest::newRow("emoji sequence")  << QStringLiteral("\U0001F469\u200D\U0001F4BB \U0001F1EF\U0001F1F5");
    QTest::newRow("cjk")             << QStringLiteral("永和九年，歲在癸丑");
    // The limit counts UTF-16 units, not bytes: these 300 letters take 600 bytes in UTF-8 and are
    // still accepted.
    QTest::newRow("longest")         << QString(300, QChar(0x05D0));
}

void TestSampleTextSetting::roundTrip()
{
    QFETCH(QString, text);
    const std::string file = Setting::write({}, utf8(text));
    const Setting::Parsed parsed = Setting::parse(file);
    // An empty error means the file was read. It is compared before the text so that a failure
    // shows parse's own message.
    QCOMPARE(qs(parsed.error), QString());
    QCOMPARE(qs(parsed.text), text);
    // Written again over itself, the file stays the same.
    QCOMPARE(Setting::write(file, utf8(text)), file);

    // It is an INI file: QSettings reads the same text from it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quillmere.ini"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file.data(), qint64(file.size()));
    // Closing writes out what QFile still buffers; QSettings opens the file by its path and would
    // otherwise find it short.
    out.close();
    const QSettings ini(path, QSettings::IniFormat);
    QCOMPARE(ini.status(), QSettings::NoError);
    // QSettings names a value by section and key with a slash between them.
    QCOMPARE(ini.value(QStringLiteral("Sample/Text")).toString(), text);
}

void TestSampleTextSetting::parse_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    const QString none;
    QTest::newRow("empty file")      << QByteArray() << QString() << none;
    QTest::newRow("no text key")     << QByteArray("[Sample]\nOther=1\n") << QString() << none;
    // A Text key counts in [Sample] alone; under another section it is passed over without an
    // error.
    QTest::newRow("text elsewhere")  << QByteArray("[General]\nText=no\n") << QString() << none;
    QTest::newRow("BOM, CR LF, comments")
        << QByteArray("\xef\xbb\xbf; note\r\n# note\r\n\r\n[Sample]\r\nText=\"ab\"\r\n") << QStringLiteral("ab") << none;
    // Blanks are dropped around the section name, the key and the value. The comma stays part of
    // the text and does not start a list.
    QTest::newRow("unquoted, blanks around") << QByteArray("  [ Sample ]  \n Text = a, b \n") << QStringLiteral("a, b") << none;
    QTest::newRow("no last line end") << QByteArray("[Sample]\nText=\"x\"") << QStringLiteral("x") << none;
    // The text read is tidied as typed text is: the tab comes back as a blank.
    QTest::newRow("tab in the text") << QByteArray("[Sample]\nText=\"a\tb\"\n") << QStringLiteral("a b") << none;

    // Bytes are counted from 1: 9 for the first line, 6 for the key, equals sign and quote, 3 for
    // Caf, so e9 is byte 19.
    QTest::newRow("not UTF-8") << QByteArray("[Sample]\nText=\"Caf\xe9\"\n") << QString()
                               << QStringLiteral("The file is not UTF-8 text (byte 19).");
    QTest::newRow("section not closed") << QByteArray("; x\n[Sample\nText=a\n") << QString()
                                        << QStringLiteral("Line 2: a section name without its closing \"]\".");
    QTest::newRow("stray line") << QByteArray("[Sample]\nText=a\nhello\n") << QString()
                                << QStringLiteral("Line 3: neither a comment, a [section] nor a key=value.");
    QTest::newRow("no key") << QByteArray("=a\n") << QString()
                            << QStringLiteral("Line 1: neither a comment, a [section] nor a key=value.");
    // The section itself may appear twice; the second Text is what is refused, with the number of
    // its own line.
    QTest::newRow("text twice") << QByteArray("[Sample]\nText=a\n[Other]\n[Sample]\nText=b\n") << QString()
                                << QStringLiteral("Line 5: a second Text in [Sample].");
    const QString broken = QStringLiteral("Line 2: the text's quotes or escapes are broken.");
    QTest::newRow("quote not closed")  << QByteArray("[Sample]\nText=\"abc\n") << QString() << broken;
    QTest::newRow("quote inside")      << QByteArray("[Sample]\nText=\"a\"b\"\n") << QString() << broken;
    // The file holds a backslash and the letter n, not a line break. Escapes that parse does not
    // know are refused, not passed through.
    QTest::newRow("unknown escape")    << QByteArray("[Sample]\nText=\"a\\nb\"\n") << QString() << broken;
    // The backslash makes the last quote part of the text, so no quote is left to close it.
    QTest::newRow("escaped last quote") << QByteArray("[Sample]\nText=\"a\\\"\n") << QString() << broken;
    QTest::newRow("unquoted backslash") << QByteArray("[Sample]\nText=a\\b\n") << QString() << broken;
    // A text one unit past the limit is an error in a file, whereas clean shortens what was typed.
    QTest::newRow("too long") << "[Sample]\nText=\"" + QByteArray(301, 'x') + "\"\n" << QString()
                              << QStringLiteral("Line 2: the text is longer than 300 characters.");
    // The length is given because the data starts with a zero byte; without it the array would be
    // empty and the row would repeat the empty file.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02", 3) << QString()
                            << QStringLiteral("Line 1: neither a comment, a [section] nor a key=value.");
}

void TestSampleTextSetting::parse()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QString, error);
    const Setting::Parsed parsed = Setting::parse(std::string_view(file.constData(), std::size_t(file.size())));
    // Where an error is expected the text must be empty as well, so no half-read value reaches the
    // caller.
    QCOMPARE(qs(parsed.error), error);
    QCOMPARE(qs(parsed.text), text);
}

void TestSampleTextSetting::writeKeepsTheFilesOtherLines_data()
{
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<QByteArray>("written");
    const QByteArray fresh = "; Quillmere: the sample text of the lists and the Zoom view.\n[Sample]\nText=\"new\"\n";
    QTest::newRow("no file") << QByteArray() << fresh;
    // A file that parse refuses is replaced as a whole; its other lines are lost, also the
    // readable ones.
    QTest::newRow("damaged") << QByteArray("[Sample\nText=old\nmore\n") << fresh;
    // The new value takes the old one's line and its neighbours keep their order, but CR LF
    // becomes a plain line feed throughout.
    QTest::newRow("text replaced in place")
        << QByteArray("# mine\r\n[General]\r\nx=1\r\n[Sample]\r\nText=old\r\nOther=2\r\n")
        << QByteArray("# mine\n[General]\nx=1\n[Sample]\nText=\"new\"\nOther=2\n");
    // The missing key goes directly below the section's name, ahead of the keys already there.
    QTest::newRow("section without the text")
        << QByteArray("[Sample]\nOther=2\n") << QByteArray("[Sample]\nText=\"new\"\nOther=2\n");
    // The last line has no line end here. It gets one, then a blank line, so that the new section
    // does not run into x=1.
    QTest::newRow("no section") << QByteArray("[General]\nx=1") << QByteArray("[General]\nx=1\n\n[Sample]\nText=\"new\"\n");
}

void TestSampleTextSetting::writeKeepsTheFilesOtherLines()
{
    QFETCH(QByteArray, previous);
    QFETCH(QByteArray, written);
    const std::string file = Setting::write(std::string_view(previous.constData(), std::size_t(previous.size())), "new");
    QCOMPARE(QByteArray::fromStdString(file), written);
    QCOMPARE(qs(Setting::parse(file).text), QStringLiteral("new"));
}

QTEST_GUILESS_MAIN(TestSampleTextSetting)
#include "tst_sampletextsetting.moc"
