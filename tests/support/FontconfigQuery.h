#pragma once

// What fontconfig itself makes of the fonts the tests build: a file read as
// fontconfig reads installed fonts, and a configuration of the test's own.

#include <QFile>
#include <QString>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace quillmere::test {

inline QStringList stringsOf(FcPattern *pattern, const char *object)
{
    QStringList values;
    FcChar8 *value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        values << QString::fromUtf8(reinterpret_cast<const char *>(value));
    return values;
}

inline int intOf(FcPattern *pattern, const char *object)
{
    int value = -1;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

using FontSetPtr = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

// Every face fontconfig finds in one file, read the way it reads installed fonts.
inline FontSetPtr queryFile(const QString &path)
{
    FontSetPtr set(FcFontSetCreate(), &FcFontSetDestroy);
    const QByteArray file = QFile::encodeName(path);
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8 *>(file.constData()), static_cast<unsigned>(-1),
                       nullptr, nullptr, set.get());
    return set;
}

// A private configuration over confPath alone, so the FONTCONFIG_FILE this
// test runs under plays no part; null if fontconfig rejects the file.
using ConfigPtr = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;
inline ConfigPtr loadConfig(const QString &confPath)
{
    ConfigPtr config(FcConfigCreate(), &FcConfigDestroy);
    const QByteArray conf = QFile::encodeName(confPath);
    if (!FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8 *>(conf.constData()), FcTrue)
        || !FcConfigBuildFonts(config.get()))
        config.reset();
    return config;
}

} // namespace quillmere::test
