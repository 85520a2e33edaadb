#pragma once

#include "base/Windows1252.h"

#include <QHash>
#include <QString>

#include <functional>
#include <string>

namespace quillmere {

// Where the samples of the lists come from: the text a family's face in a
// style can draw (see chooseSample).
class FaceSampleSource
{
public:
    virtual ~FaceSampleSource() = default;
    [[nodiscard]] virtual QString sample(const std::string &family, bool bold, bool italic) const = 0;
};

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

    // The style name that picks a family's face in a style where Qt knows
    // the family only as another name of a face (empty elsewhere).
    using AliasStyle = std::function<std::string(const std::string &family, bool bold, bool italic)>;

    // The family a document copied from a face names, where it is not the
    // face's own name (a face handed to Qt under a name of its own); empty
    // for every other family.
    using DocumentName = std::function<QString(const std::string &)>;

    FaceNames() = default;
    void setLookups(Matcher match, SymbolTest symbol, Prepare prepare = {});
    void setAliasStyles(AliasStyle aliasStyle);
    // Asked once per family and style; never set, every sample is empty.
    void setSampleSource(const FaceSampleSource *source);
    void setDocumentNames(DocumentName name) { m_documentName = std::move(name); }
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
    // The style name that draws a family of the lists in its own face in a
    // style (see AliasStyle): empty for nearly every family.
    [[nodiscard]] QString styleName(const std::string &name, bool bold, bool italic);
    // The sample a family of the lists draws in a style while the person has
    // typed no text of their own: asked of the sample source when first
    // needed, then kept.
    [[nodiscard]] QString sample(const std::string &name, bool bold, bool italic);
    // The family a rich-text copy of a family of the lists names.
    [[nodiscard]] QString document(const std::string &name);
    // Whether a family of the lists is a symbol font (a cmap of platform 3,
    // encoding 0), and which codes it keeps at U+F000 + code.
    [[nodiscard]] SymbolCodes symbolCodes(const std::string &name);

private:
    [[nodiscard]] QString prepared(QString family);
    // A value per family and style, found once and kept.
    [[nodiscard]] QString kept(QHash<QString, QString> &cache, const std::string &name, bool bold, bool italic,
                               const std::function<QString(const std::string &)> &find);
    static constexpr int MostKept = 65536;

    QHash<QString, QString> m_resolved;
    QHash<QString, SymbolCodes> m_symbol;
    QHash<QString, QString> m_styleNames; // by style digit and family
    QHash<QString, QString> m_drawableSamples; // what each face can draw, keyed the same
    Matcher m_match;
    SymbolTest m_isSymbol;
    Prepare m_prepare;
    AliasStyle m_aliasStyle;
    const FaceSampleSource *m_sampleSource = nullptr;
    DocumentName m_documentName;
};

} // namespace quillmere
