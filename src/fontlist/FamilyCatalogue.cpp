#include "fontlist/FamilyCatalogue.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QCryptographicHash>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_set>

namespace quillmere {

namespace {

constexpr std::string_view KeptHeader = "quillmere catalogue 1";

// The locale build() sorts in.
QLocale sortingLocale(const QCollator &collator)
{
    // The C locale has no collation of its own, and Qt's sort keys then
    // compare code points whatever the case setting: order as English.
    return collator.locale().language() == QLocale::C ? QLocale(QLocale::English) : collator.locale();
}

} // namespace

std::shared_ptr<const FamilyCatalogue> FamilyCatalogue::build(const std::vector<std::string> &names,
                                                              QCollator collator)
{
    collator.setLocale(sortingLocale(collator));
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    std::vector<QString> display;
    display.reserve(names.size() + 1);
    display.push_back(QString::fromUtf8(DefaultFamily.data(), qsizetype(DefaultFamily.size())));
    for (const auto &name : names)
        display.push_back(QString::fromUtf8(name.data(), qsizetype(name.size())));

    // Sort keys make the comparisons cheap; names that compare equal keep a
    // fixed order (by their bytes) so the list is the same on every start.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(display.size());
    for (const auto &text : display)
        keys.push_back(collator.sortKey(text));
    std::vector<std::size_t> order(display.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (const int c = keys[a].compare(keys[b]); c != 0)
            return c < 0;
        return display[a] < display[b];
    });

    // Fontconfig reports a family's faces far apart, so repeats are dropped
    // over the sorted list, where equal names stand together.
    auto catalogue = std::make_shared<FamilyCatalogue>();
    std::size_t bytes = DefaultFamily.size();
    for (const auto &name : names)
        bytes += name.size();
    catalogue->m_bytes.reserve(bytes);
    catalogue->m_ends.reserve(order.size());
    const QCollatorSortKey *previous = nullptr;
    for (const std::size_t i : order) {
        if (previous && previous->compare(keys[i]) == 0)
            continue;
        previous = &keys[i];
        catalogue->add(i == 0 ? DefaultFamily : std::string_view(names[i - 1]));
    }
    catalogue->m_bytes.shrink_to_fit();
    catalogue->m_ends.shrink_to_fit();
    return catalogue;
}

std::string FamilyCatalogue::keyFor(const std::vector<std::string> &names, const QCollator &collator,
                                    std::string_view kind)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const std::string &name : names) {
        digest.addData(QByteArrayView(name.data(), qsizetype(name.size())));
        digest.addData(QByteArrayView("\n", 1)); // no name runs into the next
    }
    return sortingLocale(collator).bcp47Name().toStdString() + " qt" + qVersion() + ' ' + std::string(kind) + ' '
         + std::to_string(names.size()) + ' ' + digest.result().toHex().toStdString();
}

std::string FamilyCatalogue::serialized(std::string_view key) const
{
    if (key.find('\n') != std::string_view::npos)
        return {};
    std::string text;
    text.reserve(m_bytes.size() + m_ends.size() * 8 + 128);
    text.append(KeptHeader).append("\nkey\t").append(key).append("\n");
    for (int row = 0; row < count(); ++row) {
        const std::string_view name = nameView(row);
        if (name.find('\n') != std::string_view::npos)
            return {};
        text.append("family\t").append(name).append("\n");
    }
    text.append("end\t").append(std::to_string(count())).append("\n");
    return text;
}

std::shared_ptr<const FamilyCatalogue> FamilyCatalogue::fromKept(std::string_view text, std::string_view key)
{
    // Every line ends with a line break, the last one too, and the last one
    // counts the families: a file cut short is no such file.
    if (text.empty() || text.back() != '\n')
        return nullptr;
    const auto field = [](std::string_view line, std::string_view name) -> std::optional<std::string_view> {
        if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != '\t')
            return std::nullopt;
        return line.substr(name.size() + 1);
    };
    auto catalogue = std::make_shared<FamilyCatalogue>();
    std::unordered_set<std::string_view> seen;
    std::size_t begin = 0;
    int line = 0;
    bool ended = false;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        const std::string_view current = text.substr(begin, end - begin);
        begin = end + 1;
        if (ended)
            return nullptr; // lines after the count
        if (line++ == 0) {
            if (current != KeptHeader)
                return nullptr;
            continue;
        }
        if (line == 2) {
            if (field(current, "key") != key)
                return nullptr;
            continue;
        }
        if (const auto name = field(current, "family")) {
            // A name is listed once; "family\t" alone is the empty name.
            if (!seen.insert(*name).second)
                return nullptr;
            catalogue->add(*name);
            continue;
        }
        const auto counted = field(current, "end");
        if (!counted || *counted != std::to_string(catalogue->count()))
            return nullptr;
        ended = true;
    }
    if (!ended || !seen.count(DefaultFamily))
        return nullptr;
    catalogue->m_bytes.shrink_to_fit();
    catalogue->m_ends.shrink_to_fit();
    return catalogue;
}

void FamilyCatalogue::add(std::string_view name)
{
    // Four gigabytes of names is no font set; one that claims it stops here.
    if (m_bytes.size() + name.size() > std::numeric_limits<std::uint32_t>::max())
        return;
    m_bytes.append(name);
    m_ends.push_back(std::uint32_t(m_bytes.size()));
}

std::string_view FamilyCatalogue::nameView(int index) const
{
    const std::size_t end = m_ends.at(std::size_t(index));
    const std::size_t begin = index > 0 ? m_ends[std::size_t(index) - 1] : 0;
    return std::string_view(m_bytes).substr(begin, end - begin);
}

QString FamilyCatalogue::displayName(int index) const
{
    const std::string_view name = nameView(index);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

int FamilyCatalogue::indexOf(std::string_view name) const
{
    for (int row = 0; row < count(); ++row) {
        if (nameView(row) == name)
            return row;
    }
    return -1;
}

} // namespace quillmere
