// The faces of the rows a key leads to reach Qt while the program is idle:
// handing faces to Qt empties its font cache, which the paint of a key
// must never pay for.
#include "ui/mainwindow/TFormDrumo.h"

#include "platform/session/IdleSteps.h"

#include "FixtureFonts.h"
#include "FormFixture.h"
#include "SfntBuilder.h"
#include "TestFiles.h"

#include <QGuiApplication>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Many small families, each a face of its own, in a folder of their own.
struct ManyFamilies
{
    explicit ManyFamilies(int count)
    {
        root = dir.path().toStdString();
        for (int i = 0; i < count && ok; ++i) {
            const std::string family = "Row " + std::to_string(1000 + i);
            ok = writeFile(root / "fonts" / ("f" + std::to_string(i) + ".ttf"),
                           SfntBuilder::withFamily(family.c_str(), "Regular").setCharacters("AaБб").build());
        }
        ok = ok && writeFontconfigConf(root / "fonts.conf", {root / "fonts"}, root / "cache");
    }
    [[nodiscard]] QString conf() const { return QString::fromStdString((root / "fonts.conf").string()); }

    QTemporaryDir dir;
    std::filesystem::path root;
    bool ok = true;
};

bool idle(const QWidget &form)
{
    const auto steps = form.findChildren<IdleSteps *>();
    return std::none_of(steps.begin(), steps.end(), [](const IdleSteps *s) { return s->isActive(); });
}

} // namespace

class TestRowPreload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysFindTheirFacesHandedAlready_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("page down, screen after screen") << QList<int>(8, Qt::Key_PageDown);
        QTest::newRow("end, then home") << QList<int>{Qt::Key_End, Qt::Key_Home};
        QTest::newRow("end, then up a page at a time") << QList<int>{Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageUp,
                                                                     Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp};
    }
    void keysFindTheirFacesHandedAlready()
    {
        QFETCH(QList<int>, keys);
        ManyFamilies fonts(120);
        QVERIFY(fonts.ok);
        World w("", 18, fonts.conf());
        QTableView *list = w.all();
        // A few rows a screen: the list is many screens long.
        w.form->resize(500, 300);
        list->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QTRY_VERIFY(idle(*w.form));
        int batches = 0;
        QObject counting; // the count ends with the test
        connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, &counting, [&batches] { ++batches; });
        QSet<int> shown{list->rowAt(0)}; // the first rows the keys showed
        for (int i = 0; i < keys.size(); ++i) {
            QTest::keyClick(list, Qt::Key(keys[i]));
            // The key and its paint, with nothing idle between.
            list->viewport()->repaint();
            shown.insert(list->rowAt(0));
            QVERIFY2(batches == 0, qPrintable(QStringLiteral("key %1 made Qt list its fonts again").arg(i)));
            QTRY_VERIFY(idle(*w.form));
            batches = 0;
        }
        // The keys went through many screens (a Page Up may first move
        // the current row to the top of the screen).
        QVERIFY(shown.size() > keys.size() / 2);
    }

    void aListNotShownHasItsFirstScreenReady()
    {
        // The Selected list's families lie far down the Installed list.
        ManyFamilies fonts(240);
        QVERIFY(fonts.ok);
        QByteArray selected;
        for (int i = 120; i < 200; i += 3)
            selected += QStringLiteral("Row %1\r\n").arg(1000 + i).toUtf8();
        World w(selected, 18, fonts.conf());
        w.all()->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QTRY_VERIFY(idle(*w.form));
        int batches = 0;
        QObject counting;
        connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, &counting, [&batches] { ++batches; });
        w.run(QStringLiteral("tab:1"));
        QVERIFY(w.sel()->isVisible());
        w.sel()->viewport()->repaint();
        QCOMPARE(batches, 0);
    }
};

QTEST_MAIN(TestRowPreload)
#include "tst_rowpreload.moc"
