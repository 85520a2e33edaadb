// The Zoom tab in the window: its lines, formats, notice, colours, scrolling,
// stepping and caret.
#include "ui/mainwindow/TFormDrumo.h"

#include "platform/fontconfig/FontconfigSource.h"
#include "settings/TConfigRecord.h"
#include "base/SampleText.h"
#include "views/ZoomPreloader.h"

#include "FormFixture.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The size is passed along, so the text needs no terminating zero. The tests expect this string
// after the four characters of a line's label.
const QString Sample = QString::fromUtf8(SampleText.data(), qsizetype(SampleText.size()));

// The family fontconfig draws for a name in the fixture world: what the
// window must hand Qt for the design's faces.
QString matched(const QString &name)
{
    return QString::fromStdString(FontconfigSource(TestEnv::fixtureConfig()).matchFamily(name.toStdString()));
}

QTextEdit *view(const World &w)
{
    return child<QTextEdit>(*w.form, "RichEditScal");
}

// The formats of a line's characters: the label's first, its fourth, and
// the sample's first.
struct LineFormats
{
    QTextCharFormat label, fourth, sample;
};

// A fragment is a stretch of characters in one format, and its position counts from the start of
// the document, so the block's position is taken off first. If a label's digit and its three
// blanks share a format, that fragment is [0, 4) and gives both label and fourth. A field whose
// offset lies past the end of the line keeps a default format without properties.
LineFormats formatsOf(const QTextBlock &block)
{
    LineFormats formats;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const int offset = it.fragment().position() - block.position();
        const int end = offset + it.fragment().length();
        if (offset <= 0 && end > 0)
            formats.label = it.fragment().charFormat();
        if (offset <= 3 && end > 3)
            formats.fourth = it.fragment().charFormat();
        if (offset <= 4 && end > 4)
            formats.sample = it.fragment().charFormat();
    }
    return formats;
}

// Steps are separated by blanks and carried out from left to right, so a step cannot hold a blank
// itself. In "all:7 tab:2" the entry is picked before the Zoom tab opens.
void run(World &w, const QString &steps)
{
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        w.run(step);
}

} // namespace

// Each test builds a World of its own, so no window state passes from one to the next. The palette
// and the font belong to the application and outlive a World; the tests that change them put them
// back at the end.
class TestZoom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesInTheCurrentFontAndStyle_data();
    void linesInTheCurrentFontAndStyle();
    void emptySelectedListShowsTheNotice();
    void bothScrollBarsAlwaysShown();
    void stepRebuildsAtTheTop_data();
    void stepRebuildsAtTheTop();
    void noVisibleCaret();
    void desktopFontChangeKeepsTheViewFont();
    void preparedFamilyLooksTheSame();
};

void TestZoom::linesInTheCurrentFontAndStyle_data()
{
    QTest::addColumn<QString>("steps");
    // Bits of the record's font style: 1 bold, 2 italic, 4 underline, 8 strikeout, so 15 is all
    // four.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("family"); // the family handed to Qt; empty: the default family
    QTest::addColumn<QString>("status");
    QTest::newRow("Installed family") << "all:7 tab:2" << 0 << "Quill Sans" << " Quill Sans";
    QTest::newRow("bold turned on while shown") << "all:1 tab:2" << 1 << "Alpha Serif" << " Alpha Serif";
    QTest::newRow("all four styles") << "all:1 tab:2" << 15 << "Alpha Serif" << " Alpha Serif";
    QTest::newRow("Default draws the default family") << "all:5 tab:2" << 0 << "" << " Default";
    QTest::newRow("from a non-empty Selected list") << "tab:1 sel:2 tab:2" << 0 << "beta Mono" << " beta Mono";
    // Were this name inserted as HTML, it would turn into an image and the literal text would be
    // missing from the status panel.
    const QString img = QStringLiteral("<img src=\"/nonexistent.png\">");
    QTest::newRow("markup in the name is a name") << "all:0 tab:2" << 0 << img << QLatin1Char(' ') + img;
}

