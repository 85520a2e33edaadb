// Help, the mail and web addresses, the manual that ships with the program
// and the promotional buttons that take turns.
#include "ui/application/HelpLinks.h"
#include "ui/mainwindow/TFormDrumo.h"

#include "FormFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <initializer_list>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The main window with every address it opens recorded, none opened.
struct HelpWorld : World
{
    // opens is the answer given to the window for each address: true for opened, false for a
    // failure. The address is recorded before the answer, so a refused one counts as well.
    explicit HelpWorld(bool opens = true)
        : World(FiveSelected)
    {
        // The opener holds a pointer to this object, so a HelpWorld has to stay where it was built
        // while its window can still call it. The tests keep it as a local and pass it by
        // reference.
        form->setUrlOpener([this, opens](const QUrl &url) {
            opened << url;
            return opens;
        });
    }
    QList<QUrl> opened;
};

// Stands for the manual in the data rows, because its real path is known only at run time. It is
// compared as a marker and is not itself an address.
const QString Manual = QStringLiteral("<the manual>");

// Gives a command the way a person would. how is "F1", the Help button's name, or else the exact
// object name of a QAction: the last branch uses what findChild returns without a check.
void run(HelpWorld &w, const QString &how)
{
    if (how == QLatin1String("F1"))
        QTest::keyClick(w.form.get(), Qt::Key_F1);
    else if (how == QLatin1String("ToolButtonHelp1"))
        QTest::mouseClick(child<QToolButton>(*w.form, "ToolButtonHelp1"), Qt::LeftButton, {}, QPoint(8, 19));
    else
        w.form->findChild<QAction *>(how)->trigger();
}

// A file that can't be opened reads as empty text, so the callers' searches for known words fail
// instead of passing unnoticed.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeFile(const QString &path)
{
    // Opening a file for writing doesn't create its folders. The result needs no check here, as
    // the open fails if the folder is missing.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("<!DOCTYPE html>") > 0;
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandsOpenTheirAddresses_data();
    void commandsOpenTheirAddresses();
    void manualIsFoundBesideTheProgram_data();
    void manualIsFoundBesideTheProgram();
    void failureToOpenShowsNoMessage();
    void manualExplainsEveryTabAndShortCut();
    void promotionalButtonsTakeTurns();
};

// Three rows lead to the one manual, by key, button and menu item. In the mail address arg()
// replaces only the lowest numbered marker, %1, so the %20 in the subject stays as an encoded
// space.
void TestHelp::commandsOpenTheirAddresses_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("url");
    QTest::newRow("F1")               << "F1"               << Manual;
    QTest::newRow("Help button")      << "ToolButtonHelp1"  << Manual;
    QTest::newRow("Help item")        << "MI_Help"          << Manual;
    // The addresses are the build's: a packager sets them.
    QTest::newRow("Send E-mail")      << "MI_SendEmail"
                                      << QStringLiteral("mailto:%1?subject=Quillmere%202.0").arg(links::SupportAddress);
    QTest::newRow("Visit Web Site")   << "MI_VisitHomePage" << links::HomePage;
    QTest::newRow("first promotion")  << "Promo1"           << links::Promo1Page;
    QTest::newRow("second promotion") << "Promo2"           << links::Promo2Page;
}

void TestHelp::commandsOpenTheirAddresses()
{
    QFETCH(QString, how);
    QFETCH(QString, url);
    HelpWorld w;
    run(w, how);
    // Exactly one: a command wired up twice would fail here, and front() needs a list that isn't
    // empty.
    QCOMPARE(w.opened.size(), 1);
    const QUrl asked = w.opened.front();
    if (url == Manual) {
        // The manual that the build put beside the program.
        QVERIFY2(asked.isLocalFile(), qPrintable(asked.toString()));
        QCOMPARE(QFileInfo(asked.toLocalFile()).fileName(), QStringLiteral("manual.html"));
        QVERIFY(readText(asked.toLocalFile()).contains(QLatin1String("<title>Quillmere")));
    } else {
        // Fully encoded, since the default form of toString() would turn the subject's %20 into a
        // space and no longer match the row.
        QCOMPARE(asked.toString(QUrl::FullyEncoded), url);
    }
}

