#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace quillmere {

class FamilyCatalogue;
class SelectedFamiliesModel;
class ShownRows;

// The current font: the family the detail tabs show, the list it comes from
// (the Installed or the Selected list, or the faces of the font files opened
// without installing) and the current row of each list.
// Every rule that moves it lives here. The widgets reflect it and ask it to
// change; a selection reaches it only when a person made it, never when Qt
// moves a view's selection by itself (model reset, row removal, focus).
class FontCursor final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FontCursor)

public:
    // What moved the current font: a person's choice in a list or a list
    // becoming the source (and the lists edited), a step from a detail tab,
    // a change of the installed fonts (or of the opened files), or of the
    // rows the Installed list shows (the character filter).
    enum class Change { Choice, Step, Catalogue, Filter };
    Q_ENUM(Change)

    FontCursor(std::shared_ptr<const FamilyCatalogue> catalogue, SelectedFamiliesModel *selected,
               QObject *parent = nullptr);
    ~FontCursor() override;

    [[nodiscard]] const std::string &CurrentFontName() const { return m_name; }
    [[nodiscard]] int AllIndex() const { return m_allIndex; }
    [[nodiscard]] int SelIndex() const { return m_selIndex; }
    [[nodiscard]] int OpenedIndex() const { return m_openedIndex; }
    [[nodiscard]] bool CurrentFromAll() const { return m_source == Source::Installed; }
    [[nodiscard]] bool CurrentFromOpened() const { return m_source == Source::Opened; }
    [[nodiscard]] bool CurrentFromSelected() const { return m_source == Source::Selected; }
    // False while the Selected list is the source and has no entries: the
    // detail tabs then say so instead of showing a font.
    [[nodiscard]] bool hasFont() const { return m_source != Source::Selected || selectedCount() > 0; }

    // The enabling rule of the step commands, on the source list.
    [[nodiscard]] bool canStepBack() const { return sourceRowShown() && previousEnabled(sourceRow()); }
    [[nodiscard]] bool canStepForward() const { return sourceRowShown() && nextEnabled(sourceRow(), sourceCount()); }
    // "Add to Selected": the current family is installed and not in the
    // Selected list yet.
    [[nodiscard]] bool canAdd() const;
    // "Deselect" and the Selected list's menu: the list has entries.
    [[nodiscard]] bool canDeselect() const { return selectedCount() > 0; }

    // A person chose a row of the Installed or the Selected list.
    void selectInstalled(int row);
    void selectSelected(int row);
    // A person chose a face of the opened files: they become the source.
    void selectOpened(int row);
    // The faces of the opened files, by the names Qt knows them by. While
    // they are the source the current face follows its row; when the last
    // one goes, the Installed list becomes the source again.
    void setOpened(std::vector<std::string> names);
    // The Installed list becomes the source (its tab is shown, or Esc).
    void useInstalled();
    // The Selected list becomes the source (its tab is shown).
    void useSelected();
    // Next and previous font in the source list; never wraps. True when the
    // current font moved.
    bool stepForward() { return step(+1); }
    bool stepBack() { return step(-1); }
    // The family a step of `by` rows in the source list would make current;
    // empty where there is no such row. Lets a view prepare it ahead.
    [[nodiscard]] std::string neighbourName(int by) const;
    // Appends the current family to the Selected list, if it comes from the
    // Installed list and is not there yet. True when it was added.
    bool addToSelected();
    // Appends names to the Selected list as they are (an import: installed
    // or not); when the list was the source and empty, its first entry
    // becomes the current font.
    void appendToSelected(const std::vector<std::string> &names);
    // Removes the current entry of the Selected list while that list is the
    // source; the entry behind it (or the new last one) becomes current.
    bool deselect();
    // The installed fonts changed: the Installed row follows its family (or
    // is kept within the new list), and the current font changes only when
    // the Installed list is the source.
    void setCatalogue(std::shared_ptr<const FamilyCatalogue> catalogue);
    // The Installed list shows only these rows of the catalogue (null: all
    // of them). Choosing, stepping and adding act on the shown rows alone;
    // AllIndex stays a catalogue row. A current Installed row that is not
    // shown gives way to the first shown row; with none shown it stays, and
    // neither steps nor "Add to Selected" act on it. A rebuilt catalogue
    // keeps showing the families that were shown.
    void setShownInstalled(std::shared_ptr<const ShownRows> rows);
    [[nodiscard]] const std::shared_ptr<const ShownRows> &shownInstalled() const { return m_shown; }

    // The rules themselves, with row the source's current row and count its
    // number of rows.
    // Previous font: any row but the first.
    [[nodiscard]] static constexpr bool previousEnabled(int row) { return row != 0; }
    // Next font: unless row is the last one. An empty list (count 0, row 0)
    // leaves it enabled; stepping there does nothing.
    [[nodiscard]] static constexpr bool nextEnabled(int row, int count) { return count != row + 1; }
    // The current row after the entry at row was deleted and remaining
    // entries are left: the row stays, unless it was the last one.
    [[nodiscard]] static constexpr int rowAfterDelete(int row, int remaining)
    {
        return remaining > 0 && row >= remaining ? remaining - 1 : row;
    }

Q_SIGNALS:
    // Any of the five values (the name, the source and the three rows), or
    // the Selected list through add or deselect, changed (or a list became
    // the source again).
    void changed(quillmere::FontCursor::Change change);

private:
    bool step(int by);
    [[nodiscard]] int installedCount() const;
    [[nodiscard]] int selectedCount() const;
    // The Installed list's rows are the shown ones while the filter is on.
    [[nodiscard]] int sourceRow() const;
    [[nodiscard]] int sourceCount() const;
    [[nodiscard]] int sourceToInstalled(int row) const;
    [[nodiscard]] bool sourceRowShown() const;
    void keepInstalledRowShown();
    [[nodiscard]] std::string installedName(int row) const;
    [[nodiscard]] std::string selectedName(int row) const;
    [[nodiscard]] std::string openedName(int row) const;
    [[nodiscard]] std::string sourceName(int row) const;

    enum class Source { Installed, Selected, Opened };

    std::shared_ptr<const FamilyCatalogue> m_catalogue;
    SelectedFamiliesModel *m_selected;
    std::shared_ptr<const ShownRows> m_shown;
    std::string m_name;
    int m_allIndex = 0;
    int m_selIndex = 0;
    std::vector<std::string> m_opened;
    int m_openedIndex = 0;
    Source m_source = Source::Installed;
};

} // namespace quillmere
