// The sample a face draws while the person has no text of their own: the
// default text, its languages' letters and digits, or its own characters.
// Faces are coverages built here; no font is read.
#include "unicode/LanguageNames.h"
#include "unicode/LanguageSamples.h"
#include "unicode/SampleChoice.h"

#include "TestText.h"

#include <QStringList>
#include <QTest>

#include <numeric>

using namespace quillmere;
using quillmere::test::setOf;
using quillmere::test::ucs4;
// A short name for the helper: run(first, last) is the text of the codes from first to last, both
// included, so run(0x0621, 0x0621) is one character.
constexpr auto run = quillmere::test::codeRun;

namespace {

QString textOf(const std::u32string &codes)
{
    return QString::fromUcs4(codes.data(), qsizetype(codes.size()));
}

const QString Latin = QStringLiteral("20-7E");
const QString ThaiLetters = QStringLiteral("E01-E3A,E40-E4E");
const QString DefaultSample = QStringLiteral("AaBbCcDdEeFfGgHhIi 1234567890 .,+-:*?!");

} // namespace

// The rows of the first two tests fix the order in which chooseSample tries things: the default
// text if the face has its characters, then the given languages in order, then a block, preferably
// one that shares a word with the family name, and the default text again when nothing can be
// drawn.
class TestSampleChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choose_data();
    void choose();
    void blockNamedLikeTheFamily_data();
    void blockNamedLikeTheFamily();
    void localeNames_data();
    void localeNames();
    void languageOrder_data();
    void languageOrder();
    void languageNames();
    void findLanguage_data();
    void findLanguage();
    void languageServes_data();
    void languageServes();
};

void TestSampleChoice::choose_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("languages"); // codes, comma-separated
    QTest::addColumn<QString>("sample");

    // A sample has 20 letters: 0x0E14 - 0x0E01 + 1 = 20, and the ten Latin pairs below are 20
    // characters as well.
    const QString thaiLetters = run(0x0E01, 0x0E14);
    const QString latinPairs = QStringLiteral("AaBbCcDdEeFfGgHhIiJj");
    // clang-format off
    QTest::newRow("Latin face: the default sample")
        << Latin << "en,th" << DefaultSample;
    // The space is the one character of the default text that this face lacks, and it does not
    // count as missing.
    QTest::newRow("Latin face without a space: still the default")
        << QStringLiteral("21-7E") << "en" << DefaultSample;
    QTest::newRow("no characters at all: the default")
        << QString() << "th" << DefaultSample;
    QTest::newRow("Thai with its digits")
        << QStringLiteral("20,") + ThaiLetters + QStringLiteral(",E50-E59") << "th"
        << thaiLetters + QLatin1Char(' ') + run(0x0E50, 0x0E59);
    QTest::newRow("Thai with ASCII digits only")
        << QStringLiteral("20,30-39,") + ThaiLetters << "th"
        << thaiLetters + QStringLiteral(" 0123456789");
    // The blank between letters and digits is drawn from the face too, so without U+0020 the two
    // parts join.
    QTest::newRow("Thai without a space")
        << ThaiLetters + QStringLiteral(",E50-E59") << "th"
        << thaiLetters + run(0x0E50, 0x0E59);
    // U+0622 to U+0626 are skipped at first because they are letters with a hamza or madda on
    // them: U+0621 and the 19 codes from U+0627 to U+0639 fill the 20.
    QTest::newRow("Arabic: letters with hamza or madda after the bare ones")
        << QStringLiteral("20,600-6FF") << "ar"
        << run(0x0621, 0x0621) + run(0x0627, 0x0639) + QLatin1Char(' ') + run(0x0660, 0x0669);
    QTest::newRow("Latin letters, no digits: pairs, no digits")
        << QStringLiteral("20,41-5A,61-7A") << "en" << latinPairs;
    QTest::newRow("Latin letters and digits, no punctuation")
        << QStringLiteral("20,30-39,41-5A,61-7A") << "en"
        << latinPairs + QStringLiteral(" 0123456789");
    // In code order the accented capital U+0386 stands before U+0391; the sample still starts with
    // the bare alpha. Each capital is followed by its small letter, ten pairs in all.
    QTest::newRow("cased script: bare letters before accented ones")
        << QStringLiteral("20,370-3FF") << "el"
        << QStringLiteral("ΑαΒβΓγΔδΕεΖζΗηΘθΙιΚκ");
    QTest::newRow("languages tried in order")
        << QStringLiteral("20,370-3FF,400-45F") << "el,ru"
        << QStringLiteral("ΑαΒβΓγΔδΕεΖζΗηΘθΙιΚκ");
    QTest::newRow("a language the face lacks is passed over")
        << QStringLiteral("20,") + ThaiLetters + QStringLiteral(",E50-E59") << "ar,th"
        << thaiLetters + QLatin1Char(' ') + run(0x0E50, 0x0E59);
    // The face has the Latin letters as well, so falling back from qqq to a Latin-script locale
    // would show as latinPairs.
    QTest::newRow("an unknown code is not the default locale")
        << QStringLiteral("20,41-5A,61-7A,") + ThaiLetters << "qqq,th"
        << thaiLetters;
    QTest::newRow("region codes as fontconfig writes them")
        << QStringLiteral("20,") + ThaiLetters + QStringLiteral(",E50-E59") << "th-th"
        << thaiLetters + QLatin1Char(' ') + run(0x0E50, 0x0E59);
    QTest::newRow("half a language is not enough: its block")
        << QStringLiteral("20,E01-E1A") << "th" << run(0x0E01, 0x0E14);
    // The block at U+13A0 has 86 + 6 = 92 characters of the face, the one at U+AB70 has 80. A
    // block's sample runs in code order, without pairs of capital and small letters.
    QTest::newRow("Cherokee, no languages: its largest block")
        << QStringLiteral("20,13A0-13F5,13F8-13FD,AB70-ABBF") << "" << run(0x13A0, 0x13B3);
    // What is left are 3 + 2 + 15 = 20 characters from three stretches, so the count applies after
    // marks and format characters are taken out.
    QTest::newRow("music symbols: marks and format characters left out")
        << QStringLiteral("20,1D165-1D1AF") << ""
        << run(0x1D16A, 0x1D16C) + run(0x1D183, 0x1D184) + run(0x1D18C, 0x1D19A);
    QTest::newRow("dingbats beside a few digits")
        << QStringLiteral("20,30-39,2701-27BF") << "" << run(0x2701, 0x2714);
    // The marks are the larger block, 112 against 32, but a combining mark needs a base character
    // to sit on.
    QTest::newRow("a block of marks alone gives way to the next")
        << QStringLiteral("300-36F,2190-21AF") << "" << run(0x2190, 0x21A3);
    QTest::newRow("private use only")
        << QStringLiteral("E000-E0FF") << "" << run(0xE000, 0xE013);
    // Controls and combining marks alone give no sample, so the last resort is the default text
    // although the face cannot draw it.
    QTest::newRow("nothing drawable: the default")
        << QStringLiteral("0-1F,300-36F") << "" << DefaultSample;
    // clang-format on
}

