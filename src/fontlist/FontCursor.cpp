#include "fontlist/FontCursor.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/SelectedList.h"

#include <algorithm>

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

bool FontCursor::canAdd() const
{
    return !m_selected->list().IsInSelected(m_name);
}

void FontCursor::selectInstalled(int row)
{
    if (row < 0 || row >= installedCount())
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
    int &row = m_fromAll ? m_allIndex : m_selIndex;
    const int to = row + by;
    if (to < 0 || to >= sourceCount())
        return false;
    row = to;
    m_name = m_fromAll ? installedName(row) : selectedName(row);
    Q_EMIT changed(Change::Step);
    return true;
}

std::string FontCursor::neighbourName(int by) const
{
    const int to = sourceRow() + by;
    if (to < 0 || to >= sourceCount())
        return {};
    return m_fromAll ? installedName(to) : selectedName(to);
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
    m_catalogue = std::move(catalogue);
    const int found = m_catalogue ? m_catalogue->indexOf(previous) : -1;
    m_allIndex = found >= 0 ? found : std::clamp(m_allIndex, 0, std::max(installedCount() - 1, 0));
    if (m_fromAll)
        m_name = installedName(m_allIndex);
    Q_EMIT changed(Change::Catalogue);
}

} // namespace quillmere
