#pragma once

// What goes on which page of a printed proof, as plain arithmetic: the
// painter measures each item (a family's block, a line of the Zoom ladder,
// a row of characters, a heading) and draws the pages this gives, so the
// rules are tested without a printer.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::ProofLayout {

struct Item
{
    double height = 0;
    // A heading: never the last item of a page while the item after it
    // could go on the next one.
    bool keepWithNext = false;
};

struct Placed
{
    std::size_t item = 0;
    double top = 0; // from the top of the page's text area
};

using Page = std::vector<Placed>;

// The items in their order, top to bottom, gap apart, as many to a page as
// fit in pageHeight; a page is begun where the next item would not fit. An
// item taller than a whole page has a page of its own (the painter clips
// it). No items give no pages.
[[nodiscard]] std::vector<Page> paginate(std::span<const Item> items, double pageHeight, double gap);

// The footer of every page: "Quillmere · 18 December 2026 · Page 2 of 5".
[[nodiscard]] std::string footer(std::string_view program, std::string_view date, int page, int pages);

// Where the local paper is US Letter: the territories (by their ISO 3166
// codes) that use it, and any locale that measures in US units; A4
// everywhere else.
[[nodiscard]] bool usesLetterPaper(std::string_view territoryCode, bool usMeasures);

} // namespace quillmere::ProofLayout