void TestZoom::linesInTheCurrentFontAndStyle()
{
    QFETCH(QString, steps);
    QFETCH(int, flags);
    QFETCH(QString, family);
    QFETCH(QString, status);
    if (family.isEmpty())
        family = matched(QString());
    // A dark desktop: the view must still draw on the record's background.
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(dark);
    World w(FiveSelected);
    run(w, steps);
    // A style command changes the record and refreshes the shown tab.
    TConfigRecord &config = w.form->config();
    config.setFontStyle(std::uint8_t(flags));
    // Record colours are 0x00BBGGRR. 0x00336699 is blue 33, green 66, red 99 and is expected below
    // as QColor(0x99, 0x66, 0x33); 0x00E0F0FF becomes QColor(0xFF, 0xF0, 0xE0). The three channels
    // differ in both values, so swapped red and blue would show.
    config.setTextColor(0x00336699);
    config.setBackColor(0x00E0F0FF);
    w.form->TextRefreshExecute();

    QTextEdit *edit = view(w);
    QTextDocument *document = edit->document();
    // Nine sizes in 18 blocks, which fits an empty block after each line: 8 points is block 0, 84
    // points block 16, and block 17 is the empty one at the end.
    QCOMPARE(document->blockCount(), 18);
    QCOMPARE(document->firstBlock().text(), QStringLiteral("8   ") + Sample);
    QCOMPARE(document->findBlockByNumber(16).text(), QStringLiteral("84  ") + Sample);
    QVERIFY(document->lastBlock().text().isEmpty());

    const QString labelFamily = matched(QStringLiteral("Arial"));
    // Without this an unknown label family would still compare equal by name while Qt drew some
    // other face.
    QVERIFY(QFontDatabase::families().contains(labelFamily));
    const QColor text(0x99, 0x66, 0x33);
    for (const auto &[line, size] : {std::pair{0, 8}, std::pair{16, 84}}) {
        const LineFormats formats = formatsOf(document->findBlockByNumber(line));
        QCOMPARE(formats.label.fontFamilies().toStringList(), QStringList{labelFamily});
        QCOMPARE(formats.label.fontPointSize(), 8.0);
        // The label stays plain whatever the flags are; the rows with flags 1 and 15 would show a
        // style leaking into it.
        QVERIFY(!formats.label.font().bold() && !formats.label.fontItalic() && !formats.label.fontUnderline());
        QCOMPARE(formats.label.foreground().color(), text);
        // The last blank before the sample names no family, so it falls back to the document's
        // default font, checked below.
        QVERIFY(!formats.fourth.hasProperty(QTextFormat::FontFamilies));
        QCOMPARE(formats.sample.fontFamilies().toStringList(), QStringList{family});
        QCOMPARE(formats.sample.fontPointSize(), qreal(size));
        QCOMPARE(formats.sample.font().bold(), bool(flags & 1));
        QCOMPARE(formats.sample.fontItalic(), bool(flags & 2));
        QCOMPARE(formats.sample.fontUnderline(), bool(flags & 4));
        QCOMPARE(formats.sample.fontStrikeOut(), bool(flags & 8));
        // With font merging off, Qt does not borrow a missing character from another family, so
        // the view shows what this face really holds.
        QVERIFY(formats.sample.font().styleStrategy() & QFont::NoFontMerging);
        QCOMPARE(formats.sample.foreground().color(), text);
    }
    // The view's own font and colours: the family's face, 8 points, navy,
    // on the record's background in every state of the window.
    const QFont own = document->defaultFont();
    QCOMPARE(own.families(), QStringList{family});
    QCOMPARE(own.pointSize(), 8);
    QCOMPARE(own.bold(), bool(flags & 1));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(edit->palette().color(group, QPalette::Base), QColor(0xFF, 0xF0, 0xE0));
        QCOMPARE(edit->palette().color(group, QPalette::Text), QColor(0, 0, 128));
    }
    QCOMPARE(w.panel("StatusBarZoomPanel1"), status);
    QCOMPARE(QApplication::focusWidget(), edit);
    QApplication::setPalette(QPalette());
}

void TestZoom::emptySelectedListShowsTheNotice()
{
    // The braces matter: World w(QByteArray()) would declare a function. The empty data leaves the
    // Selected list without entries, and tab:1 before tab:2 makes the Zoom tab take its subject
    // from that list.
    World w{QByteArray()};
    w.form->config().setTextColor(0x000000FF);
    run(w, QStringLiteral("tab:1 tab:2"));

    QTextEdit *edit = view(w);
    QCOMPARE(edit->toPlainText(), QStringLiteral("Selected list is empty.\n"));
    const QTextCharFormat notice = formatsOf(edit->document()->firstBlock()).label;
    // The desktop's general font may have a generic name, so it goes through fontconfig like the
    // other families before it is compared.
    const QString ui = matched(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    QCOMPARE(notice.fontFamilies().toStringList(), QStringList{ui});
    QCOMPARE(notice.fontPointSize(), 10.0);
    QVERIFY(notice.font().bold());
    QCOMPARE(notice.foreground().color(), QColor(Qt::red));
    QCOMPARE(edit->document()->defaultFont().families(), QStringList{ui});
    QCOMPARE(w.panel("StatusBarZoomPanel1"), QStringLiteral("Selected list is empty."));
}

void TestZoom::bothScrollBarsAlwaysShown()
{
    // The notice's one short line needs no scrolling: both bars stay.
    World w{QByteArray()};
    run(w, QStringLiteral("tab:1 tab:2"));
    QTextEdit *edit = view(w);
    QVERIFY(edit->verticalScrollBar()->isVisible());
    QVERIFY(edit->horizontalScrollBar()->isVisible());
}

void TestZoom::stepRebuildsAtTheTop_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("family");
    QTest::newRow("next") << "all:1 tab:2" << "next" << "beta Mono";
    QTest::newRow("Page Down") << "all:1 tab:2" << "key:PageDown" << "beta Mono";
    QTest::newRow("previous") << "all:2 tab:2" << "prev" << "Alpha Serif";
}

