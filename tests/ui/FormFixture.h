#pragma once

// The main window over a test world of its own: a temporary data folder
// and runtime folder, the fixture fonts, and a person's answers to the
// window's questions.

#include "ui/mainwindow/TFormDrumo.h"
#include "ui/application/UserPrompts.h"

#include "TestEnv.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTabWidget;
class QTableView;

namespace quillmere::test {

inline const QString ProgramFolder = QStringLiteral("/opt/quillmere/");

// Answers the window's questions and records them (file names only).
class RecordingPrompts final : public UserPrompts
{
public:
    void fileError(QWidget *, const QString &path, const QString &reason) override;
    bool confirmReplace(QWidget *, const QString &path) override;
    bool retrySave(QWidget *, const QString &path, const QString &) override;
    NameTakenAnswer askNameTaken(QWidget *, const QString &installedPath) override;
    void inform(QWidget *, const QString &text) override;
    bool copyPathInstead(QWidget *, const QString &path) override;

    // errors: "name: reason" for each file that could not be opened or
    // other file error; notOpened: each message about files not opened,
    // as its "name: reason" lines.
    QStringList errors, asked, retried, told, unreachable;
    QList<QStringList> notOpened;
    NameTakenAnswer nameTaken = NameTakenAnswer::Cancel;
    bool replace = false; // the answer to confirmReplace; retrySave always gives up
    bool copyPath = false; // the answer to copyPathInstead
    // Runs inside the next message, as the event loop of a modal message
    // would run what arrives meanwhile (once; cleared before it runs).
    std::function<void()> whileShowing;
    int showing = 0;     // messages showing now
    int mostShowing = 0; // the most ever showing at once, one inside another

protected:
    void showNotOpened(QWidget *, const QList<FileFailure> &failures) override;

private:
    void shown(); // one message shows: counts it and runs whileShowing
};

[[nodiscard]] QByteArray readAll(const QString &path);
[[nodiscard]] bool writeAll(const QString &path, const QByteArray &data);
// The settings file a first start writes with ProgramFolder.
[[nodiscard]] QByteArray defaultSettings();

// The world before the window exists: files can be laid out first.
struct FormFixture
{
    FormFixture();
    // A window over the fixture fonts (or fontconfigFile), FormCreate run.
    [[nodiscard]] std::unique_ptr<TFormDrumo> create(const QString &fontconfigFile = TestEnv::fixtureConfig());
    static void close(TFormDrumo &form);
    [[nodiscard]] QString settings() const { return env.dataFolder() + QStringLiteral("QLMR.cfg"); }
    [[nodiscard]] QString selected() const { return env.dataFolder() + QStringLiteral("Selected.cfg"); }

    TestEnv env;
    RecordingPrompts prompts;
};

template<typename T>
T *child(const QWidget &form, const char *name)
{
    return form.findChild<T *>(QString::fromLatin1(name));
}

// A Selected list of five fixture families.
inline const QByteArray FiveSelected =
    "Quill Sans\r\nAlpha Serif\r\nbeta Mono\r\nZeta Display Light\r\nQuill Symbols\r\n";

// The window shown and active, with a Selected list and a sample size;
// closed (and its files saved) when the world goes.
struct World
{
    // fontconfigFile: fonts of the test's own instead of the fixture set.
    explicit World(const QByteArray &selected, int fontSize = 18, const QString &fontconfigFile = {});
    ~World();

    [[nodiscard]] QString panel(const char *name) const;
    [[nodiscard]] QTableView *all() const;
    [[nodiscard]] QTableView *sel() const;
    [[nodiscard]] QTabWidget *pages() const;

    // One user step: "all:N" clicks row N of the Installed list ("all:last"
    // the last row), "sel:N" a row of the Selected list, "tab:N" shows page
    // N, "next"/"prev" the font steps, "esc", "ins" (Insert on the focused
    // list), "ctrl+e", "key:End" (and Home, PageDown, Down) on the focused
    // control.
    void run(const QString &step);

    FormFixture fixture;
    std::unique_ptr<TFormDrumo> form;
};

} // namespace quillmere::test
