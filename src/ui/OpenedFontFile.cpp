#include "ui/OpenedFontFile.h"

#include "base/RandomAccessSource.h"
#include "platform/FontFileLoad.h"

#include <span>

namespace quillmere {

OpenedFontFile openFontFile(const QString &path)
{
    OpenedFontFile opened;
    LoadedFile file = loadFile(path);
    opened.path = file.path;
    if (!file.ok()) {
        opened.reason = file.reason;
        return opened;
    }
    MemorySource source(std::as_bytes(std::span(file.data.constData(), std::size_t(file.data.size()))));
    opened.kind = sniffFontFile(source);
    if (!opened.kind.problem.empty()) {
        opened.reason = QString::fromStdString(opened.kind.problem);
        return opened;
    }
    opened.data = std::move(file.data);
    return opened;
}

} // namespace quillmere
