// The faces of opened font files in the main window's detail tabs: each
// drawn as itself beside an installed family of its name, stepped through
// with the other opened faces, and gone when its file is closed.
#include "ui/mainwindow/TFormDrumo.h"

#include "fontlist/FontCursor.h"
#include "ui/mainwindow/ActionList.h"
#include "ui/pages/CharMapPage.h"
#include "ui/windows/FilesWindow.h"
#include "ui/windows/OpenedFacesModel.h"
#include "ui/pages/RepertoirePage.h"
#include "ui/painting/RepertoireView.h"
#include "ui/application/SampleTextStore.h"
#include "views/RepertoireGrid.h"

#include "FormFixture.h"
#include "Ink.h"
#include "SfntBuilder.h"
#include "TestText.h"
#include "TextRecorder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QRawFont>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace quillmere;
using namespace quillmere::test;

namespace {

constexpr int kPixels = 100;

// "Quill Sans" is installed (the fixture set) with taller boxes; the
// opened file carries its name with boxes 0.3 em tall and Thai letters.
struct OpenedWorld
{
    OpenedWorld()
    {
        form = fixture.create();
        sans = dir.filePath(QStringLiteral("Quill Sans ü.ttf"));
        thai = dir.filePath(QStringLiteral("quill-thai.ttf"));
        ok = writeAll(sans, toQt(SfntBuilder::withFamily("Quill Sans").setGlyphHeight(300)
                                      .setCharacters("HAB\u0E01\u0E02").build()))
             && writeAll(thai, toQt(SfntBuilder::withFamily("Quill Thai").setGlyphHeight(600)
                                        .setCharacters("\u0E01\u0E02\u0E03").build()));
        form->openFontFiles({sans, thai});
        ok = ok && form->filesWindow() && form->openedFaces()->rowCount() == 2;
        // The file opened last is current; the tests start from the first.
        if (ok)
            files()->setCurrentIndex(files()->model()->index(0, 0));
    }
    [[nodiscard]] QTabWidget *tabs() const { return child<QTabWidget>(*form, "PageControl1"); }
    [[nodiscard]] QListView *files() const { return form->filesWindow()->list(); }
    [[nodiscard]] std::string family(int row) const { return form->openedFaces()->families().at(std::size_t(row)); }
    [[nodiscard]] std::string current() const { return form->cursor().CurrentFontName(); }

    FormFixture fixture;
    std::unique_ptr<TFormDrumo> form;
    QTemporaryDir dir;
    QString sans, thai;
    bool ok = false;
};

} // namespace

class TestOpenedFaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void detailTabsFollowTheChosenFace_data();
    void detailTabsFollowTheChosenFace();
    void showBringsTheFaceToZoom();
    void filesRowsDrawWhatTheirFaceCan();
    void openedFaceIsDrawnAsItself();
    void everyFormatIsDrawnByItsName_data();
    void everyFormatIsDrawnByItsName();
    void stepsGoThroughTheOpenedFaces();
    void closingGivesBackTheInstalledList();
    void fileJustOpenedIsTheCurrentRow();
    void filesRowsDrawThePersonsText();
};

void TestOpenedFaces::detailTabsFollowTheChosenFace_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("Zoom") << 2;
    QTest::newRow("CharMap") << 3;
    QTest::newRow("Info") << 4;
    QTest::newRow("Characters") << 5;
}

