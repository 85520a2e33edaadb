/*
 * Checks the RTF and plain text that are put on the clipboard for one character in a given font.
 * The document from characterRtf is compared with a hand-written fragment, which fixes the escape
 * used, and is then read back by a small strict reader, which shows that the whole still means the
 * same family, character, size and colour. The reader itself is first tried on broken documents,
 * since a lenient one would prove nothing. The last test checks that the clip offers the same
 * document under each RTF type beside the plain text.
 */
#include "views/RtfClip.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QTest>

#include <algorithm>
#include <cctype>

using namespace quillmere;

namespace {

// What a small RTF reader takes from a document: the font table, the colour
// table and the body text with the formatting of its first character. It
// follows the RTF rules the clipboard readers follow (groups, control words
// with numeric arguments and their space delimiter, \'xx, \uN with one
// fallback character, a raw ';' ending a font entry) and refuses anything
// else, so a document it reads is one they read the same way.
struct ParsedRtf
{
    // On failure the other fields keep whatever was read up to that point, so look here first.
    QString error; // empty when the whole document was read
    QMap<int, QString> fonts;
    QList<QColor> colours; // entry 0 is "auto", an invalid colour
    QString text;
    // -1 means that no body text was met; the three values are set together with the first
    // character of text.
    int font = -1;
    int size = -1;
    int colour = -1;
};

// Walks over the bytes once with i as the position. An opening brace saves the current state and a
// closing one restores it, so a destination or format set inside a group ends with that group.
// Text from all sources goes through emit, which files it by destination.
ParsedRtf readRtf(const QByteArray &doc)
{
    enum class Dest { Body, FontTable, ColourTable, Skipped };
    struct State
    {
        Dest dest = Dest::Body;
        int font = 0;
        int size = 24; // RTF's default, 12 points
        int colour = 0;
    };

    ParsedRtf out;
    QList<State> stack;
    State state;
    // Inside the font table \f names the entry being defined and is kept here; elsewhere it
    // selects the font of the text that follows. A ';' stores the collected name under this
    // number.
    int fontEntry = -1;
    QString fontName;
    // -1 in red marks a colour entry without components, which is how the "auto" entry is told
    // from black.
    int red = -1, green = -1, blue = -1;
    bool rootClosed = false;
    qsizetype i = 0;

    // Records the position with the reason and returns a copy of what has been read, so callers
    // can return its result directly.
    auto fail = [&](const QString &why) {
        out.error = why + QStringLiteral(" at byte %1").arg(i);
        return out;
    };
    // One character of text; raw tells a literal byte from an escaped one.
    auto emit = [&](char16_t unit, bool raw) -> bool {
        switch (state.dest) {
        case Dest::Skipped:
            return true;
        case Dest::FontTable:
            // Only a literal ';' ends the entry. An escaped \'3b arrives with raw false and
            // becomes part of the name.
            if (raw && unit == u';') {
                out.fonts.insert(fontEntry, fontName);
                fontName.clear();
            } else {
                fontName += QChar(unit);
            }
            return true;
        case Dest::ColourTable:
            // The colour table's numbers come through control words, so the only text it may hold
            // is the separator.
            if (!raw || unit != u';')
                return false;
            out.colours.append(red < 0 ? QColor() : QColor(red, green, blue));
            red = green = blue = -1;
            return true;
        case Dest::Body:
            // Later changes of format are ignored; the tests use documents with a single
            // character, so the first one tells all.
            if (out.text.isEmpty()) {
                out.font = state.font;
                out.size = state.size;
                out.colour = state.colour;
            }
            out.text += QChar(unit);
            return true;
        }
        return false;
    };

    // Only a check: i stays at 0, and the loop reads the opening brace and \rtf1 again as an
    // ordinary group and control word.
    if (!doc.startsWith("{\\rtf1"))
        return fail(QStringLiteral("no {\\rtf1 header"));
    while (i < doc.size()) {
        const char c = doc[i];
        // Placed before the other branches so that even a line break after the final brace is
        // refused.
        if (rootClosed)
            return fail(QStringLiteral("text after the document"));
        if (c == '{') {
            // The group starts with a copy of the outer state and so inherits its formatting.
            stack.append(state);
            ++i;
        } else if (c == '}') {
            if (stack.isEmpty())
                return fail(QStringLiteral("unbalanced '}'"));
            // The collected name is cleared at each ';', so anything left at a closing brace is an
            // unfinished entry.
            if (state.dest == Dest::FontTable && !fontName.isEmpty())
                return fail(QStringLiteral("font entry without ';'"));
            state = stack.takeLast();
            // The root group pushed the first state, so an empty stack means that it has just
            // closed.
            rootClosed = stack.isEmpty();
            ++i;
        } else if (c == '\r' || c == '\n') {
            // Raw line breaks carry no text in RTF, unlike \par.
            ++i;
        } else if (c != '\\') {
            if (!emit(char16_t(static_cast<unsigned char>(c)), true))
                return fail(QStringLiteral("text in the colour table"));
            ++i;
        } else if (i + 1 >= doc.size()) {
            return fail(QStringLiteral("lone backslash"));
        } else if (const char s = doc[i + 1]; !std::isalpha(static_cast<unsigned char>(s))) {
            i += 2;
            if (s == '\'') {
                bool ok = false;
                const int byte = doc.mid(i, 2).toInt(&ok, 16);
                // The size test catches an escape cut off by the end of the document. Values above
                // 7F are refused because their meaning depends on a code page.
                if (!ok || doc.mid(i, 2).size() != 2 || byte > 0x7F)
                    return fail(QStringLiteral("bad hex escape"));
                i += 2;
                if (!emit(char16_t(byte), false))
                    return fail(QStringLiteral("text in the colour table"));
            } else if (s == '\\' || s == '{' || s == '}') {
                if (!emit(char16_t(s), false))
                    return fail(QStringLiteral("text in the colour table"));
            } else if (s == '*') {
                // Text in the rest of this group is dropped by emit until the closing brace
                // restores the old destination.
                state.dest = Dest::Skipped;
            } else {
                return fail(QStringLiteral("unknown control symbol"));
            }
        } else {
            ++i;
            QByteArray word;
            while (i < doc.size() && std::isalpha(static_cast<unsigned char>(doc[i])))
                word += doc[i++];
            const qsizetype numberStart = i;
            if (i < doc.size() && doc[i] == '-')
                ++i;
            while (i < doc.size() && std::isdigit(static_cast<unsigned char>(doc[i])))
                ++i;
            const bool hasNumber = i > numberStart;
            const int n = doc.mid(numberStart, i - numberStart).toInt();
            // One space only. In "\cf1  }" the first space ends the control word and the second is
            // the text.
            if (i < doc.size() && doc[i] == ' ')
                ++i; // the delimiter belongs to the control word

            // These are accepted without effect. As \deff is among them, text without its own \f
            // counts as font 0.
            if (word == "rtf" || word == "ansi" || word == "ansicpg" || word == "deff" || word == "fnil") {
            } else if (word == "fonttbl") {
                state.dest = Dest::FontTable;
            } else if (word == "colortbl") {
                state.dest = Dest::ColourTable;
            } else if (word == "f" && hasNumber) {
                (state.dest == Dest::FontTable ? fontEntry : state.font) = n;
            } else if (word == "fs" && hasNumber) {
                state.size = n;
            } else if (word == "cf" && hasNumber) {
                state.colour = n;
            } else if ((word == "red" || word == "green" || word == "blue") && hasNumber
                       && state.dest == Dest::ColourTable) {
                // The first component given sets the other two to 0, so a partly specified colour
                // is still valid.
                if (red < 0)
                    red = green = blue = 0;
                (word == "red" ? red : word == "green" ? green : blue) = n;
            } else if (word == "par") {
                emit(u'\n', false);
            } else if (word == "u" && hasNumber) {
                if (n < -32768 || n > 32767)
                    return fail(QStringLiteral("\\u outside signed 16 bits"));
                // Undoes the signed form: -4031 + 65536 = 61505, which is 0xF041. Characters
                // outside the BMP come as two such units and form a surrogate pair in the text.
                if (!emit(char16_t(n < 0 ? n + 65536 : n), false))
                    return fail(QStringLiteral("text in the colour table"));
                // Skip the one fallback character (\uc1, the default).
                if (i < doc.size() && (doc[i] == '{' || doc[i] == '}'))
                    return fail(QStringLiteral("no fallback after \\u"));
                // The fallback is one character but may take four bytes when written as \'xx.
                // Braces are refused just before, since skipping one would upset the group count.
                i += doc.mid(i, 2) == "\\'" ? 4 : 1;
            } else {
                return fail(QStringLiteral("unexpected control word \\") + QString::fromLatin1(word));
            }
        }
    }
    if (!rootClosed)
        return fail(QStringLiteral("document not closed"));
    return out;
}

// Allows printable ASCII only. It is stricter than the reader, which would skip line breaks.
bool isSevenBitText(const QByteArray &doc)
{
    return std::all_of(doc.begin(), doc.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

} // namespace

class TestRtfClip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readerRefusesBrokenDocuments_data();
    void readerRefusesBrokenDocuments();
    void documentReadsBack_data();
    void documentReadsBack();
    void clipHoldsRichAndPlainText_data();
    void clipHoldsRichAndPlainText();
};

// The reader below is what the round trip trusts; these are documents a
// writer could get wrong in ways it must notice.
void TestRtfClip::readerRefusesBrokenDocuments_data()
{
    QTest::addColumn<QByteArray>("doc");
    // The stray pair of braces opens and closes a group of its own, so the document's root is what
    // remains open at the end.
    QTest::newRow("unescaped brace in the text")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil F;}}\\f0 {}");
    // The first brace closes the root, so the second is refused as text after the document.
    QTest::newRow("unbalanced closing brace") << QByteArray("{\\rtf1\\ansi\\f0 A}}");
    // 61505 is above 32767; the same code unit must be written as -4031.
    QTest::newRow("\\u as an unsigned number") << QByteArray("{\\rtf1\\ansi\\f0 \\u61505?}");
    QTest::newRow("non-ASCII hex escape") << QByteArray("{\\rtf1\\ansi\\f0 \\'80}");
    QTest::newRow("font entry without ';'") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil F}}\\f0 A}");
}