void TestSampleChoice::choose()
{
    QFETCH(QString, face);
    QFETCH(QString, languages);
    QFETCH(QString, sample);
    std::vector<std::string> codes;
    // Without SkipEmptyParts an empty list would become one empty code instead of no codes.
    for (const QString &language : languages.split(QLatin1Char(','), Qt::SkipEmptyParts))
        codes.push_back(language.toStdString());
    QCOMPARE(textOf(chooseSample(setOf(face), codes)), sample);
}

// Words of the family name are compared with words of the block names. For Noto Music both
// Byzantine Musical Symbols and Musical Symbols share a word, and the first is larger in this
// face, 246 against 231 characters, yet the second is expected: size does not decide between them.
void TestSampleChoice::blockNamedLikeTheFamily_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("sample");

    // As fontconfig lists Noto Music: Byzantine Musical Symbols is its
    // largest block, Musical Symbols the one its name means.
    const QString music = QStringLiteral("20,A0,25CC,2669-266F,1D000-1D0F5,1D100-1D126,1D129-1D1E8,1D200-1D245");
    const QString arrows = QStringLiteral("2190-21FF,2701-27BF");
    const QString mathematics = QStringLiteral("2200-22FF,27C0-27EF");
    // clang-format off
    QTest::newRow("Music: Musical Symbols, not the larger Byzantine block")
        << music << "" << "Noto Music" << run(0x1D100, 0x1D113);
    QTest::newRow("no word shared: the largest block")
        << music << "" << "Quill Staves" << run(0x1D000, 0x1D013);
    QTest::newRow("no family name: the largest block")
        << music << "" << "" << run(0x1D000, 0x1D013);
    // Notation occurs in Ancient Greek Musical Notation, which has 70 characters from U+1D200 and
    // is the smallest of the three musical blocks here.
    QTest::newRow("a word of a smaller block: that block")
        << music << "" << "Quill Notation" << run(0x1D200, 0x1D213);
    QTest::newRow("a shared word beats a larger block")
        << arrows << "" << "Quill Arrows" << run(0x2190, 0x21A3);
    QTest::newRow("the case of the words does not count")
        << arrows << "" << "QUILL ARROWS" << run(0x2190, 0x21A3);
    // Mathematical Operators shares Math, the block at U+27C0 shares Math and Symbols. Two words
    // beat one although that block has 48 characters and the other 256.
    QTest::newRow("more shared words first")
        << mathematics << "" << "Quill Math Symbols" << run(0x27C0, 0x27D3);
    // Ten arrows cannot fill a sample of 20, so the name is passed over and the 191 dingbats win.
    QTest::newRow("a named block too small for a whole sample: the largest")
        << QStringLiteral("2190-2199,2701-27BF") << "" << "Quill Arrows" << run(0x2701, 0x2714);
    // Arr has three letters, one short of counting as the start of Arrows; Math above has four and
    // counts.
    QTest::newRow("a word must be whole or four letters long")
        << arrows << "" << "Quill Arr" << run(0x2701, 0x2714);
    QTest::newRow("a single letter or a number shares nothing")
        << QStringLiteral("2190-21FF,2701-27BF,27F0-27FF") << "" << "Quill A 2" << run(0x2701, 0x2714);
    QTest::newRow("a language comes before the name")
        << QStringLiteral("20,") + ThaiLetters + QStringLiteral(",2190-21FF") << "th" << "Quill Arrows"
        << run(0x0E01, 0x0E14);
    // clang-format on
}

