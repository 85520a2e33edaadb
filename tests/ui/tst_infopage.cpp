// The Info tab's sections after the report (what each face is, the
// languages fontconfig gives it, its Unicode blocks) and its tool bar's
// commands on the file under the caret, over fonts of the test's own.

#include "fontlist/FontCursor.h"
#include "ui/pages/InfoPage.h"

#include "FixtureFonts.h"
#include "FormFixture.h"
#include "OpenTypeTables.h"
#include "SfntBuilder.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Seven blocks, each with its own count: ASCII 95, Latin-1 64, Greek 25,
// Cyrillic 32, Hebrew 31, Thai 10, Arabic 3.
std::string sevenBlocks()
{
    std::u32string codes;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        codes.push_back(c);
    const std::pair<char32_t, char32_t> runs[] = {
        {0xC0, 0xFF}, {0x391, 0x3A1}, {0x3B1, 0x3B8}, {0x410, 0x42F}, {0x5D0, 0x5EA}, {0x5F0, 0x5F3}, {0xE01, 0xE0A}, {0x627, 0x629}};
    for (const auto &[first, last] : runs) {
        for (char32_t c = first; c <= last; ++c)
            codes.push_back(c);
    }
    return QString::fromUcs4(codes.data(), qsizetype(codes.size())).toStdString();
}

// Two files of family Flex (a variable roman with layout tables, an
// italic) in the test's own fonts folder; the fontconfig file to use.
QString flexFonts(const FormFixture &f)
{
    const std::filesystem::path root = f.env.root().toStdString();
    SfntBuilder roman = SfntBuilder::withFamily("Flex");
    roman.setCharacters(sevenBlocks()).addName(256, "Weight").addName(257, "Light").addName(258, "Alternate a");
    roman.setRawTable("fvar", fvarTable({{"wght", 300, 400, 700, 256}}, {{257, {300}}}));
    roman.setRawTable("GSUB", layoutTable({"latn"}, {{"liga"}, {"ss01", 258}}).bytes);
    SfntBuilder italic = SfntBuilder::withFamily("Flex", "Italic");
    italic.setCharacters("abc").setFsType(0x0002);
    if (!writeFile(root / "fonts" / "flex.ttf", roman.build()) || !writeFile(root / "fonts" / "flex-italic.ttf", italic.build())
        || !writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache"))
        return {};
    return QString::fromStdString((root / "fonts.conf").string());
}

// The lines of the view from the one that starts with start up to the
// next empty one.
QStringList paragraph(const QString &text, const QString &start)
{
    const QStringList all = text.split(u'\n');
    const qsizetype from = all.indexOf(start);
    QStringList out;
    for (qsizetype i = from; from >= 0 && i < all.size() && !all[i].isEmpty(); ++i)
        out << all[i];
    return out;
}

} // namespace

class TestInfoPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sectionsFollowTheReport();
    void commandsActOnTheFileAtTheCaret();
    void eachShowingHasOneDocument();
    void noFileManagerOffersToCopyThePath_data();
    void noFileManagerOffersToCopyThePath();
};

