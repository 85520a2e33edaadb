#include "fontlist/FontCursor.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/SelectedList.h"
#include "fontlist/ShownRows.h"

#include <algorithm>
#include <unordered_set>

namespace quillmere {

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

int FontCursor::sourceRow() const
{
    if (!m_fromAll)
        return m_selIndex;
    return m_shown ? m_shown->shownRow(m_allIndex) : m_allIndex;
}

int FontCursor::sourceCount() const
{
    if (!m_fromAll)
        return selectedCount();
    return m_shown ? m_shown->count() : installedCount();
}

int FontCursor::sourceToInstalled(int row) const
{
    return m_shown ? m_shown->catalogueRow(row) : row;
}

bool FontCursor::sourceRowShown() const
{
    return !m_fromAll || !m_shown || m_shown->contains(m_allIndex);
}

void FontCursor::keepInstalledRowShown()
{
    if (m_shown && m_shown->count() > 0 && !m_shown->contains(m_allIndex))
        m_allIndex = m_shown->catalogueRow(0);
}

bool FontCursor::canAdd() const
{
    return sourceRowShown() && !m_selected->list().IsInSelected(m_name);
}

void FontCursor::selectInstalled(int row)
{
    if (row < 0 || row >= installedCount() || (m_shown && !m_shown->contains(row)))
        return;
    m_allIndex = row;
    m_name = installedName(row);
    Q_EMIT changed(Change::Choice);
}

void FontCursor::selectSelected(int row)
{
    if (row < 0 || row >= selectedCount())
        return;
    m_selIndex = row;
    m_name = selectedName(row);
    Q_EMIT changed(Change::Choice);
}

void FontCursor::useInstalled()
{
    m_fromAll = true;
    m_allIndex = std::clamp(m_allIndex, 0, std::max(installedCount() - 1, 0));
    keepInstalledRowShown();
    m_name = installedName(m_allIndex);
    Q_EMIT changed(Change::Choice);
}

void FontCursor::useSelected()
{
    m_fromAll = false;
    // With no entries there is no current font; the name stays as it was.
    if (selectedCount() > 0) {
        m_selIndex = std::clamp(m_selIndex, 0, selectedCount() - 1);
        m_name = selectedName(m_selIndex);
    }
    Q_EMIT changed(Change::Choice);
}

bool FontCursor::step(int by)
{
    const int to = sourceRow() + by;
    if (!sourceRowShown() || to < 0 || to >= sourceCount())
        return false;
    int &row = m_fromAll ? m_allIndex : m_selIndex;
    row = m_fromAll ? sourceToInstalled(to) : to;
    m_name = m_fromAll ? installedName(row) : selectedName(row);
    Q_EMIT changed(Change::Step);
    return true;
}

std::string FontCursor::neighbourName(int by) const
{
    const int to = sourceRow() + by;
    if (!sourceRowShown() || to < 0 || to >= sourceCount())
        return {};
    return m_fromAll ? installedName(sourceToInstalled(to)) : selectedName(to);
}

bool FontCursor::addToSelected()
{
    if (!m_fromAll || !canAdd())
        return false;
    m_selected->append(m_name);
    Q_EMIT changed(Change::Choice);
    return true;
}

bool FontCursor::deselect()
{
    if (m_fromAll)
        return false;
    const bool removed = selectedCount() > 0;
    if (removed) {
        m_selected->remove(m_selIndex);
        m_selIndex = rowAfterDelete(m_selIndex, selectedCount());
    }
    // After the only entry went, there is no current font and no name.
    m_name = selectedName(m_selIndex);
    Q_EMIT changed(Change::Choice);
    return removed;
}

void FontCursor::setCatalogue(std::shared_ptr<const FamilyCatalogue> catalogue)
{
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
    m_allIndex = found >= 0 ? found : std::clamp(m_allIndex, 0, std::max(installedCount() - 1, 0));
    if (m_shown) {
        std::vector<int> rows;
        for (int row = 0; row < installedCount(); ++row) {
            if (shownNames.count(m_catalogue->name(row)))
                rows.push_back(row);
        }
        m_shown = std::make_shared<const ShownRows>(std::move(rows), installedCount());
        keepInstalledRowShown();
    }
    if (m_fromAll)
        m_name = installedName(m_allIndex);
    Q_EMIT changed(Change::Catalogue);
}

void FontCursor::setShownInstalled(std::shared_ptr<const ShownRows> rows)
{
    // Rows counted for another catalogue would point at other families.
    if (rows && rows->catalogueCount() != installedCount())
        return;
    m_shown = std::move(rows);
    keepInstalledRowShown();
    if (m_fromAll)
        m_name = installedName(m_allIndex);
    Q_EMIT changed(Change::Filter);
}

} // namespace quillmere
