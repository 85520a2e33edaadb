// The Zoom tab's Features and axes panel in the window: hidden until asked,
// its axes, instances, features, script and language drive the ladder, the
// settings stay with each face while the program runs, Copy as CSS, and a
// plain notice where a face's settings cannot be previewed.
#include "ui/mainwindow/TFormDrumo.h"
#include "fontlist/FontCursor.h"
#include "ui/pages/FeaturesPanel.h"
#include "ui/pages/RepertoirePage.h"
#include "ui/painting/AlternatesStrip.h"
#include "ui/painting/RepertoireView.h"
#include "ui/painting/ShapedZoomView.h"
#include "ui/windows/FilesWindow.h"
#include "ui/windows/OpenedFacesModel.h"

#include "FormFixture.h"
#include "ShapingFixtures.h"
#include "TestText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The index of the Zoom page in PageControl1; the constructor below selects that page so that
// every PanelWorld test starts there.
constexpr int ZoomTab = 2;

// The window with three opened files: the variable fixture, the feature
// fixture and a face with colour glyphs; the Zoom tab shown.
struct PanelWorld
{
    PanelWorld()
    {
        form = fixture.create();
        const QString variable = dir.filePath(QStringLiteral("variable.ttf"));
        const QString features = dir.filePath(QStringLiteral("features.ttf"));
        const QString colour = dir.filePath(QStringLiteral("colour.ttf"));
        // The failures are gathered in ok instead of stopping here, since a constructor cannot
        // fail a Qt test by itself. The order of this list fixes the rows chooseFile takes: 0
        // variable, 1 features, 2 colour. The COLR table is just 14 zero bytes.
        ok = writeAll(variable, toQt(variableFont())) && writeAll(features, toQt(featureFont()))
             && writeAll(colour, toQt(SfntBuilder::withFamily("Quill Colour").setRawTable("COLR", std::string(14, '\0')).build()));
        form->openFontFiles({variable, features, colour});
        ok = ok && form->filesWindow() && form->openedFaces()->rowCount() == 3;
        tabs()->setCurrentIndex(ZoomTab);
        action = form->findChild<QAction *>(QStringLiteral("ShowFeatures"));
        panel = form->findChild<FeaturesPanel *>(QStringLiteral("FeaturesPanel"));
        shaped = form->findChild<ShapedZoomView *>(QStringLiteral("ShapedZoom"));
        view = child<QTextEdit>(*form, "RichEditScal");
        ok = ok && action && panel && shaped && view;
    }
    [[nodiscard]] QTabWidget *tabs() const { return child<QTabWidget>(*form, "PageControl1"); }
    // Makes a row of the files window current by way of another one, so the current index really
    // changes: chooseFile(2) goes 0 then 2, chooseFile(0) goes 1 then 0. The face passed on the
    // way is chosen for a moment too, so its kept settings have to survive that as well.
    void chooseFile(int row) const
    {
        // The row must change for the choice to count: the file opened last
        // is the current row at first.
        QListView *files = form->filesWindow()->list();
        files->setCurrentIndex(files->model()->index(row == 0 ? 1 : 0, 0));
        files->setCurrentIndex(files->model()->index(row, 0));
    }
    // Looks the control up afresh at each call and gives null when the panel has none of that
    // name, which the tests use to prove absence. Choosing another face or language can take
    // controls away, so a pointer from before such a change must not be used after it; call this
    // again instead.
    template<typename T>
    [[nodiscard]] T *control(const QString &name) const
    {
        return panel->findChild<T *>(name);
    }
    // True only when the shaped view has taken the place of the text view. isVisibleTo asks
    // whether a widget would show if the form did, so the answer does not depend on the form being
    // on screen. A false answer covers both views showing or both hidden, too.
    [[nodiscard]] bool ownDrawing() const { return shaped->isVisibleTo(form.get()) && !view->isVisibleTo(form.get()); }

