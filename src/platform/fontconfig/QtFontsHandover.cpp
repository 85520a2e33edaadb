// Qt's configuration at start (QtFontsHandover) and the cache file of the
// interface faces it is made from (InterfaceFaces).
#include "platform/fontconfig/QtFonts.h"

#include "platform/fontconfig/FontconfigSource.h"
#include "platform/files/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace quillmere {

namespace {

constexpr std::string_view CacheHeader = "quillmere interface fonts 1";

} // namespace

std::string InterfaceFaces::serialized() const
{
    const auto plain = [](const std::string &text) { return text.find('\n') == std::string::npos; };
    std::string text = std::string(CacheHeader) + '\n';
    if (!plain(configFile))
        return {};
    text += "config\t" + configFile + '\n';
    for (const std::string &family : families) {
        if (!plain(family))
            return {};
        text += "family\t" + family + '\n';
    }
    for (const auto &[file, index] : faces) {
        if (!plain(file))
            return {};
        text += "face\t" + std::to_string(index) + '\t' + file + '\n';
    }
    return text;
}

std::optional<InterfaceFaces> InterfaceFaces::parse(std::string_view text)
{
    // Every line ends with a line break, the last one too: a file cut short
    // is no such file.
    if (text.empty() || text.back() != '\n')
        return std::nullopt;
    std::vector<std::string_view> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    const auto field = [](std::string_view line, std::string_view name) -> std::optional<std::string_view> {
        if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != '\t')
            return std::nullopt;
        return line.substr(name.size() + 1);
    };
    InterfaceFaces faces;
    const auto config = lines.size() >= 2 ? field(lines[1], "config") : std::nullopt;
    if (lines[0] != CacheHeader || !config)
        return std::nullopt;
    faces.configFile = std::string(*config);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (const auto family = field(lines[i], "family"); family && faces.faces.empty()) {
            faces.families.emplace_back(*family);
            continue;
        }
        const auto face = field(lines[i], "face");
        const std::size_t tab = face ? face->find('\t') : std::string_view::npos;
        // The face number carries a named instance in its high bits.
        if (tab == std::string_view::npos || tab == 0 || tab > 10 || tab + 1 == face->size())
            return std::nullopt;
        long long index = 0;
        for (const char digit : face->substr(0, tab)) {
            if (digit < '0' || digit > '9')
                return std::nullopt;
            index = index * 10 + (digit - '0');
        }
        if (index > std::numeric_limits<int>::max())
            return std::nullopt;
        faces.faces.emplace_back(std::string(face->substr(tab + 1)), int(index));
    }
    if (faces.families.empty() || faces.faces.empty())
        return std::nullopt;
    return faces;
}

QtFontsHandover::QtFontsHandover(QString cacheFile)
    : m_cacheFile(std::move(cacheFile))
{
}

QtFontsHandover::~QtFontsHandover() = default;

void QtFontsHandover::offerCached(const QString &configFile)
{
    // A cache file is small; anything larger is no cache of ours.
    constexpr qint64 MaxCacheBytes = 256 * 1024;
    const AtomicFile::ReadResult read = AtomicFile::read(m_cacheFile, MaxCacheBytes);
    if (read.status == AtomicFile::ReadStatus::Ok && !read.truncated)
        m_cached = InterfaceFaces::parse(std::string_view(read.data.constData(), std::size_t(read.data.size())));
    std::unique_ptr<QtFontConfig> offer;
    // Made for another configuration file (FONTCONFIG_FILE changed), the
    // faces are sorted anew.
    if (m_cached && m_cached->configFile == QtFontConfig::configFileOf(configFile))
        offer = QtFontConfig::fromFaces(*m_cached);
    m_offerSet = true;
    m_offered.set_value(std::move(offer));
}

std::unique_ptr<QtFontConfig> QtFontsHandover::take(const std::vector<std::string> &families)
{
    std::unique_ptr<QtFontConfig> offered = m_offered.get_future().get();
    m_taken = {families, offered && offered->m_families == families};
    m_wanted.set_value(m_taken);
    if (m_taken.tookCached)
        return offered;
    return m_built.get_future().get();
}

void QtFontsHandover::buildIfRefused(const FontconfigSource &full)
{
    const Wanted wanted = m_wanted.get_future().get();
    if (wanted.tookCached)
        return;
    std::unique_ptr<QtFontConfig> built = QtFontConfig::build(full, wanted.families);
    const std::optional<InterfaceFaces> faces = built ? std::optional(built->interfaceFaces()) : std::nullopt;
    m_builtSet = true;
    m_built.set_value(std::move(built));
    if (faces)
        keep(*faces);
}

bool QtFontsHandover::cachedIsStale(const FontconfigSource &full)
{
    if (!m_taken.tookCached || !full.isValid())
        return false;
    const InterfaceFaces fresh = QtFontConfig::sortInterface(full, m_taken.families);
    if (fresh == m_cached)
        return false;
    keep(fresh);
    m_cached = fresh;
    return true;
}

void QtFontsHandover::keep(const InterfaceFaces &faces) const
{
    if (faces.faces.empty() || faces == m_cached)
        return;
    // Only a cache: when it cannot be written, the next start sorts again.
    // A file of our own: whatever else is at its path is replaced, a
    // symbolic link included, and nothing a link names is ever written.
    const std::string text = faces.serialized();
    if (!text.empty() && QDir().mkpath(QFileInfo(m_cacheFile).path()))
        (void)AtomicFile::replaceEntry(m_cacheFile, QByteArray::fromStdString(text));
}

void QtFontsHandover::abandon()
{
    if (!m_offerSet.exchange(true))
        m_offered.set_value(nullptr);
    if (!m_builtSet.exchange(true))
        m_built.set_value(nullptr);
}

} // namespace quillmere