void TestRtfClip::readerRefusesBrokenDocuments()
{
    QFETCH(QByteArray, doc);
    QVERIFY(!readRtf(doc).error.isEmpty());
}

void TestRtfClip::documentReadsBack_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<uint>("character");
    // Part of the document written out by hand: the escape the writer must use.
    QTest::addColumn<QByteArray>("fragment");

    const QString plain = QStringLiteral("Quill Sans");
    QTest::newRow("plain name, letter") << plain << uint('A') << QByteArray("\\fnil Quill Sans;}");
    // Braces and backslash are expected as hex escapes, not as \{, \} and \\, although the reader
    // accepts both forms.
    QTest::newRow("braces and backslash in the name")
        << QStringLiteral("We{ird}\\Font") << uint('A') << QByteArray("\\fnil We\\'7bird\\'7d\\'5cFont;}");
    // The third character is 0x8A9E, 35486, which is above 32767 and so appears as 35486 - 65536 =
    // -30050.
    QTest::newRow("CJK in the name")
        << QStringLiteral("Noto Sans 日本語") << uint('A')
        << QByteArray("\\fnil Noto Sans \\u26085?\\u26412?\\u-30050?;}");
    QTest::newRow("accented name")
        << QStringLiteral("Ünïcødé") << uint('x') << QByteArray("\\fnil \\u220?n\\u239?c\\u248?d\\u233?;}");
    QTest::newRow("semicolon in the name")
        << QStringLiteral("Semi;Colon") << uint('A') << QByteArray("\\fnil Semi\\'3bColon;}");
    // One character becomes the units D834 and DD1E, each with its own '?' fallback.
    QTest::newRow("name outside the BMP")
        << QStringLiteral("Clef 𝄞") << uint('A') << QByteArray("\\fnil Clef \\u-10188?\\u-8930?;}");
    QTest::newRow("opening brace") << plain << uint('{') << QByteArray("\\cf1 \\'7b}");
    QTest::newRow("closing brace") << plain << uint('}') << QByteArray("\\cf1 \\'7d}");
    QTest::newRow("backslash") << plain << uint('\\') << QByteArray("\\cf1 \\'5c}");
    QTest::newRow("space, after the delimiter") << plain << uint(' ') << QByteArray("\\cf1  }");
    // Without the delimiting space this would read as \cf17, a colour number with no text.
    QTest::newRow("digit, not part of \\cf1") << plain << uint('7') << QByteArray("\\cf1 7}");
    QTest::newRow("semicolon in the text") << plain << uint(';') << QByteArray("\\cf1 ;}");
    QTest::newRow("euro sign") << plain << 0x20ACu << QByteArray("\\cf1 \\u8364?}");
    QTest::newRow("y with diaeresis") << plain << 0xFFu << QByteArray("\\cf1 \\u255?}");
    QTest::newRow("symbol font code, negative \\u") << plain << 0xF041u << QByteArray("\\cf1 \\u-4031?}");
    QTest::newRow("outside the BMP, two surrogates")
        << plain << 0x1F600u << QByteArray("\\cf1 \\u-10179?\\u-8704?}");
}

