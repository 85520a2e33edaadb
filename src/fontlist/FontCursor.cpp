/*
 * Holds which list the current font comes from, a remembered row for each list, and the current
 * name. Operations update rows and name first and then emit changed(), so a listener reads a
 * finished state. The Installed row is stored as a catalogue row even while a filter is on; the
 * source functions translate it to and from positions among the shown rows, which is what stepping
 * counts in. Edits of the Selected list go through its model, so that views follow.
 */
#include "fontlist/FontCursor.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/SelectedList.h"
#include "fontlist/ShownRows.h"

#include <algorithm>
#include <unordered_set>

namespace quillmere {

// Starts on the first installed family, or with an empty name if there is none. m_name is read
// from m_catalogue, which must therefore stay declared before it. selected is used without a null
// check and has to outlive the cursor's use of it.
FontCursor::FontCursor(std::shared_ptr<const FamilyCatalogue> catalogue, SelectedFamiliesModel *selected,
                       QObject *parent)
    : QObject(parent)
    , m_catalogue(std::move(catalogue))
    , m_selected(selected)
    , m_name(installedName(0))
{
}

FontCursor::~FontCursor() = default;

int FontCursor::installedCount() const
{
    return m_catalogue ? m_catalogue->count() : 0;
}

int FontCursor::selectedCount() const
{
    return m_selected->list().count();
}

std::string FontCursor::installedName(int row) const
{
    return row >= 0 && row < installedCount() ? m_catalogue->name(row) : std::string();
}

std::string FontCursor::selectedName(int row) const
{
    return row >= 0 && row < selectedCount() ? m_selected->list().at(row) : std::string();
}

std::string FontCursor::openedName(int row) const
{
    return row >= 0 && row < int(m_opened.size()) ? m_opened[std::size_t(row)] : std::string();
}

// Here row counts within the source list, so for a filtered Installed list it is a position among
// the shown rows, not a catalogue row.
std::string FontCursor::sourceName(int row) const
{
    switch (m_source) {
    case Source::Installed:
        return installedName(sourceToInstalled(row));
    case Source::Selected:
        return selectedName(row);
    case Source::Opened:
        return openedName(row);
    }
    return {};
}

int FontCursor::sourceRow() const
{
    switch (m_source) {
    case Source::Installed:
        return m_shown ? m_shown->shownRow(m_allIndex) : m_allIndex;
    case Source::Selected:
        return m_selIndex;
    case Source::Opened:
        return m_openedIndex;
    }
    return 0;
}

int FontCursor::sourceCount() const
{
    switch (m_source) {
    case Source::Installed:
        return m_shown ? m_shown->count() : installedCount();
    case Source::Selected:
        return selectedCount();
    case Source::Opened:
        return int(m_opened.size());
    }
    return 0;
}

int FontCursor::sourceToInstalled(int row) const
{
    return m_shown ? m_shown->catalogueRow(row) : row;
}

bool FontCursor::sourceRowShown() const
{
    // Only the Installed list can be filtered. Stepping needs this check because a hidden row has
    // no position to count from.
    return m_source != Source::Installed || !m_shown || m_shown->contains(m_allIndex);
}

// With rows 4 and 7 shown and row 5 current, row 4 becomes current; with nothing shown the row
// stays. m_name is not touched, so callers refresh it afterwards.
void FontCursor::keepInstalledRowShown()
{
    if (m_shown && m_shown->count() > 0 && !m_shown->contains(m_allIndex))
        m_allIndex = m_shown->catalogueRow(0);
}

bool FontCursor::canAdd() const
{
    // An opened face is a look at a file: its name is not kept anywhere.
    return m_source != Source::Opened && sourceRowShown() && !m_selected->list().IsInSelected(m_name);
}

void FontCursor::selectInstalled(int row)
{
    // row is a catalogue row, so a filtered view has to convert its own row first. Hidden rows are
    // refused.
    if (row < 0 || row >= installedCount() || (m_shown && !m_shown->contains(row)))
        return;
    m_source = Source::Installed;
    m_allIndex = row;
    m_name = installedName(row);
    Q_EMIT changed(Change::Choice);
}

void FontCursor::selectSelected(int row)
{
    if (row < 0 || row >= selectedCount())
        return;
    m_source = Source::Selected;
    m_selIndex = row;
    m_name = selectedName(row);
    Q_EMIT changed(Change::Choice);
}

void FontCursor::selectOpened(int row)
{
    if (row < 0 || row >= int(m_opened.size()))
        return;
    m_source = Source::Opened;
    m_openedIndex = row;
    m_name = openedName(row);
    Q_EMIT changed(Change::Choice);
}

void FontCursor::setOpened(std::vector<std::string> names)
{
    m_opened = std::move(names);
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // Row 4 with 3 names left becomes 2; with no names it becomes 0.
    m_openedIndex = std::clamp(m_openedIndex, 0, std::max(int(m_opened.size()) - 1, 0));
    if (m_source != Source::Opened)
        return;
    if (m_opened.empty()) {
        // This emits changed() itself, as a Choice, hence the return straight after it.
        useInstalled();
        return;
    }
    m_name = openedName(m_openedIndex);
    Q_EMIT changed(Change::Catalogue);
}

void FontCursor::useInstalled()
{
    m_source = Source::Installed;
    m_allIndex = std::clamp(m_allIndex, 0, std::max(installedCount() - 1, 0));
    keepInstalledRowShown();
    m_name = installedName(m_allIndex);
    Q_EMIT changed(Change::Choice);
}

void FontCursor::useSelected()
{
    m_source = Source::Selected;
    // With no entries there is no current font; the name stays as it was.
    if (selectedCount() > 0) {
        // The list may have shrunk since it was last the source. Clamping is possible only because
        // the count is above 0.
        m_selIndex = std::clamp(m_selIndex, 0, selectedCount() - 1);
        m_name = selectedName(m_selIndex);
    }
    Q_EMIT changed(Change::Choice);
}

bool FontCursor::step(int by)
{
    // With catalogue rows 2, 5 and 9 shown and 5 current, the position is 1; a step of +1 gives
    // position 2, and m_allIndex becomes 9.
    const int to = sourceRow() + by;
    if (!sourceRowShown() || to < 0 || to >= sourceCount())
        return false;
    m_name = sourceName(to);
    switch (m_source) {
    case Source::Installed:
        m_allIndex = sourceToInstalled(to);
        break;
    case Source::Selected:
        m_selIndex = to;
        break;
    case Source::Opened:
        m_openedIndex = to;
        break;
    }
    Q_EMIT changed(Change::Step);
    return true;
}

std::string FontCursor::neighbourName(int by) const
{
    // The same test as in step(), so the name returned is the one that step would make current,
    // without moving anything.
    const int to = sourceRow() + by;
    if (!sourceRowShown() || to < 0 || to >= sourceCount())
        return {};
    return sourceName(to);
}

bool FontCursor::addToSelected()
{
    // canAdd() does not rule out the Selected list as the source, so that is checked separately.
    if (m_source != Source::Installed || !canAdd())
        return false;
    m_selected->append(m_name);
    Q_EMIT changed(Change::Choice);
    return true;
}

void FontCursor::appendToSelected(const std::vector<std::string> &names)
{
    if (names.empty())
        return;
    // Has to be read before the loop fills the list. If there were entries already, the current
    // one keeps its row, because new ones go to the end.
    const bool wasEmpty = selectedCount() == 0;
    for (const std::string &name : names)
        m_selected->append(name);
    if (m_source == Source::Selected && wasEmpty) {
        m_selIndex = 0;
        m_name = selectedName(0);
    }
    Q_EMIT changed(Change::Choice);
}

bool FontCursor::deselect()
{
    if (m_source != Source::Selected)
        return false;
    // Taken before the removal, as the count drops with it. An empty list still emits changed()
    // but returns false.
    const bool removed = selectedCount() > 0;
    if (removed) {
        m_selected->remove(m_selIndex);
        // Of 4 entries, deleting row 1 leaves row 1, now the entry behind it; deleting row 3
        // leaves 3 entries and moves to row 2.
        m_selIndex = rowAfterDelete(m_selIndex, selectedCount());
    }
    // After the only entry went, there is no current font and no name.
    m_name = selectedName(m_selIndex);
    Q_EMIT changed(Change::Choice);
    return removed;
}

void FontCursor::setCatalogue(std::shared_ptr<const FamilyCatalogue> catalogue)
{
    // Row numbers mean nothing in another catalogue, so the current and the shown families are
    // remembered by name while the old one is still in place.
    const std::string previous = installedName(m_allIndex);
    // The filter goes on over the new list: the families it showed that
    // are still installed (a new family waits for the filter to run again).
    std::unordered_set<std::string> shownNames;
    if (m_shown) {
        for (const int row : m_shown->rows())
            shownNames.insert(installedName(row));
    }
    m_catalogue = std::move(catalogue);
    const int found = m_catalogue ? m_catalogue->indexOf(previous) : -1;
    // If the family is gone, its row number is kept within the new list: row 9 in a list of 6
    // becomes row 5.
    m_allIndex = found >= 0 ? found : std::clamp(m_allIndex, 0, std::max(installedCount() - 1, 0));
    if (m_shown) {
        std::vector<int> rows;
        for (int row = 0; row < installedCount(); ++row) {
            if (shownNames.count(m_catalogue->name(row)))
                rows.push_back(row);
        }
        // The new count is stored with the rows, since setShownRows() in the model compares it
        // with its own catalogue.
        m_shown = std::make_shared<const ShownRows>(std::move(rows), installedCount());
        keepInstalledRowShown();
    }
    if (m_source == Source::Installed)
        m_name = installedName(m_allIndex);
    Q_EMIT changed(Change::Catalogue);
}

void FontCursor::setShownInstalled(std::shared_ptr<const ShownRows> rows)
{
    // Rows counted for another catalogue would point at other families.
    if (rows && rows->catalogueCount() != installedCount())
        return;
    m_shown = std::move(rows);
    // This must come before the name is read, or m_name could be that of a hidden family. A null
    // filter leaves the row alone, as it is already a catalogue row.
    keepInstalledRowShown();
    if (m_source == Source::Installed)
        m_name = installedName(m_allIndex);
    Q_EMIT changed(Change::Filter);
}

} // namespace quillmere
