#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace quillmere {

class FamilyCatalogue;
class SelectedList;
class ShownRows;

// A list of families as two columns, "Font" (the name) and "Text" (the
// sample). Rows are answered on demand from the list behind the model;
// nothing is stored per row. While the sample text is the program's own,
// each row's text is the sample its family's face can draw (the face
// sample), so that a face without Latin letters shows its own script; the
// person's own text is every row's text as typed.
class FamilyListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { FontColumn = 0, TextColumn = 1, ColumnCount = 2 };
    enum Role { FamilyNameRole = Qt::UserRole + 1 }; // the name's bytes, QByteArray

    explicit FamilyListModel(QString sampleText, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The list behind the model changed as a whole.
    void reload();
    void setSampleText(QString text);
    // The text a family's face can draw (kept by the caller).
    using FaceSample = std::function<QString(const QString &family)>;
    void setFaceSample(FaceSample sample);
    // The text family's row draws: the person's text, or while the text is
    // the program's own, what the family's face can draw.
    [[nodiscard]] QString sampleFor(const QString &family) const;

protected:
    [[nodiscard]] virtual int familyCount() const = 0;
    [[nodiscard]] virtual QString familyDisplayName(int row) const = 0;
    [[nodiscard]] virtual QByteArray familyName(int row) const = 0;

private:
    QString m_sampleText;
    FaceSample m_faceSample;
    bool m_ownText = false;
};

class InstalledFamiliesModel final : public FamilyListModel
{
    Q_OBJECT

public:
    using FamilyListModel::FamilyListModel;
    void setCatalogue(std::shared_ptr<const FamilyCatalogue> catalogue);
    [[nodiscard]] const std::shared_ptr<const FamilyCatalogue> &catalogue() const { return m_catalogue; }
    // Only these rows of the catalogue are the model's rows (null: all),
    // as the current font's cursor holds them.
    void setShownRows(std::shared_ptr<const ShownRows> rows);
    [[nodiscard]] const std::shared_ptr<const ShownRows> &shownRows() const { return m_shown; }
    // A model row's catalogue row, and back (-1 where there is none).
    [[nodiscard]] int catalogueRow(int row) const;
    [[nodiscard]] int modelRow(int catalogueRow) const;
    // The list's own find requests (the view's keyboard search): text that
    // a family name begins with, by the search box's rule, from start to the
    // end of the list; any other kind of request finds nothing.
    [[nodiscard]] QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                                        Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

protected:
    int familyCount() const override;
    QString familyDisplayName(int row) const override;
    QByteArray familyName(int row) const override;

private:
    std::shared_ptr<const FamilyCatalogue> m_catalogue;
    std::shared_ptr<const ShownRows> m_shown;
};

class SelectedFamiliesModel final : public FamilyListModel
{
    Q_OBJECT

public:
    SelectedFamiliesModel(SelectedList *list, QString sampleText, QObject *parent = nullptr);
    [[nodiscard]] const SelectedList &list() const { return *m_list; }
    // Changes of the list go through the model, so that the views follow.
    void append(std::string family);
    void remove(int row);
    void assign(SelectedList list);

protected:
    int familyCount() const override;
    QString familyDisplayName(int row) const override;
    QByteArray familyName(int row) const override;

private:
    SelectedList *m_list;
};

} // namespace quillmere
