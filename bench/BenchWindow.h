#pragma once

// The main window of a benchmark: the machine's own fonts, a data folder of
// its own (the user's files are never touched), created and not maximised.

#include "platform/DataFolder.h"
#include "ui/TFormDrumo.h"
#include "ui/UserPrompts.h"

#include <QTemporaryDir>

#include <memory>

namespace quillmere::bench {

struct BenchWindow
{
    BenchWindow()
    {
        const QString folder = data.path() + QStringLiteral("/Quillmere/");
        ensureDataFolder(folder);
        form = std::make_unique<TFormDrumo>(FormEnvironment{folder, programFolderPath(), QString(), &prompts, {}});
        form->FormCreate();
        form->setWindowState(Qt::WindowNoState);
    }

    QTemporaryDir data;
    MessageBoxPrompts prompts;
    std::unique_ptr<TFormDrumo> form;
};

} // namespace quillmere::bench