void TestOpenedFaces::detailTabsFollowTheChosenFace()
{
    QFETCH(int, page);
    OpenedWorld w;
    QVERIFY(w.ok);
    const std::string installed = w.current();
    w.tabs()->setCurrentIndex(page);
    // A click in the Files window moves the shown tab to that face.
    w.files()->setCurrentIndex(w.files()->model()->index(1, 0));
    QVERIFY(w.form->cursor().CurrentFromOpened());
    QCOMPARE(w.current(), w.family(1));
    QVERIFY(w.current() != installed);
    QCOMPARE(w.tabs()->currentIndex(), page);
    const QString family = QString::fromStdString(w.family(1));
    QVERIFY2(family.startsWith(QStringLiteral("Quill Thai")) && family.contains(QStringLiteral("quill-thai.ttf")),
             qPrintable(family));

    switch (page) {
    case 2: {
        auto *zoom = w.tabs()->widget(page)->findChild<QTextEdit *>();
        QCOMPARE(zoom->document()->defaultFont().families(), QStringList{family});
        break;
    }
    case 3: {
        // A character copied names the file's family, the one other programs know.
        w.form->actions().CopyCharacter->trigger();
        const QMimeData *clip = QApplication::clipboard()->mimeData();
        QVERIFY(clip && clip->data(QStringLiteral("text/rtf")).contains("Quill Thai;"));
        break;
    }
    case 4: {
        const QString text = w.tabs()->widget(page)->findChild<QTextEdit *>()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Location - ") + w.thai), qPrintable(text));
        // The file's own names, and the face's figures and languages.
        QVERIFY2(text.contains(QStringLiteral("Quill Thai")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Thai")) && text.contains(QStringLiteral("Languages")), qPrintable(text));
        break;
    }
    case 5: {
        const RepertoireGrid &grid = w.form->findChild<RepertoirePage *>()->view()->grid();
        QVERIFY(grid.contains(U'\u0E03'));
        QVERIFY(!grid.contains(U'H'));
        break;
    }
    }
    // On a list tab a click only chooses within the Files window.
    w.tabs()->setCurrentIndex(0);
    const std::string listed = w.current();
    w.files()->setCurrentIndex(w.files()->model()->index(0, 0));
    QCOMPARE(w.current(), listed);
    QCOMPARE(w.tabs()->currentIndex(), 0);
}

void TestOpenedFaces::showBringsTheFaceToZoom()
{
    OpenedWorld w;
    QVERIFY(w.ok);
    w.files()->setCurrentIndex(w.files()->model()->index(1, 0));
    w.form->filesWindow()->findChild<QPushButton *>(QStringLiteral("ButtonShowFace"))->click();
    QCOMPARE(w.tabs()->currentIndex(), 2);
    QCOMPARE(w.current(), w.family(1));
}

void TestOpenedFaces::filesRowsDrawWhatTheirFaceCan()
{
    OpenedWorld w;
    QVERIFY(w.ok);
    // Neither face has the Latin sample's letters: each row draws letters
    // of its own.
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = w.files()->model()->index(row, 0);
        const QString sample = index.data(OpenedFacesModel::SampleRole).toString();
        const auto face = index.data(OpenedFacesModel::RawFaceRole).value<QRawFont>();
        QVERIFY(!sample.trimmed().isEmpty() && sample != OpenedFacesModel::Sample);
        for (const QChar c : sample)
            QVERIFY2(c == u' ' || face.supportsCharacter(c), qPrintable(sample));
        // Once drawn, the face is handed to Qt; the row is then drawn as
        // text by the face's name, so that Qt shapes it (joined Arabic,
        // Indic clusters), not glyph by glyph.
        (void)paintedText(w.files(), index);
        QTRY_COMPARE(index.data(OpenedFacesModel::QtFamilyRole).toString(),
                     index.data(OpenedFacesModel::FamilyRole).toString());
        QVERIFY2(paintedText(w.files(), index).contains(sample), qPrintable(paintedText(w.files(), index)));
    }
    QVERIFY(w.files()->model()->index(1, 0).data(OpenedFacesModel::SampleRole).toString().contains(QChar(0x0E01)));
}

void TestOpenedFaces::openedFaceIsDrawnAsItself()
{
    OpenedWorld w;
    QVERIFY(w.ok);
    w.tabs()->setCurrentIndex(2);
    w.files()->setCurrentIndex(w.files()->model()->index(1, 0));
    w.files()->setCurrentIndex(w.files()->model()->index(0, 0));
    const QString family = QString::fromStdString(w.current());
    QVERIFY(family.startsWith(QStringLiteral("Quill Sans")));
    // Qt draws the name the views use in the file's face, and the installed
    // family of the same name in its own.
    const int own = familyInk(family, QStringLiteral("HHH"), kPixels);
    const int installed = familyInk(QStringLiteral("Quill Sans"), QStringLiteral("HHH"), kPixels);
    QVERIFY2(qAbs(own - 30) <= 2, qPrintable(QString::number(own)));
    QVERIFY2(qAbs(installed - own) > 10, qPrintable(QStringLiteral("%1 %2").arg(installed).arg(own)));
}

void TestOpenedFaces::everyFormatIsDrawnByItsName_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("ink"); // pixel rows of "HHH" at 100 pixels
    const FontBytes ttf = SfntBuilder::withFamily("Quill Sans").setGlyphHeight(300).build();
    QTest::newRow("TrueType") << toQt(ttf) << 0 << 30;
    QTest::newRow("WOFF") << toQt(SfntBuilder::toWoff(ttf)) << 0 << 30;
    QTest::newRow("WOFF2") << toQt(SfntBuilder::toWoff2(ttf)) << 0 << 30;
    QTest::newRow("collection, second face")
        << toQt(SfntBuilder::buildCollection({SfntBuilder::withFamily("Quill Sans", "Light").setGlyphHeight(200),
                                              SfntBuilder::withFamily("Quill Sans", "Bold").setGlyphHeight(700)}))
        << 1 << 70;
}

