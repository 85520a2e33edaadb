/*
 * Converts file names between raw bytes and QString without losing a byte, and makes paths
 * absolute on the same terms. fromBytes decodes runs of valid UTF-8 and turns each byte outside
 * them into a lone low surrogate; toBytes reverses this, and forDisplay masks the same characters
 * for reading. sequenceLength decides what is valid, and the round trip rests on it being as
 * strict as Qt's decoder, which would otherwise put U+FFFD where a byte should be kept.
 */
#include "platform/files/LocalPath.h"

#include <QDir>

#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace quillmere::LocalPath {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// The range starts at 0x80 because a byte below that is valid UTF-8 by itself. Byte 0xFF becomes
// U+DCFF.
bool isEscape(char16_t c)
{
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF;
}

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of bytes
// (Unicode's table 3-7: no overlong forms, no surrogates, nothing past
// U+10FFFF), or 0 when there is none.
qsizetype sequenceLength(QByteArrayView bytes)
{
    // Needs at least one byte, as the lead is read without a size test; fromBytes calls this only
    // while i is inside the input.
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    // Some leads narrow the range of the second byte: E0 80 and F0 80 would start overlong forms,
    // ED A0 a surrogate, and F4 90 a value past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off at the end of the name gives 0 and nothing
    // past the end is read.
    if (bytes.size() < length || at(1) < low || at(1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!isContinuation(at(i)))
            return 0;
    }
    return length;
}

} // namespace

QString fromBytes(QByteArrayView bytes)
{
    QString path;
    path.reserve(bytes.size());
    qsizetype run = 0; // start of the valid UTF-8 not yet decoded
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = sequenceLength(bytes.sliced(i));
        if (length > 0) {
            i += length;
            continue;
        }
        path += QString::fromUtf8(bytes.sliced(run, i - run));
        path += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[i])));
        // Only one byte is escaped before decoding is tried again: "a\xff\xfe.ttf" gives a,
        // U+DCFF, U+DCFE and then ".ttf".
        run = ++i;
    }
    path += QString::fromUtf8(bytes.sliced(run));
    return path;
}

QByteArray toBytes(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // A low surrogate after a high one is half of a pair, never a kept byte.
        if (QChar::isHighSurrogate(c) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            // Both halves stay in the run and are encoded together. U+1F480 is the pair D83D DC80,
            // and its second half alone would look like the kept byte 0x80.
            ++i;
            continue;
        }
        if (!isEscape(c))
            continue;
        bytes += QStringView(path).sliced(run, i - run).toUtf8();
        bytes += char(c - EscapeBase);
        run = i + 1;
    }
    bytes += QStringView(path).sliced(run).toUtf8();
    return bytes;
}

// The result is for reading only: different bytes become the same U+FFFD, so it cannot be turned
// back into the file's name.
QString forDisplay(const QString &path)
{
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t c = shown[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < shown.size() && shown[i + 1].isLowSurrogate())
            ++i;
        else if (isEscape(c))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString absolute(const QString &path)
{
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
#ifdef Q_OS_UNIX
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means that the buffer is too small, so it doubles from 4096 bytes. Any other
        // error, such as a working folder that was deleted, falls back to Qt's idea of the folder.
        if (errno != ERANGE)
            return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + path);
        buffer.resize(buffer.size() * 2);
    }
    return QDir::cleanPath(fromBytes(buffer.data()) + QLatin1Char('/') + path);
#else
    return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + path);
#endif
}

} // namespace quillmere::LocalPath
