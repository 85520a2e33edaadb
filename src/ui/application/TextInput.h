#pragma once

#include <QString>

#include <string>

namespace quillmere {

// Typed or pasted text as code points. A half of a surrogate pair without
// its other half (pasted from broken text) stays as it is, to be reported.
inline std::u32string codePoints(const QString &text)
{
    std::u32string codes;
    codes.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codes.push_back(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            codes.push_back(c.unicode());
        }
    }
    return codes;
}

} // namespace quillmere