void TestInfoPage::sectionsFollowTheReport()
{
    FormFixture f;
    const auto created = f.create(flexFonts(f));
    TFormDrumo &form = *created;
    const QString fonts = f.env.root() + QStringLiteral("/fonts/");
    form.cursor().selectInstalled(form.installedFamilies().indexOf("Flex"));
    child<QTabWidget>(form, "PageControl1")->setCurrentIndex(4);
    const QString text = child<QTextEdit>(form, "RichEditInfo")->toPlainText();

    // The report first, as it always was; the sections after its last block.
    const qsizetype report = text.indexOf(QLatin1String("Summary of \"Flex\" Font Family"));
    const qsizetype lastBlock = text.indexOf(QLatin1String("Font Subfamily - Regular"));
    const qsizetype firstSection = text.indexOf(QLatin1String("Font file - flex-italic.ttf"));
    QVERIFY(report == 0 && lastBlock > report && firstSection > lastBlock);
    QVERIFY(text.indexOf(QLatin1String("Font file - flex.ttf")) > firstSection);

    QCOMPARE(paragraph(text, QStringLiteral("Path")), (QStringList{QStringLiteral("Path"), fonts + QStringLiteral("flex-italic.ttf")}));
    QVERIFY(text.contains(QLatin1String("Format\nTrueType outlines, variable\n")));
    QVERIFY(text.contains(QLatin1String("Embedding\nRestricted (fsType 0x0002)\n")));
    QVERIFY(text.contains(QLatin1String("Variation axes\nwght \"Weight\": 300 to 700, default 400\n\nNamed instances\nLight\n")));
    QVERIFY(text.contains(QLatin1String("Features: liga, ss01 \"Alternate a\"\n")));

    // The roman's seven blocks: the five largest, then the count of the rest.
    const qsizetype roman = text.indexOf(QLatin1String("Font file - flex.ttf"));
    QCOMPARE(paragraph(text.mid(roman), QStringLiteral("Unicode blocks")),
             (QStringList{QStringLiteral("Unicode blocks"), QStringLiteral("Basic Latin - 95"),
                          QStringLiteral("Latin-1 Supplement - 64"), QStringLiteral("Cyrillic - 32"),
                          QStringLiteral("Hebrew - 31"), QStringLiteral("Greek and Coptic - 25"),
                          QStringLiteral("and 2 more")}));
    // Languages by name, as fontconfig finds them in the characters.
    const QStringList languages = paragraph(text.mid(roman), QStringLiteral("Languages"));
    QCOMPARE(languages.size(), 2);
    QVERIFY2(languages[1].contains(QLatin1String("English")) && languages[1].contains(QLatin1String("Hebrew"))
                 && !languages[1].contains(QLatin1String("en,")),
             qPrintable(languages[1]));
    // Only a, b and c: no language fontconfig knows is written with so few.
    const qsizetype italic = text.indexOf(QLatin1String("Font file - flex-italic.ttf"));
    QCOMPARE(paragraph(text.mid(italic), QStringLiteral("Languages")),
             (QStringList{QStringLiteral("Languages"), QStringLiteral("None")}));
    QCOMPARE(paragraph(text.mid(italic), QStringLiteral("Unicode blocks")),
             (QStringList{QStringLiteral("Unicode blocks"), QStringLiteral("Basic Latin - 3")}));
    FormFixture::close(form);
}

void TestInfoPage::eachShowingHasOneDocument()
{
    // Each showing writes a new document: the view holds that one alone,
    // in the view's font, read from its top.
    FormFixture f;
    const auto created = f.create(flexFonts(f));
    TFormDrumo &form = *created;
    auto *tabs = child<QTabWidget>(form, "PageControl1");
    auto *view = child<QTextEdit>(form, "RichEditInfo");
    const QFont font = view->document()->defaultFont();
    form.cursor().selectInstalled(form.installedFamilies().indexOf("Flex"));
    QString first;
    for (int showing = 0; showing < 3; ++showing) {
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(4);
        QCOMPARE(view->findChildren<QTextDocument *>().size(), 1);
        QCOMPARE(view->document()->defaultFont(), font);
        QVERIFY(!view->document()->isUndoRedoEnabled());
        QCOMPARE(view->textCursor().position(), 0);
        if (showing == 0)
            first = view->toPlainText();
        QCOMPARE(view->toPlainText(), first);
    }
    QVERIFY(first.startsWith(QLatin1String("Summary of \"Flex\" Font Family")));
    FormFixture::close(form);
}

