#pragma once

#include <QString>
#include <QUrl>

namespace quillmere::links {

// The program's addresses, fixed when it is built (CMake cache variables
// QUILLMERE_SUPPORT_ADDRESS, QUILLMERE_HOME_PAGE, QUILLMERE_PROMO1_PAGE and
// QUILLMERE_PROMO2_PAGE), so that a packager points them at the real project.
inline const QString ProductName = QStringLiteral("Quillmere 2.0");
extern const QString SupportAddress;
extern const QString HomePage;
// The two other products of ours that the promotional buttons show.
extern const QString Promo1Page;
extern const QString Promo2Page;

// The manual's file name, installed to share/quillmere beside the program's
// bin folder and copied next to the program in the build folder.
inline const QString ManualFileName = QStringLiteral("manual.html");

// A mail to support whose subject names the product and version.
[[nodiscard]] QUrl mailUrl();

// The manual that belongs to the program in executableFolder: the one
// beside the program (the build folder, an unpacked folder), else the one
// installed with it when the program sits in a prefix's bin folder
// (<prefix>/bin/quillmere, <prefix>/share/quillmere/manual.html). An empty
// URL when there is none: Help then opens nothing.
[[nodiscard]] QUrl manualUrl(const QString &executableFolder);

} // namespace quillmere::links
