#include "fontlist/FamilyCatalogue.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <numeric>

namespace quillmere {

std::shared_ptr<const FamilyCatalogue> FamilyCatalogue::build(const std::vector<std::string> &names,
                                                              QCollator collator)
{
    // The C locale has no collation of its own, and Qt's sort keys then
    // compare code points whatever the case setting: order as English.
    if (collator.locale().language() == QLocale::C)
        collator.setLocale(QLocale(QLocale::English));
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
