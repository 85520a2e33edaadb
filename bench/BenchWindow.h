#pragma once

// The main window of a benchmark: the machine's own fonts (FONTCONFIG_FILE
// honoured) handed to Qt as the program hands them, a data folder of its own
// (the user's files are never touched), created and not maximised. Made
// before anything draws text.

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FontCursor.h"
#include "platform/files/DataFolder.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "platform/fontconfig/QtFonts.h"
#include "ui/mainwindow/TFormDrumo.h"
#include "ui/application/UserPrompts.h"

#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

#include <memory>

namespace quillmere::bench {

// The Info benchmarks' options: --family NAME, --runs N (at least 1), --cold.
struct InfoOptions
{
    explicit InfoOptions(const QStringList &args)
    {
        cold = args.contains(QLatin1String("--cold"));
        for (qsizetype i = 1; i + 1 < args.size(); ++i) {
            if (args[i] == QLatin1String("--family"))
                family = args[i + 1];
            if (args[i] == QLatin1String("--runs"))
                runs = std::max(1, args[i + 1].toInt());
        }
    }
    QString family;
    int runs = 20;
    bool cold = false;
};

// Says on stderr what the window would ask or tell, and never waits for an
// answer: a benchmark has no one to click.
struct QuietPrompts final : UserPrompts
{
    void fileError(QWidget *, const QString &path, const QString &reason) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(reason));
    }
    bool confirmReplace(QWidget *, const QString &) override { return false; }
    bool retrySave(QWidget *, const QString &, const QString &) override { return false; }
    NameTakenAnswer askNameTaken(QWidget *, const QString &) override { return NameTakenAnswer::KeepBoth; }
    void inform(QWidget *, const QString &) override {}
    bool copyPathInstead(QWidget *, const QString &) override { return false; }

protected:
    void showNotOpened(QWidget *, const QList<FileFailure> &failures) override
    {
        for (const FileFailure &failure : failures)
            std::fprintf(stderr, "%s: %s\n", qPrintable(failure.path), qPrintable(failure.reason));
    }
};

struct BenchWindow
{
    BenchWindow()
    {
        const QString folder = data.path() + QStringLiteral("/Quillmere/");
        ensureDataFolder(folder);
        qtFonts = QtFontConfig::build(fonts);
        if (qtFonts)
            qtFonts->makeCurrent();
        form = std::make_unique<TFormDrumo>(
            FormEnvironment{folder, programFolderPath(), QString(), &prompts, {}, qtFonts.get()});
        form->FormCreate();
        form->setWindowState(Qt::WindowNoState);
    }

    // Shows the window with family current; false, said on stderr, when
    // no such family is installed.
    bool showWithFamily(const QString &family, const char *bench)
    {
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            return false;
        const int row = form->installedFamilies().indexOf(family.toStdString());
        if (row < 0) {
            std::fprintf(stderr, "%s: no installed family \"%s\"\n", bench, qPrintable(family));
            return false;
        }
        form->cursor().selectInstalled(row);
        return true;
    }

    FontconfigSource fonts;
    std::unique_ptr<QtFontConfig> qtFonts;
    QTemporaryDir data;
    QuietPrompts prompts;
    std::unique_ptr<TFormDrumo> form;
};

// The Info benchmarks' start: their options, the window shown with the
// family current, and its tabs and Info view (null when no such family is
// installed).
struct InfoBench
{
    InfoBench(const QStringList &args, const char *name) : options(args)
    {
        if (!bench.showWithFamily(options.family, name))
            return;
        tabs = bench.form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        view = bench.form->findChild<QTextEdit *>(QStringLiteral("RichEditInfo"));
    }

    InfoOptions options;
    BenchWindow bench;
    QTabWidget *tabs = nullptr;
    QTextEdit *view = nullptr;
};

} // namespace quillmere::bench
