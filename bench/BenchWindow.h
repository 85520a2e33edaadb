#pragma once

// The main window of a benchmark: the machine's own fonts (FONTCONFIG_FILE
// honoured) handed to Qt as the program hands them, a data folder of its own
// (the user's files are never touched), created and not maximised. Made
// before anything draws text.

#include "platform/DataFolder.h"
#include "platform/FontconfigSource.h"
#include "platform/QtFonts.h"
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
        qtFonts = QtFontConfig::build(fonts);
        if (qtFonts)
            qtFonts->makeCurrent();
        form = std::make_unique<TFormDrumo>(
            FormEnvironment{folder, programFolderPath(), QString(), &prompts, {}, qtFonts.get()});
        form->FormCreate();
        form->setWindowState(Qt::WindowNoState);
    }

    FontconfigSource fonts;
    std::unique_ptr<QtFontConfig> qtFonts;
    QTemporaryDir data;
    MessageBoxPrompts prompts;
    std::unique_ptr<TFormDrumo> form;
};

} // namespace quillmere::bench