void TestRtfClip::documentReadsBack()
{
    QFETCH(QString, family);
    QFETCH(uint, character);
    QFETCH(QByteArray, fragment);

    const char32_t c = character;
    const QByteArray doc = characterRtf(family, c);
    QVERIFY2(isSevenBitText(doc), doc.constData());
    // A plain count works because literal braces are written as \'7b and \'7d; \{ or \} would
    // upset it.
    QCOMPARE(doc.count('{'), doc.count('}'));
    QVERIFY2(doc.contains(fragment), doc.constData());

    const ParsedRtf parsed = readRtf(doc);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error + QStringLiteral(": ") + QString::fromLatin1(doc)));
    QCOMPARE(parsed.text, QString::fromUcs4(&c, 1));
    // Checked before the lookup, so that a missing entry is reported as such and not as an empty
    // family name.
    QVERIFY(parsed.fonts.contains(parsed.font));
    QCOMPARE(parsed.fonts.value(parsed.font), family);
    QCOMPARE(parsed.size, 28); // half-points: 14 points
    // Guards the at() below, which must not be given an index outside the list.
    QVERIFY(parsed.colour >= 0 && parsed.colour < parsed.colours.size());
    // The text must name an explicit black entry; the "auto" entry is an invalid colour and would
    // not compare equal.
    QCOMPARE(parsed.colours.at(parsed.colour), QColor(0, 0, 0));
}