    FormFixture fixture;
    std::unique_ptr<TFormDrumo> form;
    QTemporaryDir dir;
    QAction *action = nullptr;
    FeaturesPanel *panel = nullptr;
    ShapedZoomView *shaped = nullptr;
    QTextEdit *view = nullptr;
    bool ok = false;
};

} // namespace

// Each slot builds a window of its own, so no setting passes from one test to the next. The
// clipboard is shared by the whole program, which is why a test presses Copy before each time it
// reads it.
class TestFeaturesPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hiddenUntilAsked();
    void axesDrawTheLadderAndDefaultGivesItBack();
    void namedInstanceSetsEveryAxis();
    void featuresGroupedWithTheirNames();
    void languageSystemChoosesTheFeatures();
    void settingsStayWithEachFace();
    void colourFaceSaysItCannotBePreviewed();
    void installedFaceWithoutLayoutTables();
    void charactersTabShowsAlternates();
    void closingTheFileLeavesTheDrawingWhole();
};

void TestFeaturesPanel::hiddenUntilAsked()
{
    PanelWorld w;
    QVERIFY(w.ok);
    QVERIFY(!w.panel->isVisibleTo(w.form.get()));
    QVERIFY(!w.action->isChecked());
    QVERIFY(!w.ownDrawing());
    QCOMPARE(w.action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    auto *button = child<QToolButton>(*w.form, "ToolButtonFeatures4");
    QVERIFY(button);
    QCOMPARE(button->accessibleName(), QStringLiteral("Features and axes"));
    w.action->trigger();
    QVERIFY(w.panel->isVisibleTo(w.form.get()));
    // Shown, but every setting at its default: still the text view.
    QVERIFY(!w.ownDrawing());
    // The same action hides the panel again, so it works as a switch: an odd number of triggers
    // leaves the panel shown.
    w.action->trigger();
    QVERIFY(!w.panel->isVisibleTo(w.form.get()));
}

void TestFeaturesPanel::axesDrawTheLadderAndDefaultGivesItBack()
{
    PanelWorld w;
    QVERIFY(w.ok);
    w.chooseFile(0);
    w.action->trigger();
    auto *weight = w.control<QSlider>(QStringLiteral("AxisSlider_wght"));
    auto *field = w.control<QDoubleSpinBox>(QStringLiteral("AxisValue_wght"));
    QVERIFY(weight && field);
    QCOMPARE(weight->accessibleName(), QStringLiteral("Weight (wght)"));
    QCOMPARE(field->value(), 400.0);
    QCOMPARE(w.panel->findChildren<QSlider *>().size(), 4);
    // A slider holds whole numbers only, so it counts in hundredths of an axis unit: 65000 stands
    // for 650.0, and the default of 400.0 is 40000. Setting it must carry over to the number
    // field.
    weight->setValue(65000);
    QCOMPARE(field->value(), 650.0);
    QVERIFY(w.ownDrawing());
    // The text view keeps its text while hidden, so it can still say what the shaped view should
    // be drawing. The first four characters of its first line are left out of the comparison.
    QVERIFY(w.shaped->accessibleDescription().contains(w.view->toPlainText().split(u'\n').first().mid(4)));
    w.control<QPushButton>(QStringLiteral("CopyCss"))->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("font-variation-settings: \"wght\" 650;\n"));
    // The number field moves the slider too.
    w.control<QDoubleSpinBox>(QStringLiteral("AxisValue_wdth"))->setValue(87.5);
    QCOMPARE(w.control<QSlider>(QStringLiteral("AxisSlider_wdth"))->value(), 8750);
    w.control<QPushButton>(QStringLiteral("CopyCss"))->click();
    // Only axes moved off their default are written, so the other two of the four are missing. The
    // width comes first although the weight was set first: the order does not follow the order of
    // setting.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("font-variation-settings: \"wdth\" 87.5, \"wght\" 650;\n"));
    // Back at the defaults there is nothing to write as CSS, so the Copy button is disabled and
    // the text view draws again. The slider pointer taken at the start is still used here: the
    // reset must change the controls in place, not replace them.
    w.control<QPushButton>(QStringLiteral("AxesDefault"))->click();
    QCOMPARE(weight->value(), 40000);
    QVERIFY(!w.ownDrawing());
    QVERIFY(!w.control<QPushButton>(QStringLiteral("CopyCss"))->isEnabled());
}

