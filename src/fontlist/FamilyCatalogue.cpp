#include "fontlist/FamilyCatalogue.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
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
    catalogue->m_names.reserve(order.size());
    catalogue->m_display.reserve(order.size());
    const QCollatorSortKey *previous = nullptr;
    for (const std::size_t i : order) {
        if (previous && previous->compare(keys[i]) == 0)
            continue;
        previous = &keys[i];
        catalogue->m_names.push_back(i == 0 ? std::string(DefaultFamily) : names[i - 1]);
        catalogue->m_display.push_back(display[i]);
    }
    return catalogue;
}

int FamilyCatalogue::indexOf(std::string_view name) const
{
    const auto it = std::find(m_names.begin(), m_names.end(), name);
    return it == m_names.end() ? -1 : static_cast<int>(it - m_names.begin());
}

} // namespace quillmere
