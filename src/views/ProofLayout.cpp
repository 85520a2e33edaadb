#include "views/ProofLayout.h"

#include <algorithm>
#include <array>

namespace quillmere::ProofLayout {

std::vector<Page> paginate(std::span<const Item> items, double pageHeight, double gap)
{
    std::vector<Page> pages;
    double y = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A heading goes with the item after it: what must fit is both.
        double needed = items[i].height;
        for (std::size_t next = i; items[next].keepWithNext && next + 1 < items.size(); ++next)
            needed += gap + items[next + 1].height;
        // A begun page is left for a new one where the run does not fit
        // (so an item taller than a page has one of its own).
        if (pages.empty() || (!pages.back().empty() && y + gap + needed > pageHeight))
            pages.emplace_back();
        const double at = pages.back().empty() ? 0 : y + gap;
        pages.back().push_back({i, at});
        y = at + items[i].height;
    }
    return pages;
}

std::string footer(std::string_view program, std::string_view date, int page, int pages)
{
    std::string text(program);
    if (!date.empty())
        text += " \u00B7 " + std::string(date);
    text += " \u00B7 Page " + std::to_string(page) + " of " + std::to_string(pages);
    return text;
}

bool usesLetterPaper(std::string_view territoryCode, bool usMeasures)
{
    // Common Locale Data Repository's paper sizes: these use Letter.
    static constexpr std::array<std::string_view, 14> letter{"BZ", "CA", "CL", "CO", "CR", "GT", "MX",
                                                             "NI", "PA", "PH", "PR", "SV", "US", "VE"};
    return usMeasures || std::ranges::find(letter, territoryCode) != letter.end();
}

} // namespace quillmere::ProofLayout