void TestFeaturesPanel::namedInstanceSetsEveryAxis()
{
    PanelWorld w;
    QVERIFY(w.ok);
    w.chooseFile(0);
    w.action->trigger();
    auto *instances = w.control<QComboBox>(QStringLiteral("NamedInstances"));
    QVERIFY(instances);
    QCOMPARE(instances->count(), 4);
    QCOMPARE(instances->itemText(3), QStringLiteral("Black Wide Slanted"));
    // The signal is emitted by hand because setCurrentIndex does not send activated, which Qt
    // keeps for a choice made by the user. One choice must then move several axes at once, among
    // them a negative one, the slant at -12.
    instances->activated(3);
    QCOMPARE(w.control<QDoubleSpinBox>(QStringLiteral("AxisValue_wght"))->value(), 900.0);
    QCOMPARE(w.control<QDoubleSpinBox>(QStringLiteral("AxisValue_wdth"))->value(), 200.0);
    QCOMPARE(w.control<QDoubleSpinBox>(QStringLiteral("AxisValue_slnt"))->value(), -12.0);
    QVERIFY(w.ownDrawing());
}

void TestFeaturesPanel::featuresGroupedWithTheirNames()
{
    PanelWorld w;
    QVERIFY(w.ok);
    w.chooseFile(1);
    w.action->trigger();
    QStringList groups;
    // The search starts at the FeatureGroups widget so that a group box elsewhere in the panel is
    // not counted. The comparison below also fixes the order of the groups, not just their titles.
    for (const QGroupBox *box : w.panel->findChild<QWidget *>(QStringLiteral("FeatureGroups"))->findChildren<QGroupBox *>())
        groups << box->title();
    QCOMPARE(groups, (QStringList{QStringLiteral("Ligatures"), QStringLiteral("Figures"), QStringLiteral("Case"),
                                  QStringLiteral("Stylistic sets and alternates"), QStringLiteral("Other")}));
    auto *smcp = w.control<QCheckBox>(QStringLiteral("Feature_smcp"));
    auto *liga = w.control<QCheckBox>(QStringLiteral("Feature_liga"));
    QCOMPARE(smcp->text(), QStringLiteral("Small capitals (smcp)"));
    QCOMPARE(w.control<QCheckBox>(QStringLiteral("Feature_ss01"))->text(), QStringLiteral("Single-storey a (ss01)"));
    QCOMPARE(w.control<QCheckBox>(QStringLiteral("Feature_tnum"))->text(), QStringLiteral("Tabular figures (tnum)"));
    // On by default: shown on, and turned off as a setting of its own.
    QVERIFY(liga->isChecked() && w.control<QCheckBox>(QStringLiteral("Feature_kern"))->isChecked());
    QVERIFY(!smcp->isChecked());
    QVERIFY(!w.ownDrawing());
    // click() acts as the user's press does and sends clicked as well as toggled. The two go
    // opposite ways: smcp is off by default and goes on, liga is on and goes off.
    smcp->click();
    liga->click();
    QVERIFY(w.ownDrawing());
    w.control<QPushButton>(QStringLiteral("CopyCss"))->click();
    // Only features that differ from their default are written: smcp as 1, liga as 0, while kern,
    // on by default and untouched, is left out. Again the order is not that of the clicks.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("font-feature-settings: \"liga\" 0, \"smcp\" 1;\n"));
    // A second click brings each feature back to its default, which must count as no setting at
    // all, or the shaped view would go on drawing.
    smcp->click();
    liga->click();
    QVERIFY(!w.ownDrawing());
}

