// Proofs saved as PDF and read back with poppler's tools: the faces
// embedded (and the one that may not be, drawn as outlines), the names,
// samples, characters and facts as text.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "fontlist/ShownRows.h"
#include "views/Proof.h"

#include "FixtureFonts.h"
#include "FormFixture.h"
#include "SfntBuilder.h"
#include "TestFiles.h"
#include "TestText.h"

#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The faces of these tests:
//   Latin Face    printable ASCII, embedding installable
//   Thai Face     Thai letters and digits
//   Locked Face   printable ASCII, fsType 0x0002: restricted, never embedded
//   Print Face    printable ASCII, fsType 0x0006: restricted yet "preview and
//                 print" too, which an older font may set: the more
//                 permissive applies, so it is embedded
struct Fonts
{
    // big: with "Big Face" too, 20,000 ideographs.
    explicit Fonts(bool big = false)
    {
        // The root has to be set before the first add(), which builds its paths from it.
        root = dir.path().toStdString();
        // The run from 4E00 to 4E00 + 19999 holds both ends, which makes 20,000 characters. They
        // are left out by default because just the progress test needs so long a proof.
        if (big)
            add("big.ttf", SfntBuilder::withFamily("Big Face").setCharacters(codeRun(0x4E00, 0x4E00 + 19999).toStdString()));
        // 0x20 to 0x7E, both included, is 0x7E - 0x20 + 1 = 95 characters, the number the family
        // proof of Locked Face must state.
        const std::string ascii = codeRun(0x20, 0x7E).toStdString();
        add("latin.ttf", SfntBuilder::withFamily("Latin Face").setCharacters(ascii));
        // The two Thai runs hold 58 and 29 characters, 87 together; the gap between them is
        // unassigned in Unicode. With the space, which belongs to Basic Latin, the face has 88 in
        // 2 blocks.
        add("thai.ttf", SfntBuilder::withFamily("Thai Face")
                            .setCharacters((QStringLiteral(" ") + codeRun(0x0E01, 0x0E3A) + codeRun(0x0E3F, 0x0E5B)).toStdString()));
        add("locked.ttf", SfntBuilder::withFamily("Locked Face").setCharacters(ascii).setFsType(0x0002));
        add("print.ttf", SfntBuilder::withFamily("Print Face").setCharacters(ascii).setFsType(0x0006));
        // The configuration lists the faces made here and those of the fixture, with a cache under
        // the same temporary root, so it does not depend on the machine's own font directories.
        ok = ok && writeFontconfigConf(root / "fonts.conf", {root / "fonts", TestEnv::fixtureDir().toStdString() + "/fonts"},
                                       root / "cache");
    }
    // Once a write fails, ok stays false and the later ones are skipped. A constructor cannot
    // report a test failure, so the tests check ok themselves.
    void add(const std::string &file, const SfntBuilder &font) { ok = ok && writeFile(root / "fonts" / file, font.build()); }
    QString conf() const { return QString::fromStdString((root / "fonts.conf").string()); }

    // The directory is deleted with this object, so a Fonts must outlive each World that reads its
    // configuration.
    QTemporaryDir dir;
    std::filesystem::path root;
    bool ok = true;
};

// Gone Face is made by none of the calls above: it stands for a selected family that is not
// installed.
const QByteArray Selected = "Latin Face\r\nThai Face\r\nLocked Face\r\nPrint Face\r\nGone Face\r\n";

QString run(const QString &tool, const QString &pdf, QStringList args = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A UTF-8 locale keeps the tools' output readable as UTF-8 whatever the session uses; Thai
    // text would otherwise depend on it.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    args << pdf;
    // The file name must come after the options, and the dash after it sends pdftotext's result to
    // standard output instead of a file beside the PDF.
    if (tool == QLatin1String("pdftotext"))
        args << QStringLiteral("-");
    process.start(tool, args);
    // A failure comes back as text and not as an empty string, so that the checks that print this
    // text show the reason.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The names of the fonts the PDF lists (pdffonts' first column, past a
// subset tag), each of them embedded: a name not embedded is listed as
// "name (not embedded)".
QStringList embedded(const QString &pdf)
{
    QStringList names;
    const QStringList lines = run(QStringLiteral("pdffonts"), pdf).split(u'\n');
    // The first two lines are the table's heading and its rule, not fonts.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList columns = lines[i].split(u' ', Qt::SkipEmptyParts);
        // This drops the empty piece left after the last line break, and it keeps the index from
        // the end below within range.
        if (columns.size() < 7)
            continue;
        // name, type (one or two words), encoding, emb, sub, uni, object, ID
        const QString emb = columns.at(columns.size() - 5);
        // The column is counted from the end because a type of two words shifts those after it:
        // emb is the fifth from the last either way. Taking the part after the last plus sign
        // turns ABCDEF+LatinFace into LatinFace, and leaves a name without a tag whole.
        names << columns.front().section(u'+', -1) + (emb == QLatin1String("yes") ? QString() : QStringLiteral(" (not embedded)"));
    }
    return names;
}

