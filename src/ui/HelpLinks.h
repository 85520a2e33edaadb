#pragma once

#include <QString>
#include <QUrl>

namespace quillmere::links {

// The program's addresses, each written down here and nowhere else.
inline const QString ProductName = QStringLiteral("Quillmere 2.0");
inline const QString SupportAddress = QStringLiteral("support@quillmere.example");
inline const QString HomePage = QStringLiteral("https://quillmere.example/");
inline const QString OnlineManual = QStringLiteral("https://quillmere.example/manual/");
// The two other products of ours that the promotional buttons show.
inline const QString Promo1Page = QStringLiteral("https://quillmere.example/sketch/");
inline const QString Promo2Page = QStringLiteral("https://quillmere.example/press/");

// The manual's file name, installed to share/quillmere beside the program's
// bin folder and copied next to the program in the build folder.
inline const QString ManualFileName = QStringLiteral("manual.html");

// A mail to support whose subject names the product and version.
[[nodiscard]] QUrl mailUrl();

// The manual that belongs to the program in executableFolder: installed
// (<prefix>/share/quillmere), or beside the program (the build folder, a
// copied folder). Where neither exists, the online copy.
[[nodiscard]] QUrl manualUrl(const QString &executableFolder);

} // namespace quillmere::links