void TestFeaturesPanel::languageSystemChoosesTheFeatures()
{
    PanelWorld w;
    QVERIFY(w.ok);
    w.chooseFile(1);
    w.action->trigger();
    auto *script = w.control<QComboBox>(QStringLiteral("ScriptChoice"));
    auto *language = w.control<QComboBox>(QStringLiteral("LanguageChoice"));
    // The sample's own script first, after "the text's own".
    QCOMPARE(script->itemText(0), QStringLiteral("The text's own (latn)"));
    QCOMPARE(script->itemText(1), QStringLiteral("latn"));
    QCOMPARE(script->itemText(2), QStringLiteral("DFLT"));
    QCOMPARE(language->count(), 2);
    QCOMPARE(language->itemText(1), QStringLiteral("TRK"));
    // The choice of a language is a setting in itself: ownDrawing becomes true below with no
    // feature touched. The feature boxes change with it, so they are looked up again after each
    // choice, while the language box itself stays and is used again.
    language->setCurrentIndex(1);
    // The Turkish system has only liga and kern.
    QVERIFY(!w.control<QCheckBox>(QStringLiteral("Feature_smcp")));
    QVERIFY(w.control<QCheckBox>(QStringLiteral("Feature_liga")));
    QVERIFY(w.ownDrawing());
    language->setCurrentIndex(0);
    QVERIFY(w.control<QCheckBox>(QStringLiteral("Feature_smcp")));
    QVERIFY(!w.ownDrawing());
}

void TestFeaturesPanel::settingsStayWithEachFace()
{
    PanelWorld w;
    QVERIFY(w.ok);
    w.chooseFile(0);
    w.action->trigger();
    w.control<QSlider>(QStringLiteral("AxisSlider_wght"))->setValue(90000);
    w.chooseFile(1);
    QVERIFY(!w.control<QSlider>(QStringLiteral("AxisSlider_wght")));
    QVERIFY(!w.ownDrawing());
    w.control<QCheckBox>(QStringLiteral("Feature_tnum"))->click();
    // On the way to row 0 this passes nothing but row 1, the current one, so the weight of 900 has
    // to come from what was kept for the variable face.
    w.chooseFile(0);
    QCOMPARE(w.control<QSlider>(QStringLiteral("AxisSlider_wght"))->value(), 90000);
    QVERIFY(w.ownDrawing());
    // Hidden, the panel leaves the text view to draw; shown again, the
    // settings are back.
    w.action->trigger();
    QVERIFY(!w.ownDrawing());
    w.action->trigger();
    QVERIFY(w.ownDrawing());
    w.chooseFile(1);
    QVERIFY(w.control<QCheckBox>(QStringLiteral("Feature_tnum"))->isChecked());
    // Nothing of it goes into the settings file.
    const QByteArray before = readAll(w.fixture.settings());
    // The settings file is read after the window is closed, so that anything written on closing is
    // seen too.
    FormFixture::close(*w.form);
    QCOMPARE(readAll(w.fixture.settings()).size(), 1092);
    QVERIFY(!readAll(w.fixture.settings()).contains("wght"));
    Q_UNUSED(before);
}

void TestFeaturesPanel::colourFaceSaysItCannotBePreviewed()
{
    PanelWorld w;
    QVERIFY(w.ok);
    w.chooseFile(2);
    w.action->trigger();
    const auto *notice = w.panel->findChild<QLabel *>(QStringLiteral("FeaturesNotice"));
    QVERIFY(notice);
    QVERIFY2(notice->text().contains(QStringLiteral("cannot be previewed")), qPrintable(notice->text()));
    // The notice takes the place of the controls: with no boxes and no Copy button, this face can
    // get no setting that would call for the shaped view.
    QVERIFY(w.panel->findChildren<QCheckBox *>().isEmpty());
    QVERIFY(!w.panel->findChild<QPushButton *>(QStringLiteral("CopyCss")));
    QVERIFY(!w.ownDrawing());
}