bool anyContains(const QStringList &names, const QString &part)
{
    return std::any_of(names.begin(), names.end(), [&](const QString &name) { return name.contains(part); });
}

} // namespace

// The small faces are built once and shared by the tests, which just read them. Each test opens
// its own World on them and writes to its own temporary directory.
class TestProof : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the other slots, and runs none of them if it fails, so missing
    // fonts or tools are reported once.
    void initTestCase();
    void listProofEmbedsEachFaceDrawn();
    void filteredProofShowsTheFamiliesShown();
    void familyProof_data();
    void familyProof();
    void cancelledProofWritesNothing();
    void longProofShowsProgressThatCancels();
    void commandSavesThroughItsKey();

private:
    Fonts m_fonts;
};

void TestProof::initTestCase()
{
    QVERIFY(m_fonts.ok);
    for (const char *tool : {"pdffonts", "pdftotext"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), "poppler-utils is needed");
}

void TestProof::listProofEmbedsEachFaceDrawn()
{
    World w(Selected, 18, m_fonts.conf());
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("list.pdf"));
    // The callback is asked during the work, and its answer true means go on.
    QVERIFY(w.form->saveProofPdf(TFormDrumo::ProofKind::SelectedList, pdf, [](long long, long long) { return true; }));
    QVERIFY(w.fixture.prompts.errors.isEmpty());

    const QStringList fonts = embedded(pdf);
    QVERIFY2(anyContains(fonts, QStringLiteral("LatinFace")), qPrintable(fonts.join(u' ')));
    QVERIFY2(anyContains(fonts, QStringLiteral("ThaiFace")), qPrintable(fonts.join(u' ')));
    QVERIFY2(anyContains(fonts, QStringLiteral("PrintFace")), qPrintable(fonts.join(u' ')));
    // This absence means something because the three checks above have shown that the font list
    // was read.
    QVERIFY2(!anyContains(fonts, QStringLiteral("Locked")), qPrintable(fonts.join(u' ')));
    QVERIFY2(!anyContains(fonts, QStringLiteral("not embedded")), qPrintable(fonts.join(u' ')));

    const QString text = run(QStringLiteral("pdftotext"), pdf);
    for (const char *name : {"Selected list: 5 families", "Latin Face", "Thai Face", "Locked Face", "Print Face", "Gone Face"})
        QVERIFY2(text.contains(QString::fromUtf8(name)), name);
    QVERIFY(text.contains(QChar(0x0E01))); // the Thai face's own sample, as its row draws it
    QVERIFY(text.contains(outlinesNote()));
    // Finding the note is not enough: it may stand in the proof once and not be repeated.
    QCOMPARE(text.count(outlinesNote()), 1);
    QVERIFY(text.contains(notInstalledNote()));
    // Three sizes each of Latin Face and Print Face; Locked Face's are
    // outlines, no text.
    QCOMPARE(text.count(QStringLiteral("AaBbCcDdEeFfGgHhIi")), 6);
    QVERIFY(text.contains(QStringLiteral("Quillmere \u00B7 ")));
    QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
}

void TestProof::filteredProofShowsTheFamiliesShown()
{
    World w(Selected, 18, m_fonts.conf());
    const FamilyCatalogue &catalogue = w.form->installedFamilies();
    std::vector<int> rows{catalogue.indexOf("Thai Face"), catalogue.indexOf("Print Face")};
    // indexOf() gives a negative number for an unknown family, which must not reach the list of
    // rows.
    QVERIFY(rows[0] >= 0 && rows[1] >= 0);
    std::sort(rows.begin(), rows.end()); // as the filter finds them
    // The rows are set on the cursor directly, in place of running a filter, so the test covers
    // the proof alone.
    w.form->cursor().setShownInstalled(std::make_shared<const ShownRows>(rows, catalogue.count()));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("filtered.pdf"));
    QVERIFY(w.form->saveProofPdf(TFormDrumo::ProofKind::Filtered, pdf, [](long long, long long) { return true; }));
    const QString text = run(QStringLiteral("pdftotext"), pdf);
    QVERIFY2(text.contains(QStringLiteral("Installed families with the characters asked for: 2")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Thai Face")));
    QVERIFY(text.contains(QStringLiteral("Print Face")));
    // Latin Face is installed as well, so its absence shows that the proof keeps to the rows set
    // above.
    QVERIFY(!text.contains(QStringLiteral("Latin Face")));
}

void TestProof::familyProof_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("face");      // its name in pdffonts; empty: none
    QTest::addColumn<QStringList>("texts"); // found by pdftotext
    QTest::newRow("Thai") << "Thai Face" << "ThaiFace"
                          << QStringList{QStringLiteral("Zoom"), QStringLiteral("Characters: 88 in 2 blocks"),
                                         QStringLiteral("Thai \u00B7 87"), QStringLiteral("0E01"),
                                         QString(QChar(0x0E01)), QStringLiteral("Summary of \"Thai Face\" Font Family")};
    // An empty face name turns the font check round: the family must not be listed. Its characters
    // are still counted and labelled in ordinary text.
    QTest::newRow("restricted: outlines") << "Locked Face" << ""
                                          << QStringList{outlinesNote(), QStringLiteral("Characters: 95 in 1 block"),
                                                         QStringLiteral("Basic Latin \u00B7 95"),
                                                         QStringLiteral("007E"), QStringLiteral("Restricted")};
}

