/*
 * Builds the main window for a UI test, plays user steps written as short strings, and answers the
 * window's questions from preset fields while recording them. A World writes the Selected list
 * first, has its FormFixture create the window, then shows it; its destructor closes it. The
 * window is given the address of the fixture's prompts, so a test sets answers and reads records
 * there.
 */
#include "FormFixture.h"

#include "platform/files/DataFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <utility>

namespace quillmere::test {

UserPrompts::NameTakenAnswer RecordingPrompts::askNameTaken(QWidget *, const QString &installedPath)
{
    asked << QFileInfo(installedPath).fileName();
    return nameTaken;
}

void RecordingPrompts::inform(QWidget *, const QString &text)
{
    told << text;
}

void RecordingPrompts::shown()
{
    // Counts up before anything nested can run: a message raised from whileShowing enters here
    // with showing at 1, makes it 2, and mostShowing stays 2 after both have returned.
    mostShowing = std::max(mostShowing, ++showing);
    // Emptied before the call, since a nested message comes through here too and would otherwise
    // run the same function again without end.
    if (auto inside = std::exchange(whileShowing, {}))
        inside();
    --showing;
}

void RecordingPrompts::fileError(QWidget *, const QString &path, const QString &reason)
{
    errors << QFileInfo(path).fileName() + QStringLiteral(": ") + reason;
    shown();
}

void RecordingPrompts::showNotOpened(QWidget *, const QList<FileFailure> &failures)
{
    QStringList lines;
    for (const FileFailure &failure : failures)
        lines << QFileInfo(failure.path).fileName() + QStringLiteral(": ") + failure.reason;
    errors += lines;
    // Kept as one group per call, while errors gets the same lines flat; a call with no failures
    // still adds an empty group.
    notOpened << lines;
    shown();
}

bool RecordingPrompts::copyPathInstead(QWidget *, const QString &path)
{
    // The whole path is kept here, where asked and retried keep only the file name.
    unreachable << path;
    return copyPath;
}

bool RecordingPrompts::confirmReplace(QWidget *, const QString &path)
{
    // Shares the list with askNameTaken, so asked holds both kinds of question in the order they
    // came.
    asked << QFileInfo(path).fileName();
    return replace;
}

bool RecordingPrompts::retrySave(QWidget *, const QString &path, const QString &)
{
    retried << QFileInfo(path).fileName();
    return false;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // The marker tells a file that cannot be opened from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // QFile buffers writes, so the flush makes a late write error count in the result.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size() && f.flush();
}

QByteArray defaultSettings()
{
    TConfigRecord record;
    record.SetDefaultSettings(ProgramFolder.toStdString());
    // Copies the bytes, as record ends with this function.
    return QByteArray(reinterpret_cast<const char *>(record.bytes().data()), qsizetype(record.bytes().size()));
}

FormFixture::FormFixture()
{
    // Needed before files are laid out: opening a QFile for writing does not create its folder.
    ensureDataFolder(env.dataFolder());
}

std::unique_ptr<TFormDrumo> FormFixture::create(const QString &fontconfigFile)
{
    auto form = std::make_unique<TFormDrumo>(FormEnvironment{env.dataFolder(), ProgramFolder, fontconfigFile, &prompts, {}});
    form->FormCreate();
    return form;
}

void FormFixture::close(TFormDrumo &form)
{
    form.requestClose();
    QTRY_VERIFY(form.isClosed());
}

World::World(const QByteArray &selected, int fontSize, const QString &fontconfigFile)
{
    QVERIFY(writeAll(fixture.selected(), selected));
    // An empty name must not be passed on, or it would replace create's default, the fixture
    // fonts.
    form = fontconfigFile.isEmpty() ? fixture.create() : fixture.create(fontconfigFile);
    form->config().setFontSize(std::uint16_t(fontSize));
    form->showAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
}

World::~World()
{
    FormFixture::close(*form);
}

QString World::panel(const char *name) const
{
    return child<QLabel>(*form, name)->text();
}

QTableView *World::all() const
{
    return child<QTableView>(*form, "ListView1");
}

QTableView *World::sel() const
{
    return child<QTableView>(*form, "ListViewSel1");
}

QTabWidget *World::pages() const
{
    return child<QTabWidget>(*form, "PageControl1");
}

void World::run(const QString &step)
{
    const QStringList parts = step.split(QLatin1Char(':'));
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
    if (parts[0] == QLatin1String("all") || parts[0] == QLatin1String("sel")) {
        QTableView *view = parts[0] == QLatin1String("all") ? all() : sel();
        // With 12 rows "last" gives row 11; text that is no number gives row 0.
        const int row = parts[1] == QLatin1String("last") ? view->model()->rowCount() - 1 : parts[1].toInt();
        // A click on the row, as a person makes it.
        const QModelIndex index = view->model()->index(row, 0);
        // Without scrolling, a row out of view has its rectangle outside the viewport and the
        // click would miss it.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    } else if (parts[0] == QLatin1String("tab")) {
        pages()->setCurrentIndex(parts[1].toInt());
    } else if (step == QLatin1String("next")) {
        form->actions().NextFont->trigger();
    } else if (step == QLatin1String("prev")) {
        form->actions().PreviousFont->trigger();
    } else if (step == QLatin1String("esc")) {
        QTest::keyClick(focus, Qt::Key_Escape);
    } else if (step == QLatin1String("ins")) {
        QTest::keyClick(focus, Qt::Key_Insert);
    } else if (parts[0] == QLatin1String("key")) {
        const QMap<QString, Qt::Key> keys{{QStringLiteral("End"), Qt::Key_End},
                                          {QStringLiteral("Home"), Qt::Key_Home},
                                          {QStringLiteral("PageDown"), Qt::Key_PageDown},
                                          {QStringLiteral("Down"), Qt::Key_Down}};
        // Checked first because value() returns key 0 for an unknown name. A failure leaves only
        // this function; the calling test goes on.
        QVERIFY2(keys.contains(parts[1]), qPrintable(step));
        QTest::keyClick(focus, keys.value(parts[1]));
    } else if (step == QLatin1String("ctrl+e")) {
        QTest::keyClick(focus, Qt::Key_E, Qt::ControlModifier);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

} // namespace quillmere::test