void TestSampleChoice::blockNamedLikeTheFamily()
{
    QFETCH(QString, face);
    QFETCH(QString, languages);
    QFETCH(QString, family);
    QFETCH(QString, sample);
    std::vector<std::string> codes;
    for (const QString &language : languages.split(QLatin1Char(','), Qt::SkipEmptyParts))
        codes.push_back(language.toStdString());
    QCOMPARE(textOf(chooseSample(setOf(face), codes, family.toStdString())), sample);
}

void TestSampleChoice::localeNames_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    // clang-format off
    QTest::newRow("language alone") << "th"    << "th";
    // A two-letter region is put in capitals behind an underscore; the longer subtag zsye below
    // keeps its small letters.
    QTest::newRow("with a region")  << "zh-cn" << "zh_CN";
    QTest::newRow("three letters")  << "chr"   << "chr";
    QTest::newRow("long subtag")    << "und-zsye" << "und_zsye";
    QTest::newRow("empty")          << ""      << "";
    QTest::newRow("dash first")     << "-cn"   << "";
    QTest::newRow("dash last")      << "zh-"   << "";
    QTest::newRow("two dashes")     << "a-b-c" << "";
    QTest::newRow("not a code")     << "th@x"  << "";
    // clang-format on
}

void TestSampleChoice::localeNames()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QCOMPARE(QString::fromStdString(localeForLanguage(language.toStdString())), locale);
}

void TestSampleChoice::languageOrder_data()
{
    QTest::addColumn<QString>("face"); // fontconfig's codes, comma-separated
    QTest::addColumn<QString>("own");  // the desktop's languages
    QTest::addColumn<QString>("order");
    // clang-format off
    QTest::newRow("none of the person's: as given")
        << "ar,fa,ur" << "en-US,en" << "ar,fa,ur";
    // hi-IN has no exact match in the face, so its bare language hi moves to the front; the others
    // keep their order.
    QTest::newRow("the person's language first")
        << "bh,bho,hi,mr" << "hi-IN" << "hi,bh,bho,mr";
    // zh_TW and zh-tw are the same here: neither case nor the kind of separator counts.
    QTest::newRow("exact region before the bare language")
        << "zh-cn,zh-hk,zh-tw" << "zh_TW" << "zh-tw,zh-cn,zh-hk";
    QTest::newRow("the person's order, not the face's")
        << "de,fr,it" << "it,fr" << "it,fr,de";
    QTest::newRow("no own languages")
        << "th" << "" << "th";
    // clang-format on
}

