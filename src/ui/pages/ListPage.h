#pragma once

#include "ui/pages/Page.h"

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace quillmere {

class FaceCache;
class FamilyCatalogue;
class TypeToFind;
class CharacterFilterBar;
class FamilyListModel;
class FontListView;
class InstalledFamiliesModel;
class RowPreloader;
class SampleDelegate;
class SampleTextField;
class SelectedFamiliesModel;

// A tab with a list of families drawn in their own faces and a status bar:
// "Quantity n" or "Selected n", "Size n", and the current family.
class ListPage : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListPage)

public:
    ListPage(const QString &objectName, const QString &listName, const QString &statusName, FamilyListModel *model,
             FaceCache *faces, const PageContext &context);

    [[nodiscard]] FontListView *view() const { return m_view; }
    [[nodiscard]] SampleDelegate *delegate() const { return m_delegate; }
    // The list's own font is FontSize + 3 points and sets the row height;
    // panel 1 shows the size.
    void applySize();
    void setHeadersVisible(bool visible);
    // Opens the fonts of the rows about to be shown while the program idles.
    void prepareRows();
    // Selects the list's current row again and gives the list the focus.
    void focusCurrentRow();
    // The short cut to the sample text field.
    void focusSampleText();
    void refresh() override;
    void takeFocus() override { focusCurrentRow(); }

protected:
    // The current font's row in this list.
    [[nodiscard]] virtual int currentRow() const = 0;
    // Shows a change of the current font: the list's row and status panels.
    virtual void reflectCursor() = 0;
    // Selects the current row unless it is selected already.
    void followCurrentRow();

    [[nodiscard]] SampleTextField *sampleField() const { return m_sampleField; }

    std::array<QLabel *, 3> m_panels{};
    FontListView *m_view;

private:
    SampleDelegate *m_delegate;
    RowPreloader *m_preloader;
    SampleTextField *m_sampleField;
};

// The Installed tab: every installed family.
class InstalledPage final : public ListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstalledPage)

public:
    InstalledPage(InstalledFamiliesModel *model, FaceCache *faces, const PageContext &context);
    ~InstalledPage() override;
    // The installed fonts changed: the rows and "Quantity n".
    void setCatalogue(std::shared_ptr<const FamilyCatalogue> catalogue);
    // Ctrl+F: opens the search box empty.
    void SearchDialogExecute();
    void takeFocus() override;
    // The strip that lists only the families with given characters.
    [[nodiscard]] CharacterFilterBar *characterFilter() const { return m_characterFilter; }

protected:
    void shown() override;
    [[nodiscard]] int currentRow() const override;
    void reflectCursor() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Opens the search box with text in it (a letter typed into the list).
    void openSearch(const QString &text);
    void Edit1Change(const QString &text);
    void closeSearch();
    // "Quantity n", or "n of N families" while the character filter is on.
    void showQuantity();
    // The typed sample text's characters join the filter's while the switch
    // is on.
    void filterBySampleText();

    InstalledFamiliesModel *m_model;
    CharacterFilterBar *m_characterFilter;
    QCheckBox *m_drawsSample;
    QGroupBox *GroupBoxSearchAll;
    QLineEdit *Edit1;
    std::unique_ptr<TypeToFind> m_finder; // over the catalogue the list shows
    bool m_firstShow = true; // the window is not visible yet: the focus stays
};

// The Selected tab: the user's own list.
class SelectedPage final : public ListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectedPage)

public:
    SelectedPage(SelectedFamiliesModel *model, FaceCache *faces, const PageContext &context);

protected:
    void shown() override;
    [[nodiscard]] int currentRow() const override;
    void reflectCursor() override;

private:
    void showCount();

    SelectedFamiliesModel *m_model;
};

} // namespace quillmere
