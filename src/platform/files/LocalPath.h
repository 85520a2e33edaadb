#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quillmere::LocalPath {

// A file name on Linux is bytes, and nothing makes them UTF-8: a file from
// an old archive may be called "bad\xff\xfe.ttf". Qt's QFile::decodeName()
// turns such bytes into U+FFFD, and encodeName() cannot give them back, so
// a name that went through a QString named another file. These two keep
// every name: valid UTF-8 is decoded as such, and each byte that is not
// part of valid UTF-8 becomes the lone surrogate U+DC00 + byte, which no
// valid UTF-8 decodes to; toBytes() turns it back into that byte.

[[nodiscard]] QString fromBytes(QByteArrayView bytes);
[[nodiscard]] QByteArray toBytes(const QString &path);

// The name as a person reads it: each byte kept above as a lone surrogate
// shows as U+FFFD.
[[nodiscard]] QString forDisplay(const QString &path);

// path made absolute against the working folder (read as bytes too) and
// cleaned ("." and ".." and doubled slashes resolved, as QDir::cleanPath),
// without ever going through Qt's own lossy conversion.
[[nodiscard]] QString absolute(const QString &path);

} // namespace quillmere::LocalPath
