/*
 * Turns the names used by the design and the lists into families Qt can draw, and remembers the
 * answers. Lookups come from hooks; replacing the matcher, the alias styles or the sample source
 * drops every remembered answer, since it may rest on the old one. listFace is the common first
 * step for list families, and prepared is the last step for names ready to draw.
 */
#include "views/FaceNames.h"

#include <QFontDatabase>

namespace quillmere {

void FaceNames::setLookups(Matcher match, SymbolTest symbol, Prepare prepare)
{
    m_match = std::move(match);
    m_isSymbol = std::move(symbol);
    m_prepare = std::move(prepare);
    clear();
}

void FaceNames::setAliasStyles(AliasStyle aliasStyle)
{
    m_aliasStyle = std::move(aliasStyle);
    clear();
}

void FaceNames::setSampleSource(const FaceSampleSource *source)
{
    // The source is not owned: it must outlive its use here or be replaced first.
    m_sampleSource = source;
    clear();
}

void FaceNames::clear()
{
    m_styleNames.clear();
    m_drawableSamples.clear();
    m_resolved.clear();
    m_symbol.clear();
}

QString FaceNames::prepared(QString family)
{
    if (m_prepare)
        m_prepare(family);
    return family;
}

QString FaceNames::design(const std::string &name)
{
    const QString key = QString::fromStdString(name);
    // A remembered name still goes through prepared, so the hook runs on every request and not
    // just on the first.
    if (const auto found = m_resolved.constFind(key); found != m_resolved.cend())
        return prepared(*found);
    const std::string matched = m_match ? m_match(name) : std::string();
    // Without a match the name itself is all there is to give.
    const QString family = matched.empty() ? key : QString::fromStdString(matched);
    // A name without a match is remembered too, so the matcher is not asked again before clear().
    m_resolved.insert(key, family);
    return prepared(family);
}

QString FaceNames::listFace(const std::string &name)
{
    // The catalogue's "Default" row draws in the default family.
    return name == "Default" ? design({}) : QString::fromStdString(name);
}

QString FaceNames::family(const std::string &name)
{
    return prepared(listFace(name));
}

QString FaceNames::ui()
{
    return design(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString());
}

QString FaceNames::kept(QHash<QString, QString> &cache, const std::string &name, bool bold, bool italic,
                        const std::function<QString(const std::string &)> &find)
{
    const QString family = listFace(name);
    // The leading digit holds the style: bold italic "Arial" is kept as "3Arial". Since listFace
    // ran first, "Default" shares its entry with the family it stands for.
    const QString key = QChar(u'0' + (bold ? 1 : 0) + (italic ? 2 : 0)) + family;
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    // A list of 10,000 families scrolled through keeps 10,000 short texts.
    if (cache.size() >= MostKept)
        cache.clear();
    return *cache.insert(key, find(family.toStdString()));
}

QString FaceNames::styleName(const std::string &name, bool bold, bool italic)
{
    if (!m_aliasStyle)
        return {};
    return kept(m_styleNames, name, bold, italic, [&](const std::string &family) {
        return QString::fromStdString(m_aliasStyle(family, bold, italic));
    });
}

QString FaceNames::sample(const std::string &name, bool bold, bool italic)
{
    if (!m_sampleSource)
        return {};
    return kept(m_drawableSamples, name, bold, italic,
                [&](const std::string &family) { return m_sampleSource->sample(family, bold, italic); });
}

QString FaceNames::document(const std::string &name)
{
    const QString own = m_documentName ? m_documentName(name) : QString();
    // A document name of its own is returned as it is, without passing through prepared.
    return own.isEmpty() ? family(name) : own;
}

SymbolCodes FaceNames::symbolCodes(const std::string &name)
{
    const QString key = QString::fromStdString(name);
    if (const auto found = m_symbol.constFind(key); found != m_symbol.cend())
        return *found;
    const SymbolCodes codes = m_isSymbol ? m_isSymbol(family(name).toStdString()) : SymbolCodes();
    m_symbol.insert(key, codes);
    return codes;
}

} // namespace quillmere