void TestOpenedFaces::everyFormatIsDrawnByItsName()
{
    QFETCH(QByteArray, file);
    QFETCH(int, row);
    QFETCH(int, ink);
    FormFixture fixture;
    auto form = fixture.create();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opened.font"));
    QVERIFY(writeAll(path, file));
    form->openFontFiles({path});
    QVERIFY(form->openedFaces()->rowCount() > row);
    form->chooseOpenedFace(row, true);
    const QString family = QString::fromStdString(form->cursor().CurrentFontName());
    QCOMPARE(family, form->openedFaces()->index(row).data(OpenedFacesModel::FamilyRole).toString());
    const int drawn = familyInk(family, QStringLiteral("HHH"), kPixels);
    QVERIFY2(qAbs(drawn - ink) <= 2, qPrintable(QString::number(drawn)));
    // A face with the program's sample letters draws them in its row.
    QCOMPARE(form->openedFaces()->index(row).data(OpenedFacesModel::SampleRole).toString(), OpenedFacesModel::Sample);
    // Info reads the file's own names, whatever the file is called and
    // however its tables are packed.
    const QString info = form->openedFaces()->index(row).data(OpenedFacesModel::InfoRole).toString();
    QVERIFY2(info.contains(QStringLiteral("Quill Sans")), qPrintable(info));
}

void TestOpenedFaces::stepsGoThroughTheOpenedFaces()
{
    OpenedWorld w;
    QVERIFY(w.ok);
    w.tabs()->setCurrentIndex(2);
    w.files()->setCurrentIndex(w.files()->model()->index(1, 0));
    QVERIFY(!w.form->actions().NextFont->isEnabled());
    QVERIFY(w.form->actions().PreviousFont->isEnabled());
    w.form->PreviousFontExecute();
    QCOMPARE(w.current(), w.family(0));
    // The Files window follows, and a step never leaves the opened faces.
    QCOMPARE(w.files()->currentIndex().row(), 0);
    QVERIFY(!w.form->actions().PreviousFont->isEnabled());
    w.form->PreviousFontExecute();
    QCOMPARE(w.current(), w.family(0));
    w.form->NextFontExecute();
    QCOMPARE(w.current(), w.family(1));
}

void TestOpenedFaces::closingGivesBackTheInstalledList()
{
    OpenedWorld w;
    QVERIFY(w.ok);
    const std::string installed = w.current();
    w.tabs()->setCurrentIndex(2);
    w.files()->setCurrentIndex(w.files()->model()->index(1, 0));
    // Closing the current face's file: the face in its place is current.
    w.form->filesWindow()->findChild<QPushButton *>(QStringLiteral("ButtonCloseFile"))->click();
    QCOMPARE(w.form->openedFaces()->rowCount(), 1);
    QVERIFY(w.form->cursor().CurrentFromOpened());
    QCOMPARE(w.current(), w.family(0));
    w.form->filesWindow()->findChild<QPushButton *>(QStringLiteral("ButtonCloseAll"))->click();
    QVERIFY(w.form->cursor().CurrentFromAll());
    QCOMPARE(w.current(), installed);
    auto *zoom = w.tabs()->widget(2)->findChild<QTextEdit *>();
    QCOMPARE(zoom->document()->defaultFont().families(), QStringList{QString::fromStdString(installed)});
}

void TestOpenedFaces::fileJustOpenedIsTheCurrentRow()
{
    OpenedWorld w;
    QVERIFY(w.ok);
    const std::string installed = w.current();
    QTemporaryDir dir;
    const QString pair = dir.filePath(QStringLiteral("pair.ttc"));
    QVERIFY(writeAll(pair, toQt(SfntBuilder::buildCollection({SfntBuilder::withFamily("Quill Pair", "Regular"),
                                                               SfntBuilder::withFamily("Quill Pair", "Bold")}))));
    w.form->openFontFiles({pair});
    // Its first face, after the two faces opened before.
    QCOMPARE(w.files()->currentIndex().row(), 2);
    QVERIFY(w.form->filesWindow()->isVisible());
    // Only the row: the current font stays until the person chooses.
    QCOMPARE(w.current(), installed);
    w.form->openFontFiles({w.sans});
    QCOMPARE(w.files()->currentIndex().row(), 0);
    w.form->chooseOpenedFace(1, true);
    QVERIFY(w.form->filesWindow()->isVisible());
}

void TestOpenedFaces::filesRowsDrawThePersonsText()
{
    OpenedWorld w;
    QVERIFY(w.ok);
    const QString own = QStringLiteral("\u0E01\u0E02");
    w.form->sampleText().setTyped(own);
    for (int row = 0; row < 2; ++row)
        QCOMPARE(w.files()->model()->index(row, 0).data(OpenedFacesModel::SampleRole).toString(), own);
    w.form->sampleText().setTyped(QString());
    QVERIFY(w.files()->model()->index(1, 0).data(OpenedFacesModel::SampleRole).toString() != own);
}

QTEST_MAIN(TestOpenedFaces)
#include "tst_openedfaces.moc"
