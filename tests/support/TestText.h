#pragma once

#include "base/CodePointSet.h"

#include "SfntBuilder.h"

#include <QByteArray>

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

namespace quillmere::test {

// A built font's bytes as Qt holds them.
inline QByteArray toQt(const FontBytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// Text as the code points the plain-C++ code takes.
inline std::u32string ucs4(const QString &text)
{
    std::u32string codes;
    for (const char32_t c : text.toUcs4())
        codes.push_back(c);
    return codes;
}

// The code points first..last as text.
inline QString codeRun(char32_t first, char32_t last)
{
    QString text;
    for (char32_t c = first; c <= last; ++c)
        text += QString::fromUcs4(&c, 1);
    return text;
}

// "41-43,61" -> U+0041..U+0043, U+0061: hexadecimal ranges and codes.
inline CodePointSet setOf(const QString &text)
{
    std::vector<CodePointSet::Range> ranges;
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = item.split(QLatin1Char('-'));
        const char32_t first = char32_t(ends.front().toUInt(nullptr, 16));
        ranges.push_back({first, ends.size() > 1 ? char32_t(ends.back().toUInt(nullptr, 16)) : first});
    }
    return CodePointSet::fromRanges(std::move(ranges));
}

} // namespace quillmere::test
