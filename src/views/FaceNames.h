#pragma once

#include "base/Windows1252.h"

#include <QHash>
#include <QString>

#include <functional>
#include <string>

namespace quillmere {

// The family names handed to Qt. Qt is never given a family it does not
// have ("Arial" where it is not installed, the catalogue's "Default", the
// desktop's "Sans Serif"): it would search its fallback lists, which grows
// with the square of the installed families. Such names are resolved once
// to the installed family that fontconfig draws for them, and every family
// given out is first handed to Qt.
class FaceNames
{
public:
    // match: the installed family fontconfig draws for a name (an empty
    // name asks for the default family); empty when nothing matches.
    using Matcher = std::function<std::string(const std::string &)>;

    // Whether an installed family is a symbol font, and where it keeps the
    // glyphs of the codes 0..255.
    using SymbolTest = std::function<SymbolCodes(const std::string &)>;

    // Makes Qt able to draw an installed family in every style.
    using Prepare = std::function<void(const QString &)>;

    FaceNames() = default;
    void setLookups(Matcher match, SymbolTest symbol, Prepare prepare = {});
    // The installed fonts changed: names are resolved anew.
    void clear();

    // A face the design names ("Arial", "Times New Roman").
    [[nodiscard]] QString design(const std::string &name);
    // A family of the lists: itself, except "Default", the default family.
    [[nodiscard]] QString family(const std::string &name);
    // The same, left for the caller to hand to Qt (the lists hand the
    // families of a screen over together).
    [[nodiscard]] QString listFace(const std::string &name);
    // The desktop's UI font family (where the design says "MS Sans Serif").
    [[nodiscard]] QString ui();
    // Whether a family of the lists is a symbol font (a cmap of platform 3,
    // encoding 0), and which codes it keeps at U+F000 + code.
    [[nodiscard]] SymbolCodes symbolCodes(const std::string &name);

private:
    [[nodiscard]] QString prepared(QString family);

    QHash<QString, QString> m_resolved;
    QHash<QString, SymbolCodes> m_symbol;
    Matcher m_match;
    SymbolTest m_isSymbol;
    Prepare m_prepare;
};

} // namespace quillmere
