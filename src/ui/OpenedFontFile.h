#pragma once

#include "fontinfo/FontFormat.h"

#include <QByteArray>
#include <QString>

namespace quillmere {

// A font file a person opened (not installed): its bytes, read once, and
// what kind of font they are. Plain code: no display needed.
struct OpenedFontFile
{
    QString path; // absolute
    QByteArray data;
    FontFileKind kind;
    QString reason; // why it cannot be shown; empty when it can

    [[nodiscard]] bool ok() const { return reason.isEmpty(); }
};

// Reads the file without blocking (see loadFile) and checks it is a whole
// font file of a kind Qt's font engine draws.
[[nodiscard]] OpenedFontFile openFontFile(const QString &path);

} // namespace quillmere
