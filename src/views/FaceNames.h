#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <string>

namespace quillmere {

// The family names handed to Qt. Qt is never given a family it does not
// have ("Arial" where it is not installed, the catalogue's "Default", the
// desktop's "Sans Serif"): it would search its fallback lists, which grows
// with the square of the installed families. Such names are resolved once
// to the installed family that fontconfig draws for them.
class FaceNames
{
public:
    // match: the installed family fontconfig draws for a name (an empty
    // name asks for the default family); empty when nothing matches.
    using Matcher = std::function<std::string(const std::string &)>;

    explicit FaceNames(Matcher match = {}) : m_match(std::move(match)) {}
    void setMatcher(Matcher match);
    // The installed fonts changed: names are resolved anew.
    void clear() { m_resolved.clear(); }

    // A face the design names ("Arial", "Times New Roman").
    [[nodiscard]] QString design(const std::string &name);
    // A family of the lists: itself, except "Default", the default family.
    [[nodiscard]] QString family(const std::string &name);
    // The desktop's UI font family (where the design says "MS Sans Serif").
    [[nodiscard]] QString ui();

private:
    QHash<QString, QString> m_resolved;
    Matcher m_match;
};

} // namespace quillmere
