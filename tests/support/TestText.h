#pragma once

#include <QList>
#include <QString>

#include <string>

namespace quillmere::test {

// Text as the code points the plain-C++ code takes.
inline std::u32string ucs4(const QString &text)
{
    std::u32string codes;
    for (const char32_t c : text.toUcs4())
        codes.push_back(c);
    return codes;
}

} // namespace quillmere::test