void TestProof::familyProof()
{
    QFETCH(QString, family);
    QFETCH(QString, face);
    QFETCH(QStringList, texts);
    World w(Selected, 18, m_fonts.conf());
    const int row = w.form->installedFamilies().indexOf(family.toStdString());
    QVERIFY(row >= 0);
    // This kind of proof takes its family from the cursor, so the row has to be selected before
    // saving.
    w.form->cursor().selectInstalled(row);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("family.pdf"));
    long long last = 0, total = 0;
    QVERIFY(w.form->saveProofPdf(TFormDrumo::ProofKind::CurrentFamily, pdf, [&](long long done, long long all) {
        last = done;
        total = all;
        return true;
    }));
    QCOMPARE(last, total); // the progress reaches its end
    const QStringList fonts = embedded(pdf);
    // The first word, Locked, is searched for, since the PDF's font names have no spaces and the
    // full family name could not match.
    if (face.isEmpty())
        QVERIFY2(!anyContains(fonts, family.section(u' ', 0, 0)), qPrintable(fonts.join(u' ')));
    else
        QVERIFY2(anyContains(fonts, face), qPrintable(fonts.join(u' ')));
    const QString text = run(QStringLiteral("pdftotext"), pdf);
    for (const QString &expected : texts)
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in:\n") + text.left(2000)));
}

void TestProof::cancelledProofWritesNothing()
{
    World w(Selected, 18, m_fonts.conf());
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("old.pdf"));
    // The target exists beforehand, so the test can tell a cancelled proof that leaves the file
    // alone from one that empties or removes it.
    QVERIFY(writeAll(pdf, "an older file"));
    int asked = 0;
    // The first call answers true and the second false, so the work is stopped after it has begun
    // and not before.
    QVERIFY(!w.form->saveProofPdf(TFormDrumo::ProofKind::SelectedList, pdf, [&](long long, long long) {
        return ++asked < 2;
    }));
    // Exactly two calls also means that nothing is asked again after the refusal.
    QCOMPARE(asked, 2);
    QCOMPARE(readAll(pdf), QByteArray("an older file"));
    QVERIFY(w.fixture.prompts.errors.isEmpty());
}

void TestProof::longProofShowsProgressThatCancels()
{
    // These faces are made in addition to the shared ones, and declared before the World so that
    // they are deleted after it.
    Fonts fonts(true);
    QVERIFY(fonts.ok);
    World w(Selected, 18, fonts.conf());
    const int row = w.form->installedFamilies().indexOf("Big Face");
    QVERIFY(row >= 0);
    w.form->cursor().selectInstalled(row);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("big.pdf"));
    // The dialog shows from the first step (half a second in use, which a
    // test would have to race), and the person presses Cancel once it has.
    w.form->setProgressDelay(0);
    QString shown;
    QTimer cancel;
    // An interval of 0 fires whenever the event loop is free, so the search for the dialog runs
    // while the save is still going on.
    cancel.setInterval(0);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QProgressDialog *>(window);
            // Waiting for a value above 0 makes sure that some of the work was done before it is
            // cancelled.
            if (dialog && dialog->isVisible() && dialog->value() > 0) {
                shown = dialog->labelText();
                dialog->cancel();
            }
        }
    });
    cancel.start();
    // Without a callback the form shows its own progress dialog, which is what the timer looks
    // for.
    QVERIFY(!w.form->saveProofPdf(TFormDrumo::ProofKind::CurrentFamily, pdf));
    // The save could return false for other reasons; the recorded label proves that the dialog was
    // seen and cancelled.
    QCOMPARE(shown, QStringLiteral("Writing the proof\u2026"));
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(w.fixture.prompts.errors.isEmpty());
}

void TestProof::commandSavesThroughItsKey()
{
    World w(Selected, 18, m_fonts.conf());
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("key.pdf"));
    // The two choosers answer in place of the dialogs, so the key press can run through to the
    // file without a person.
    w.form->setProofChooser([] {
        return TFormDrumo::ProofRequest{TFormDrumo::ProofKind::SelectedList, true};
    });
    // Any request other than the one for the proof gets an empty path, so a wrong request would
    // leave the PDF unwritten and fail the check below.
    w.form->setPathChooser([&](TFormDrumo::PathRequest request) {
        return request == TFormDrumo::PathRequest::ProofPdf ? pdf : QString();
    });
    QTest::keySequence(w.form.get(), QKeySequence(QStringLiteral("Ctrl+P")));
    // A PDF begins with this mark. A file that was not written would not have it either, so one
    // check covers both.
    QVERIFY(readAll(pdf).startsWith("%PDF-"));
    QVERIFY(w.form->findChild<QAction *>(QStringLiteral("MI_Proof")));
}

QTEST_MAIN(TestProof)
#include "tst_proof.moc"
