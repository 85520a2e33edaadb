#pragma once

// Font files held in memory by path, opened through the same SourceOpener
// interface as files on disk; a path that is not held cannot be opened.

#include "base/RandomAccessSource.h"
#include "fontinfo/InfoReport.h"

#include "SfntBuilder.h"
#include "TestText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quillmere::test {

// UTF-8 text from the libraries, for comparisons in Qt Test.
inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// "N|text" heading navy, "B|text" heading black, "P|text" plain.
inline QStringList render(const InfoLines &lines)
{
    QStringList out;
    for (const InfoLine &line : lines) {
        const char *style = line.style == InfoStyle::HeadingNavy   ? "N|"
                            : line.style == InfoStyle::HeadingBlack ? "B|"
                                                                    : "P|";
        out << QString::fromLatin1(style) + qs(line.text);
    }
    return out;
}

inline QStringList lines(std::initializer_list<std::string_view> texts)
{
    QStringList out;
    for (const std::string_view text : texts)
        out << qs(text);
    return out;
}

inline FontBytes fromQt(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const std::byte *>(bytes.constData());
    return {data, data + bytes.size()};
}

class MemoryFiles
{
public:
    void add(const std::string &path, FontBytes bytes) { m_files[path] = std::move(bytes); }

    [[nodiscard]] SourceOpener opener() const
    {
        return [this](const std::string &path) -> OpenResult {
            const auto it = m_files.find(path);
            if (it == m_files.end())
                return {nullptr, {path, "No such file or directory"}};
            return {std::make_unique<MemorySource>(it->second), {}};
        };
    }

private:
    std::map<std::string, FontBytes> m_files;
};

} // namespace quillmere::test