void TestSampleChoice::languageOrder()
{
    QFETCH(QString, face);
    QFETCH(QString, own);
    QFETCH(QString, order);
    const auto codes = [](const QString &list) {
        std::vector<std::string> out;
        for (const QString &code : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
            out.push_back(code.toStdString());
        return out;
    };
    const std::vector<std::string> tried = languagesToTry(codes(face), codes(own));
    QCOMPARE(QString::fromStdString(std::accumulate(tried.begin(), tried.end(), std::string(),
                                                    [](std::string all, const std::string &code) {
                                                        return all.empty() ? code : all + ',' + code;
                                                    })),
             order);
}

namespace {

// Out of order and with one entry that is no code, so that sorting and leaving out have something
// to do: nine go in, eight come out.
const std::vector<std::string> FontconfigCodes = {"hu", "ru", "hi", "ja", "zh-cn", "zh-tw", "sr", "sq", "not a code"};

} // namespace

void TestSampleChoice::languageNames()
{
    // Named in the locale asked for, sorted by name; a code that is no
    // language code is left out.
    QStringList shown;
    for (const LanguageChoice &choice : languageChoices(FontconfigCodes, "en"))
        shown << QString::fromStdString(choiceLabel(choice));
    QCOMPARE(shown.join(QLatin1Char(';')),
             QStringLiteral("Albanian (sq);Chinese (China) (zh-cn);Chinese (Taiwan) (zh-tw);Hindi (hi);"
                            "Hungarian (hu);Japanese (ja);Russian (ru);Serbian (sr)"));
    const std::vector<LanguageChoice> german = languageChoices(FontconfigCodes, "de");
    QCOMPARE(QString::fromStdString(german.front().name), QStringLiteral("Albanisch"));
    QCOMPARE(QString::fromStdString(german.front().code), QStringLiteral("sq"));
}

void TestSampleChoice::findLanguage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("code"); // empty: none fits
    // clang-format off
    QTest::newRow("a code")                << "hu"             << "en" << "hu";
    QTest::newRow("a code in capitals")    << "RU"             << "en" << "ru";
    QTest::newRow("a locale name")         << "ZH_CN"          << "en" << "zh-cn";
    QTest::newRow("a name")                << "hungarian"      << "en" << "hu";
    QTest::newRow("blanks around")         << "  Hindi "       << "en" << "hi";
    QTest::newRow("as the list shows it")  << "Japanese (ja)"  << "en" << "ja";
    QTest::newRow("the start of one name") << "Hungar"         << "en" << "hu";
    // Both Chinese entries start like this, and an ambiguous beginning gives no answer, not the
    // first hit.
    QTest::newRow("the start of two")      << "Chin"           << "en" << "";
    // Names are compared in the language of the list, and this list is made in German.
    QTest::newRow("the person's language") << "Ungarisch"      << "de" << "hu";
    QTest::newRow("a name with accents")   << "japonés"        << "es" << "ja";
    QTest::newRow("unknown")               << "Klingon"        << "en" << "";
    QTest::newRow("empty")                 << ""               << "en" << "";
    QTest::newRow("very long")             << QString(10000, QLatin1Char('h')) << "en" << "";
    // clang-format on
}

void TestSampleChoice::findLanguage()
{
    QFETCH(QString, typed);
    QFETCH(QString, locale);
    QFETCH(QString, code);
    const std::vector<LanguageChoice> choices = languageChoices(FontconfigCodes, locale.toStdString());
    // The qualifier is needed: inside the class the plain name means the test function, which
    // hides the free one. languageServes below is called the same way.
    QCOMPARE(QString::fromStdString(quillmere::findLanguage(typed.toStdString(), choices)), code);
}

void TestSampleChoice::languageServes_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("serves");
    // clang-format off
    QTest::newRow("the same")                << "hu"    << "hu"    << true;
    QTest::newRow("another")                 << "hu"    << "ru"    << false;
    QTest::newRow("a region of the language") << "zh-cn" << "zh"   << true;
    QTest::newRow("another region")          << "zh-tw" << "zh-cn" << false;
    // A prefix counts only up to a dash: zh is followed by one in zh-cn, hs in hsb is not.
    QTest::newRow("a longer code")           << "hsb"   << "hs"    << false;
    // An empty code is the start of any string, yet it must not count as served.
    QTest::newRow("nothing wanted")          << "hu"    << ""      << false;
    // clang-format on
}

void TestSampleChoice::languageServes()
{
    QFETCH(QString, face);
    QFETCH(QString, wanted);
    QFETCH(bool, serves);
    QCOMPARE(quillmere::languageServes(face.toStdString(), wanted.toStdString()), serves);
}

QTEST_GUILESS_MAIN(TestSampleChoice)
#include "tst_samplechoice.moc"
