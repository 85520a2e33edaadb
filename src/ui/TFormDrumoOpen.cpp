// Font files opened from the command line, a later start or the desktop.
#include "ui/TFormDrumo.h"

#include "ui/UserPrompts.h"

#include <algorithm>

namespace quillmere {

void TFormDrumo::openFontFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        OpenedFontFile file = openFontFile(path);
        if (!file.ok()) {
            // The file is named with its reason; nothing else changes.
            m_env.prompts->fileError(this, file.path, file.reason);
            continue;
        }
        const auto same = std::find_if(m_openedFiles.begin(), m_openedFiles.end(),
                                       [&](const OpenedFontFile &known) { return known.path == file.path; });
        if (same != m_openedFiles.end())
            *same = std::move(file); // opened again: read anew
        else
            m_openedFiles.push_back(std::move(file));
    }
}

} // namespace quillmere