void TestHelp::manualIsFoundBesideTheProgram_data()
{
    // Files laid out around <root>/<program folder>.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("found"); // relative to <root>; empty: no manual, no address
    QTest::addColumn<QString>("open");  // a folder that everyone may write to
    const QString bin = QStringLiteral("bin");
    const QString installed = QStringLiteral("share/quillmere/manual.html");
    const QString beside = QStringLiteral("bin/manual.html");
    QTest::newRow("installed in the prefix")  << bin << QStringList{installed}         << installed << QString();
    QTest::newRow("beside the program")       << bin << QStringList{beside}            << beside    << QString();
    QTest::newRow("both: the one beside")     << bin << QStringList{beside, installed} << beside    << QString();
    // The same manual as in the first row, with only the program's folder name changed: a share
    // folder next to a folder not called bin doesn't count as its prefix.
    QTest::newRow("unpacked folder: not a prefix's")
        << QStringLiteral("quillmere-2.0") << QStringList{installed} << QString() << QString();
    QTest::newRow("unpacked folder, manual beside")
        << QStringLiteral("quillmere-2.0") << QStringList{QStringLiteral("quillmere-2.0/manual.html"), installed}
        << QStringLiteral("quillmere-2.0/manual.html") << QString();
    QTest::newRow("elsewhere: none")          << bin << QStringList{QStringLiteral("share/doc/manual.html")}
                                              << QString() << QString();
    // Here manual.html is itself a folder holding index.html, so a path that merely exists isn't
    // enough.
    QTest::newRow("a folder of that name")    << bin << QStringList{installed + QStringLiteral("/index.html")}
                                              << QString() << QString();
    // A prefix like /tmp, where anyone may have made the share folder.
    QTest::newRow("share folder open to all") << bin << QStringList{installed} << QString()
                                              << QStringLiteral("share");
    // Only the inner folder is open this time, so checking share alone would not pass this row.
    QTest::newRow("manual's folder open to all") << bin << QStringList{installed} << QString()
                                                 << QStringLiteral("share/quillmere");
    QTest::newRow("open share, manual beside") << bin << QStringList{beside, installed} << beside
                                               << QStringLiteral("share");
}

void TestHelp::manualIsFoundBesideTheProgram()
{
    QFETCH(QString, program);
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    QFETCH(QString, open);
    QTemporaryDir root;
    // Made separately, because in some rows no file lies in the program's folder and nothing else
    // would create it.
    QDir().mkpath(root.filePath(program));
    for (const QString &file : files)
        QVERIFY(writeFile(root.filePath(file)));
    if (!open.isEmpty()) {
        // Done after the files are written. The bits are added to those the folder has, so its
        // owner can still read it and the manual is refused for the open folder alone.
        QFile folder(root.filePath(open));
        QVERIFY(folder.setPermissions(folder.permissions() | QFileDevice::WriteOther | QFileDevice::ExeOther));
    }
    const QUrl url = links::manualUrl(root.filePath(program));
    // The expected path has its symbolic links resolved, so manualUrl must answer in that form
    // even if the temporary folder is reached through a link.
    if (found.isEmpty())
        QVERIFY2(url.isEmpty(), qPrintable(url.toString()));
    else
        QCOMPARE(url, QUrl::fromLocalFile(QFileInfo(root.filePath(found)).canonicalFilePath()));
}

void TestHelp::failureToOpenShowsNoMessage()
{
    HelpWorld w(false);
    // Any message box would be a second window, or wait for an answer.
    for (const char *how : {"F1", "MI_SendEmail", "MI_VisitHomePage", "Promo1", "Promo2"})
        run(w, QString::fromLatin1(how));
    // A refusal doesn't stop later commands: all five reached the opener.
    QCOMPARE(w.opened.size(), 5);
    // Lets a window that was only queued appear before the search for one.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(window == w.form.get() || !window->isVisible(), qPrintable(window->objectName()));
    QVERIFY(w.form->isVisible());
}