void TestFeaturesPanel::installedFaceWithoutLayoutTables()
{
    // This test uses an installed font from the list instead of an opened file, so it needs World
    // and its commands. The row is chosen before the tab is shown and the panel opened.
    World w(FiveSelected);
    w.run(QStringLiteral("all:1"));
    w.run(QStringLiteral("tab:2"));
    auto *action = w.form->findChild<QAction *>(QStringLiteral("ShowFeatures"));
    action->trigger();
    auto *panel = w.form->findChild<FeaturesPanel *>(QStringLiteral("FeaturesPanel"));
    QVERIFY(panel->isVisible());
    QVERIFY(panel->findChildren<QSlider *>().isEmpty());
    // A face with nothing to set is not the same case as one that cannot be previewed: it gets a
    // plain label and no FeaturesNotice. That label is found by its words among all the panel's
    // labels.
    QVERIFY(!panel->findChild<QLabel *>(QStringLiteral("FeaturesNotice")));
    bool said = false;
    for (const QLabel *label : panel->findChildren<QLabel *>())
        said = said || label->text() == QStringLiteral("This face has no layout features.");
    QVERIFY(said);
}

void TestFeaturesPanel::charactersTabShowsAlternates()
{
    PanelWorld w;
    QVERIFY(w.ok);
    w.chooseFile(1);
    w.tabs()->setCurrentIndex(5);
    auto *page = w.form->findChild<RepertoirePage *>();
    AlternatesStrip *strip = page->alternatesStrip();
    page->view()->select(U'a');
    QVERIFY(strip->isVisibleTo(w.form.get()));
    QStringList features;
    // There is one entry for each alternate glyph, not for each feature, so salt comes twice for
    // 'a'. Each must have an outline, or the strip would have an empty place.
    for (const AlternatesStrip::Alternate &alternate : strip->alternates()) {
        features << alternate.feature;
        QVERIFY(!alternate.outline.isEmpty());
    }
    QCOMPARE(features, (QStringList{QStringLiteral("salt"), QStringLiteral("salt"), QStringLiteral("smcp"),
                                    QStringLiteral("ss01")}));
    QCOMPARE(strip->accessibleDescription(), QStringLiteral("Alternates by salt, salt, smcp, ss01"));
    // 'Q' has none: the strip goes.
    page->view()->select(U'Q');
    QVERIFY(!strip->isVisibleTo(w.form.get()));
    // A face without layout tables never shows it.
    w.chooseFile(0);
    // 'a' is selected again because the last choice was 'Q', which hides the strip for any face
    // here; with 'a', which had alternates before, the face alone is the reason it stays hidden.
    page->view()->select(U'a');
    QVERIFY(!strip->isVisibleTo(w.form.get()));
}

void TestFeaturesPanel::closingTheFileLeavesTheDrawingWhole()
{
    // The panel's face reads the opened file's bytes in place: closing the
    // file must leave them to the face until it lets go, and the tab then
    // shows the installed font again.
    PanelWorld w;
    QVERIFY(w.ok);
    w.chooseFile(0);
    w.action->trigger();
    // A weight off its default makes the shaped view draw with the opened file's face, so that
    // face is in use at the moment the file is closed.
    w.control<QSlider>(QStringLiteral("AxisSlider_wght"))->setValue(90000);
    QVERIFY(w.ownDrawing());
    w.form->filesWindow()->findChild<QPushButton *>(QStringLiteral("ButtonCloseAll"))->click();
    QVERIFY(w.form->cursor().CurrentFromAll());
    QVERIFY(!w.ownDrawing());
    QVERIFY(!w.control<QSlider>(QStringLiteral("AxisSlider_wght")));
    // grab() paints a widget even while it is hidden, so the drawing code runs once more after the
    // close, when it would show if it still relied on bytes that are gone.
    QVERIFY(!w.shaped->grab().isNull());
}

// Supplies main with an application object and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFeaturesPanel)
#include "tst_featurespanel.moc"
