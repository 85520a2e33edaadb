/*
 * Builds a small RTF document byte by byte and offers it on the clipboard beside the plain
 * character. The family name and the character pass through the same escaping, so neither can open
 * or close a group or start a control word.
 */
#include "views/RtfClip.h"

#include <cstdint>
#include <cstring>

namespace quillmere {

namespace {

void appendHex(QByteArray &out, char c)
{
    static const char digits[] = "0123456789abcdef";
    const auto b = static_cast<unsigned char>(c);
    out += "\\'";
    out += digits[b >> 4];
    out += digits[b & 0xF];
}

// Text as 7-bit RTF; extra holds ASCII characters that must be hex-escaped
// besides RTF's own '{', '}' and '\'.
void appendEscaped(QByteArray &out, const QString &text, const char *extra = "")
{
    for (const QChar unit : text) {
        const char16_t u = unit.unicode();
        if (u >= 0x20 && u <= 0x7E) {
            const char c = char(u);
            // strchr would also match the terminating zero of extra, but the range test above has
            // already kept zero out.
            if (c == '{' || c == '}' || c == '\\' || std::strchr(extra, c))
                appendHex(out, c);
            else
                out += c;
        } else {
            out += "\\u";
            // Units from 0x8000 up come out negative: U+FF01 is 65281, written as -255.
            out += QByteArray::number(int(static_cast<std::int16_t>(u)));
            out += '?';
        }
    }
}

} // namespace

QByteArray characterRtf(const QString &family, char32_t character)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil ";
    appendEscaped(rtf, family, ";");
    // \fs counts half points, and \cf1 is the black entry after the empty default colour. The
    // final space ends the control word and is not pasted.
    rtf += ";}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs28\\cf1 ";
    appendEscaped(rtf, QString::fromUcs4(&character, 1));
    rtf += '}';
    return rtf;
}

std::unique_ptr<QMimeData> characterClip(const QString &family, char32_t character)
{
    auto data = std::make_unique<QMimeData>();
    const QByteArray rtf = characterRtf(family, character);
    for (const char *type : {"text/rtf", "application/rtf", "text/richtext"})
        data->setData(QString::fromLatin1(type), rtf);
    data->setText(QString::fromUcs4(&character, 1));
    return data;
}

} // namespace quillmere