void TestHelp::manualExplainsEveryTabAndShortCut()
{
    HelpWorld w;
    w.form->actions().Help->trigger();
    QCOMPARE(w.opened.size(), 1);
    const QString html = readText(w.opened.front().toLocalFile());
    QTextDocument document;
    document.setHtml(html);
    const QString text = document.toPlainText();
    QVERIFY(text.contains(QLatin1String("Quillmere")));

    // A section for every tab, under the tab's own caption, in the contents;
    // "The window" counts the tabs and names each.
    const auto *pages = w.pages();
    // Cuts out the text between the tags. If <nav> is missing the result is empty, and the link
    // checks below fail.
    const QString contents = html.section(QStringLiteral("<nav>"), 1).section(QStringLiteral("</nav>"), 0, 0);
    const QString window = html.section(QStringLiteral("<h2 id=\"window\">"), 1).section(QStringLiteral("<h2"), 0, 0);
    // The index is the number: with six tabs, counts[6] makes the text looked for "six tabs". The
    // check below keeps the index inside the list.
    const QStringList counts{QStringLiteral("no"), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                             QStringLiteral("four"), QStringLiteral("five"), QStringLiteral("six"), QStringLiteral("seven")};
    QVERIFY(pages->count() < counts.size());
    QVERIFY2(window.contains(counts[pages->count()] + QStringLiteral(" tabs")), qPrintable(window));
    // count() includes tabs hidden by the settings, so the manual has to cover those too.
    for (int i = 0; i < pages->count(); ++i) {
        // Escaped for the pattern only, so that a caption with a character special to regular
        // expressions is matched literally. The heading's captured id then has to be a link target
        // in the contents.
        const QString caption = QRegularExpression::escape(pages->tabText(i));
        const QRegularExpressionMatch heading =
            QRegularExpression(QStringLiteral("<h2 id=\"([^\"]+)\">%1</h2>").arg(caption)).match(html);
        QVERIFY2(heading.hasMatch(), qPrintable(pages->tabText(i)));
        QVERIFY2(contents.contains(QStringLiteral("<a href=\"#%1\">").arg(heading.captured(1))), qPrintable(pages->tabText(i)));
        QVERIFY2(window.contains(QStringLiteral("<b>%1</b>").arg(pages->tabText(i))), qPrintable(pages->tabText(i)));
    }
    // Every short cut, as the menus show it.
    int shortcuts = 0;
    // Named through QWidget because the window's own actions() returns its ActionList1 and hides
    // the one that lists the attached actions.
    for (const QAction *action : w.form->QWidget::actions()) {
        for (const QKeySequence &keys : action->shortcuts()) {
            const QString name = keys.toString(QKeySequence::PortableText);
            QVERIFY2(text.contains(name), qPrintable(action->objectName() + QStringLiteral(": ") + name));
            ++shortcuts;
        }
    }
    // With no short cuts found, the loops would pass without checking anything.
    QVERIFY(shortcuts > 0);
}

void TestHelp::promotionalButtonsTakeTurns()
{
    HelpWorld w;
    auto *timer = w.form->findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 15000);
    const ActionList1 &a = w.form->actions();
    const auto *bar = child<QToolBar>(*w.form, "ToolBar1");
    // One digit for each promotion, 1 for visible, with a ? after it if the button disagrees with
    // its action. "10" means that only the first shows; a ? matches no expected state.
    const auto shown = [&] {
        QString state;
        for (QAction *promo : {a.Promo1, a.Promo2}) {
            state += promo->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
            // The button on the tool bar shown follows its action.
            if (bar->widgetForAction(promo)->isVisible() != promo->isVisible())
                state += QLatin1Char('?');
        }
        return state;
    };
    // Both hidden at start, then the first, the second, the first...
    const QStringList expected{QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("01"),
                               QStringLiteral("10"), QStringLiteral("01")};
    // The buttons come and go beside the others: nothing else moves.
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    const auto *pages = child<QWidget>(*w.form, "PageControl1");
    // Taken once the window is exposed, when its layout has its real size, and while both buttons
    // are still hidden.
    const QRect pagesAt = pages->geometry();
    QStringList seen{shown()};
    // The first state is already in seen, so four ticks complete the five expected.
    for (int tick = 1; tick < expected.size(); ++tick) {
        // Emits the timer's signal by name, which runs the connected code at once instead of after
        // 15 seconds.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCoreApplication::processEvents(); // the tool bar lays its buttons out
        QCoreApplication::processEvents(); // and the window its bars
        seen << shown();
        QCOMPARE(pages->geometry(), pagesAt);
    }
    QCOMPARE(seen, expected);
    // Showing a promotion must not open its page; only the command does.
    QVERIFY(w.opened.isEmpty());
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
