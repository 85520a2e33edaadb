#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace quillmere {

// No font file comes near this (the largest CJK fonts hold some 30 MB);
// anything larger is refused before a byte is read.
inline constexpr std::uint64_t kMaxFontFileBytes = std::uint64_t(64) << 20;

// A file a person asked to open, read whole, or why it cannot be.
struct LoadedFile
{
    QString path;    // absolute, its bytes kept (see LocalPath)
    QByteArray data; // empty on failure
    QString reason;  // empty on success

    [[nodiscard]] bool ok() const { return reason.isEmpty(); }
    // "path: reason", for messages.
    [[nodiscard]] QString message() const { return path + QStringLiteral(": ") + reason; }
};

// Opens without blocking (a FIFO by a font's name never waits for a writer),
// then refuses anything but a regular file, and a file over maxBytes, before
// reading. A symbolic link to a regular file is read: the person chose it.
[[nodiscard]] LoadedFile loadFile(const QString &path, std::uint64_t maxBytes = kMaxFontFileBytes);

} // namespace quillmere