void TestZoom::stepRebuildsAtTheTop()
{
    QFETCH(QString, steps);
    QFETCH(QString, step);
    QFETCH(QString, family);
    World w(FiveSelected);
    w.form->resize(w.form->minimumSize()); // lower than the nine lines
    run(w, steps);
    QTextEdit *edit = view(w);
    // Lines never wrap: the long ones scroll sideways.
    const QTextBlock last = edit->document()->findBlockByNumber(16);
    QCOMPARE(last.layout()->lineCount(), 1);
    QVERIFY(edit->horizontalScrollBar()->maximum() > 0);
    QScrollBar *vertical = edit->verticalScrollBar();
    // Both maximums must be above 0 and both bars are moved to their ends before the step;
    // otherwise the zeros expected at the end would prove nothing.
    QVERIFY(vertical->maximum() > 0);
    vertical->setValue(vertical->maximum());
    edit->horizontalScrollBar()->setValue(edit->horizontalScrollBar()->maximum());

    w.run(step);
    QCOMPARE(formatsOf(edit->document()->firstBlock()).sample.fontFamilies().toStringList(), QStringList{family});
    QCOMPARE(w.panel("StatusBarZoomPanel1"), QLatin1Char(' ') + family);
    QCOMPARE(vertical->value(), 0);
    QCOMPARE(edit->horizontalScrollBar()->value(), 0);
}

void TestZoom::noVisibleCaret()
{
    World w(FiveSelected);
    run(w, QStringLiteral("all:7 tab:2"));
    QTextEdit *edit = view(w);
    QWidget *viewport = edit->viewport();
    const QImage before = viewport->grab().toImage();
    // cursorRect answers in viewport coordinates, the ones the click needs; 40 pixels to the right
    // lands further along the line.
    const QPoint inText = edit->cursorRect(QTextCursor(edit->document()->firstBlock())).center() + QPoint(40, 0);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inText);
    QTest::keyClick(edit, Qt::Key_X);
    QTest::keyClick(edit, Qt::Key_Shift);
    QCOMPARE(edit->cursorWidth(), 0);
    QCOMPARE(edit->document()->firstBlock().text(), QStringLiteral("8   ") + Sample);
    // Nothing drawn where the click and the keys went.
    QCOMPARE(viewport->grab().toImage(), before);
}

void TestZoom::desktopFontChangeKeepsTheViewFont()
{
    World w(FiveSelected);
    run(w, QStringLiteral("all:7 tab:2"));
    const QFont desktop = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("beta Mono"), 13));
    QTextEdit *edit = view(w);
    // QTextEdit copies a changed widget font into its document, which would put beta Mono at 13
    // points here. The comparison is retried because the change may arrive through the event loop.
    QTRY_COMPARE(edit->document()->defaultFont().families(), QStringList{QStringLiteral("Quill Sans")});
    QCOMPARE(edit->document()->defaultFont().pointSize(), 8);
    QCOMPARE(edit->document()->blockCount(), 18);
    QApplication::setFont(desktop);
}

void TestZoom::preparedFamilyLooksTheSame()
{
    // The next family is prepared while idle; what it shows must not depend
    // on whether that happened.
    QImage pictures[2];
    // The flag is also the index: the prepared run fills pictures[1], the other pictures[0]. Each
    // pass builds a new World, and the pictures outlive both.
    for (const bool prepared : {true, false}) {
        World w(FiveSelected);
        run(w, QStringLiteral("all:7 tab:2"));
        auto *preloader = w.form->findChild<ZoomPreloader *>();
        QVERIFY(preloader);
        // Either wait until the preloader has finished, or stop it before the step, so that next
        // meets the family with and without preparation.
        if (prepared)
            QTRY_VERIFY(!preloader->isActive());
        else
            preloader->stop();
        w.run(QStringLiteral("next"));
        pictures[prepared] = view(w)->viewport()->grab().toImage();
    }
    QCOMPARE(pictures[1], pictures[0]);
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
