/*
 * Answers Qt's table requests for two lists of font families. The base model handles roles,
 * headers and the sample text, and asks its subclass for a row count, a display name and the
 * name's bytes. One subclass reads a shared catalogue, optionally through a set of shown rows; the
 * other reads a list it reaches by plain pointer. Changes to either list sit between Qt's begin
 * and end calls, so that attached views stay in step.
 */
#include "fontlist/FamilyListModel.h"

#include "base/SampleText.h"
#include "fontlist/FamilyCatalogue.h"
#include "fontlist/SelectedList.h"
#include "fontlist/ShownRows.h"
#include "fontlist/TypeToFind.h"

#include <algorithm>

namespace quillmere {

namespace {

// Any text but the program's own sample is the person's.
bool isOwnText(const QString &text)
{
    return text != QLatin1StringView(SampleText.data(), qsizetype(SampleText.size()));
}

} // namespace

// The flag is worked out from the member, since the parameter has been moved from by then; this
// relies on m_sampleText being declared before m_ownText.
FamilyListModel::FamilyListModel(QString sampleText, QObject *parent)
    : QAbstractTableModel(parent)
    , m_sampleText(std::move(sampleText))
    , m_ownText(isOwnText(m_sampleText))
{
}

int FamilyListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : familyCount();
}

int FamilyListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FamilyListModel::data(const QModelIndex &index, int role) const
{
    // The row check also protects the subclasses, whose name functions do no checking: without a
    // catalogue the count is 0, so m_catalogue is not dereferenced from here.
    if (!index.isValid() || index.row() >= familyCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == FontColumn)
            return familyDisplayName(index.row());
        return sampleFor(familyDisplayName(index.row()));
    case Qt::ToolTipRole:
        // The whole name, over either cell: the name column may elide it.
        return familyDisplayName(index.row());
    case FamilyNameRole:
        return familyName(index.row());
    default:
        return {};
    }
}

QVariant FamilyListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == FontColumn ? QStringLiteral("Font") : QStringLiteral("Text");
}

void FamilyListModel::reload()
{
    beginResetModel();
    endResetModel();
}

void FamilyListModel::setSampleText(QString text)
{
    m_sampleText = std::move(text);
    m_ownText = isOwnText(m_sampleText);
    // Only the Text column depends on the sample. With 3 rows the range runs from (0, 1) to (2,
    // 1); with none there is no valid index to report.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, TextColumn), index(rowCount() - 1, TextColumn));
}

QString FamilyListModel::sampleFor(const QString &family) const
{
    return m_ownText || !m_faceSample ? m_sampleText : m_faceSample(family);
}

void FamilyListModel::setFaceSample(FaceSample sample)
{
    m_faceSample = std::move(sample);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, TextColumn), index(rowCount() - 1, TextColumn));
}

// Call this before setShownRows(): it drops the shown rows, and rows counted for the new catalogue
// may not fit the old one.
void InstalledFamiliesModel::setCatalogue(std::shared_ptr<const FamilyCatalogue> catalogue)
{
    beginResetModel();
    m_catalogue = std::move(catalogue);
    // Rows of the old catalogue would name other families; the cursor
    // gives the rows that go on being shown.
    m_shown.reset();
    endResetModel();
}

void InstalledFamiliesModel::setShownRows(std::shared_ptr<const ShownRows> rows)
{
    // Handing over the same rows again causes no reset, so views keep their selection. Rows made
    // for a catalogue of another size are ignored; null is accepted and shows the whole catalogue.
    if (rows == m_shown || (rows && (!m_catalogue || rows->catalogueCount() != m_catalogue->count())))
        return;
    beginResetModel();
    m_shown = std::move(rows);
    endResetModel();
}

int InstalledFamiliesModel::catalogueRow(int row) const
{
    // With catalogue rows 2, 5 and 9 shown, model row 1 is catalogue row 5. Without a filter both
    // numbers are the same.
    if (m_shown)
        return m_shown->catalogueRow(row);
    return row >= 0 && row < familyCount() ? row : -1;
}

int InstalledFamiliesModel::modelRow(int catalogueRow) const
{
    if (m_shown)
        return m_shown->shownRow(catalogueRow);
    return catalogueRow >= 0 && catalogueRow < familyCount() ? catalogueRow : -1;
}

QModelIndexList InstalledFamiliesModel::match(const QModelIndex &start, int role, const QVariant &value, int hits,
                                              Qt::MatchFlags flags) const
{
    // The mask strips options such as case sensitivity and wrapping, so the three accepted kinds
    // all run the same prefix search, which stops at the last row.
    const Qt::MatchFlags kind = flags & Qt::MatchTypeMask;
    const bool byText = kind == Qt::MatchStartsWith || kind == Qt::MatchFixedString || kind == Qt::MatchExactly;
    QModelIndexList found;
    if (!m_catalogue || role != Qt::DisplayRole || !byText || hits == 0)
        return found;
    const std::string text = value.toString().toStdString();
    for (int row = std::max(start.row(), 0); row < familyCount(); ++row) {
        if (TypeToFind::matches(m_catalogue->nameView(catalogueRow(row)), text)) {
            found << index(row, start.column());
            // A negative hits, Qt's way to ask for all matches, never ends the loop early.
            if (hits > 0 && found.size() >= hits)
                break;
        }
    }
    return found;
}

int InstalledFamiliesModel::familyCount() const
{
    if (m_shown)
        return m_shown->count();
    return m_catalogue ? m_catalogue->count() : 0;
}

QString InstalledFamiliesModel::familyDisplayName(int row) const
{
    return m_catalogue->displayName(catalogueRow(row));
}

QByteArray InstalledFamiliesModel::familyName(int row) const
{
    const std::string_view name = m_catalogue->nameView(catalogueRow(row));
    return QByteArray(name.data(), qsizetype(name.size()));
}

SelectedFamiliesModel::SelectedFamiliesModel(SelectedList *list, QString sampleText, QObject *parent)
    : FamilyListModel(std::move(sampleText), parent)
    , m_list(list)
{
}

void SelectedFamiliesModel::append(std::string family)
{
    // The new row's number is the count before appending: a list of 3 announces row 3. Qt wants
    // the announcement before the data changes.
    const int row = m_list->count();
    beginInsertRows({}, row, row);
    m_list->append(std::move(family));
    endInsertRows();
}

void SelectedFamiliesModel::remove(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    beginRemoveRows({}, row, row);
    m_list->remove(row);
    endRemoveRows();
}

void SelectedFamiliesModel::assign(SelectedList list)
{
    // The contents of the pointed-to list are replaced, not the pointer, so references from list()
    // stay valid and see the new entries.
    beginResetModel();
    *m_list = std::move(list);
    endResetModel();
}

int SelectedFamiliesModel::familyCount() const
{
    return m_list->count();
}

QString SelectedFamiliesModel::familyDisplayName(int row) const
{
    const std::string &name = m_list->at(row);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QByteArray SelectedFamiliesModel::familyName(int row) const
{
    const std::string &name = m_list->at(row);
    return QByteArray(name.data(), qsizetype(name.size()));
}

} // namespace quillmere