void TestInfoPage::commandsActOnTheFileAtTheCaret()
{
    FormFixture f;
    const auto created = f.create(flexFonts(f));
    TFormDrumo &form = *created;
    const QString fonts = f.env.root() + QStringLiteral("/fonts/");
    auto *page = child<InfoPage>(form, "TabSheetInfo");
    QStringList shown;
    page->setFileShower([&](const QString &path, const std::function<void()> &) { shown << path; });
    auto *showButton = child<QToolButton>(form, "ToolButtonShowFile");
    auto *copyButton = child<QToolButton>(form, "ToolButtonCopyPath");
    QVERIFY(showButton && copyButton);
    QCOMPARE(showButton->parentWidget()->objectName(), QStringLiteral("ToolBar3"));
    // A screen reader reads what the button's hint says.
    QCOMPARE(showButton->accessibleName(), QStringLiteral("Show the file in the file manager"));
    QCOMPARE(copyButton->accessibleName(), QStringLiteral("Copy the file's path"));
    QVERIFY(!page->showFileAction()->isEnabled()); // no report yet

    form.cursor().selectInstalled(form.installedFamilies().indexOf("Flex"));
    child<QTabWidget>(form, "PageControl1")->setCurrentIndex(4);
    QVERIFY(page->showFileAction()->isEnabled() && page->copyPathAction()->isEnabled());
    // The caret at the summary: the family's first file.
    page->copyPathAction()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), fonts + QStringLiteral("flex-italic.ttf"));

    auto *view = child<QTextEdit>(form, "RichEditInfo");
    const auto caretAt = [&](const QString &line) {
        const QTextBlock block = view->document()->find(line).block();
        QVERIFY(block.isValid());
        QTextCursor cursor(block);
        view->setTextCursor(cursor);
    };
    // In the roman's naming records, then in the italic's section, then the roman's.
    caretAt(QStringLiteral("Font Subfamily - Regular"));
    QTest::mouseClick(showButton, Qt::LeftButton);
    caretAt(QStringLiteral("Font file - flex-italic.ttf"));
    page->showFileAction()->trigger();
    caretAt(QStringLiteral("Font file - flex.ttf"));
    page->showFileAction()->trigger();
    page->copyPathAction()->trigger();
    QCOMPARE(shown, (QStringList{fonts + QStringLiteral("flex.ttf"), fonts + QStringLiteral("flex-italic.ttf"),
                                 fonts + QStringLiteral("flex.ttf")}));
    QCOMPARE(QGuiApplication::clipboard()->text(), fonts + QStringLiteral("flex.ttf"));

    // A family with no readable file names none: the commands are off.
    form.cursor().selectInstalled(form.installedFamilies().indexOf("Default"));
    child<QTabWidget>(form, "PageControl1")->setCurrentIndex(0);
    child<QTabWidget>(form, "PageControl1")->setCurrentIndex(4);
    QVERIFY(view->toPlainText().startsWith(QLatin1String("Info about")));
    QVERIFY(!page->showFileAction()->isEnabled() && !page->copyPathAction()->isEnabled());
    FormFixture::close(form);
}

// With no file manager to answer, the person hears of it and may copy the
// path instead; nothing is said when one answers.
void TestInfoPage::noFileManagerOffersToCopyThePath_data()
{
    QTest::addColumn<bool>("reached");
    QTest::addColumn<bool>("copy"); // the person's answer
    QTest::newRow("a file manager answers") << true << true;
    QTest::newRow("none answers, path copied") << false << true;
    QTest::newRow("none answers, closed") << false << false;
}

void TestInfoPage::noFileManagerOffersToCopyThePath()
{
    QFETCH(bool, reached);
    QFETCH(bool, copy);
    FormFixture f;
    const auto created = f.create(flexFonts(f));
    TFormDrumo &form = *created;
    const QString file = f.env.root() + QStringLiteral("/fonts/flex-italic.ttf");
    auto *page = child<InfoPage>(form, "TabSheetInfo");
    std::function<void()> answer;
    page->setFileShower([&](const QString &, std::function<void()> unreachable) { answer = std::move(unreachable); });
    f.prompts.copyPath = copy;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    form.cursor().selectInstalled(form.installedFamilies().indexOf("Flex"));
    child<QTabWidget>(form, "PageControl1")->setCurrentIndex(4);
    page->showFileAction()->trigger();
    QVERIFY(answer);
    QCOMPARE(f.prompts.unreachable, QStringList()); // nothing before the answer comes
    if (!reached)
        answer();
    QCOMPARE(f.prompts.unreachable, reached ? QStringList() : QStringList{file});
    QCOMPARE(QGuiApplication::clipboard()->text(), !reached && copy ? file : QStringLiteral("before"));
    FormFixture::close(form);
}

QTEST_MAIN(TestInfoPage)
#include "tst_infopage.moc"