void TestRtfClip::clipHoldsRichAndPlainText_data()
{
    QTest::addColumn<uint>("character");
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("letter") << uint('A') << QByteArray::fromHex("41");
    QTest::newRow("euro sign") << 0x20ACu << QByteArray::fromHex("e282ac");
    QTest::newRow("outside the BMP") << 0x1F600u << QByteArray::fromHex("f09f9880");
}

void TestRtfClip::clipHoldsRichAndPlainText()
{
    QFETCH(uint, character);
    QFETCH(QByteArray, utf8);

    const QString family = QStringLiteral("Quill Sans");
    const std::unique_ptr<QMimeData> clip = characterClip(family, char32_t(character));
    const QByteArray rtf = characterRtf(family, char32_t(character));
    // The same document is offered under three type names, so a program that asks for any one of
    // them gets identical bytes.
    for (const char *type : {"text/rtf", "application/rtf", "text/richtext"}) {
        QVERIFY2(clip->hasFormat(QString::fromLatin1(type)), type);
        QCOMPARE(clip->data(QString::fromLatin1(type)), rtf);
    }
    QVERIFY(clip->hasFormat(QStringLiteral("text/plain")));
    // The raw bytes are compared as well as text(), which pins the encoding to UTF-8: the euro
    // sign must be e2 82 ac.
    QCOMPARE(clip->data(QStringLiteral("text/plain")), utf8);
    QCOMPARE(clip->text(), QString::fromUtf8(utf8));
}

QTEST_GUILESS_MAIN(TestRtfClip)
#include "tst_rtfclip.moc"
