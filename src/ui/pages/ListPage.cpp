#include "ui/pages/ListPage.h"

#include "fontlist/FamilyCatalogue.h"
#include "fontlist/FamilyListModel.h"
#include "fontlist/FontCursor.h"
#include "fontlist/SelectedList.h"
#include "fontlist/ShownRows.h"
#include "fontlist/TypeToFind.h"
#include "settings/TConfigRecord.h"
#include "ui/pages/CharacterFilterBar.h"
#include "ui/pages/FontListView.h"
#include "ui/painting/RowPreloader.h"
#include "ui/painting/SampleDelegate.h"
#include "ui/pages/SampleTextField.h"
#include "ui/application/SampleTextStore.h"
#include "views/SampleStyle.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStatusBar>

namespace quillmere {

namespace {
const PageCommands ListCommands{.band = 0, .sizes = true};
}

ListPage::ListPage(const QString &objectName, const QString &listName, const QString &statusName,
                   FamilyListModel *model, FaceCache *faces, const PageContext &context)
    : Page(objectName, context, ListCommands)
    , m_view(new FontListView(listName))
    , m_delegate(new SampleDelegate(faces, this))
    , m_sampleField(new SampleTextField(QString(statusName).replace(QStringLiteral("StatusBar"), QStringLiteral("EditSampleText")),
                                        context.sampleText))
{
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(model);
    connect(m_delegate, &SampleDelegate::samplesDeferred, this, [this] { m_view->viewport()->update(); });
    m_preloader = new RowPreloader(m_view, faces, this);
    // Done with the text, the list takes the keyboard back, on its row.
    connect(m_sampleField, &SampleTextField::finished, this, [this] {
        if (isVisible())
            m_view->setFocus(Qt::OtherFocusReason);
    });
    setContent({m_sampleField, m_view, makeStatusBar(statusName, m_panels, {80, 50, 150},
                                      {"Number of fonts", "Sample size", "Current font"}, 2)});
    connect(&context.cursor, &FontCursor::changed, this, [this](FontCursor::Change change) {
        // Stepping from a detail tab leaves the list as it was until it is
        // shown again.
        if (change != FontCursor::Change::Step)
            reflectCursor();
    });
}

void ListPage::applySize()
{
    const int size = m_context.config.FontSize();
    QFont listFont = m_view->font();
    listFont.setPointSize(SampleStyle::drawableSize(size + 3));
    m_view->setFont(listFont);
    m_view->verticalHeader()->setDefaultSectionSize(QFontMetrics(listFont).height() + 4);
    m_panels[1]->setText(QStringLiteral("Size %1").arg(size));
}

void ListPage::setHeadersVisible(bool visible)
{
    m_view->horizontalHeader()->setVisible(visible);
}

void ListPage::prepareRows()
{
    m_preloader->schedule();
}

void ListPage::focusCurrentRow()
{
    m_view->showRow(currentRow(), true);
}

void ListPage::focusSampleText()
{
    m_sampleField->focusText();
}

void ListPage::refresh()
{
    m_view->viewport()->update();
}

void ListPage::followCurrentRow()
{
    const int row = currentRow();
    if (m_view->currentIndex().row() != row || !m_view->selectionModel()->isRowSelected(row))
        m_view->showRow(row, false);
}

InstalledPage::InstalledPage(InstalledFamiliesModel *model, FaceCache *faces, const PageContext &context)
    : ListPage(QStringLiteral("TabSheetAll"), QStringLiteral("ListView1"), QStringLiteral("StatusBarAll"), model,
               faces, context)
    , m_model(model)
    , m_characterFilter(new CharacterFilterBar)
    , m_drawsSample(new QCheckBox(QStringLiteral("Only families that can draw this text")))
    , GroupBoxSearchAll(new QGroupBox(QStringLiteral("Search"), this))
    , Edit1(new QLineEdit(GroupBoxSearchAll))
    , m_finder(std::make_unique<TypeToFind>(nullptr))
{
    // A person's row is a row of the list, which the character filter may
    // have narrowed; the cursor takes the catalogue's row.
    connect(m_view, &FontListView::rowChosen, this,
            [this](int row) { m_context.cursor.selectInstalled(m_model->catalogueRow(row)); });
    // The character filter sits right over the list, hidden until used.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(box->indexOf(m_view), m_characterFilter);
    connect(m_characterFilter, &CharacterFilterBar::rowsChanged, this,
            [this](std::shared_ptr<const ShownRows> rows) { m_context.cursor.setShownInstalled(std::move(rows)); });
    connect(m_characterFilter, &CharacterFilterBar::finished, this, [this] {
        if (!isVisible())
            return;
        focusCurrentRow();
        // A filter that leaves no row still hands the keyboard back.
        m_view->setFocus(Qt::OtherFocusReason);
    });
    m_drawsSample->setObjectName(QStringLiteral("CheckBoxDrawsSampleText"));
    m_drawsSample->setAccessibleDescription(
        QStringLiteral("Lists only the families that have every character of the sample text typed."));
    sampleField()->addControl(m_drawsSample);
    connect(m_drawsSample, &QCheckBox::toggled, this, &InstalledPage::filterBySampleText);
    connect(&context.sampleText, &SampleTextStore::typedChanged, this, &InstalledPage::filterBySampleText);
    m_view->setAccessibleName(QStringLiteral("Installed fonts"));
    m_view->setAccessibleDescription(
        QStringLiteral("Every installed font family, each in its own face. Insert adds it to the selected fonts; "
                       "typing a letter searches."));

    // The search box floats over the list, hidden until a letter is typed
    // into the list or Ctrl+F asks for it.
    GroupBoxSearchAll->setObjectName(QStringLiteral("GroupBoxSearchAll"));
    GroupBoxSearchAll->setGeometry(120, 72, 185, 65);
    GroupBoxSearchAll->setAutoFillBackground(true);
    GroupBoxSearchAll->setAccessibleName(QStringLiteral("Search"));
    GroupBoxSearchAll->hide();
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(16, 22, 153, 21);
    Edit1->setAccessibleName(QStringLiteral("Search installed fonts"));
    Edit1->setAccessibleDescription(
        QStringLiteral("Goes to the first family whose name begins with the text; Escape closes the search."));
    // Pasted text obeys the same rule as typed text.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z ]*")), Edit1));
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &InstalledPage::Edit1Change);
    m_view->setOpensSearch(true);
    connect(m_view, &FontListView::searchTyped, this, &InstalledPage::openSearch);

    // Tab goes as the eye reads the page, from the top: the sample text and
    // its switch, the character filter, then the list.
    setTabOrder(sampleField()->edit(), m_drawsSample);
    m_characterFilter->placeInTabOrder(m_drawsSample, m_view);
}

InstalledPage::~InstalledPage() = default;

void InstalledPage::setCatalogue(std::shared_ptr<const FamilyCatalogue> catalogue)
{
    // An open search box goes on over the new list.
    m_finder = std::make_unique<TypeToFind>(catalogue);
    m_characterFilter->setCatalogue(catalogue);
    m_model->setCatalogue(std::move(catalogue));
    showQuantity();
    prepareRows();
}

void InstalledPage::SearchDialogExecute()
{
    openSearch(QString());
}

void InstalledPage::openSearch(const QString &text)
{
    GroupBoxSearchAll->show();
    GroupBoxSearchAll->raise();
    Edit1->setFocus();
    Edit1->clear();
    Edit1->setText(text); // searches
    Edit1->setCursorPosition(int(text.size()));
}

void InstalledPage::Edit1Change(const QString &text)
{
    if (text.isEmpty())
        return;
    // Every change searches from the first row. The row found is chosen as
    // a person would choose it; nothing found leaves the selection.
    const int row = m_finder->find(TypeToFind::Request::PartialText, text.toStdString(), 0, m_model->shownRows().get());
    if (row >= 0)
        m_context.cursor.selectInstalled(row);
}

void InstalledPage::closeSearch()
{
    GroupBoxSearchAll->hide();
}

bool InstalledPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            closeSearch();
            m_view->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false; // moves the focus on, which closes the box
        const QString text = key->text();
        if (!text.isEmpty() && !TypeToFind::accepts(text.toUcs4().value(0)))
            return true; // refused: it never reaches the text
    } else if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        // Closed when the focus moves to another control of the window (a
        // click elsewhere, Tab, another tab); the box's own menu and another
        // window taking the keyboard leave it open.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            closeSearch();
    }
    return ListPage::eventFilter(watched, event);
}

void InstalledPage::takeFocus()
{
    // Back from another application, an open search box keeps the keyboard.
    if (GroupBoxSearchAll->isVisible())
        Edit1->setFocus(Qt::ActiveWindowFocusReason);
    else
        focusCurrentRow();
}

int InstalledPage::currentRow() const
{
    return m_model->modelRow(m_context.cursor.AllIndex());
}

void InstalledPage::showQuantity()
{
    const auto &catalogue = m_model->catalogue();
    const int count = catalogue ? catalogue->count() : 0;
    m_panels[0]->setText(m_model->shownRows() ? QStringLiteral("%1 of %2 families").arg(m_model->rowCount()).arg(count)
                                              : QStringLiteral("Quantity %1").arg(count));
}

void InstalledPage::filterBySampleText()
{
    m_characterFilter->setSampleText(m_drawsSample->isChecked() ? m_context.sampleText.typed() : QString());
}

void InstalledPage::shown()
{
    m_context.cursor.useInstalled();
    m_view->showRow(currentRow(), !m_firstShow);
    m_firstShow = false;
}

void InstalledPage::reflectCursor()
{
    // The rows the cursor's Installed list shows (the character filter).
    if (m_model->shownRows() != m_context.cursor.shownInstalled()) {
        m_model->setShownRows(m_context.cursor.shownInstalled());
        showQuantity();
    }
    followCurrentRow();
    if (m_context.cursor.CurrentFromAll())
        m_panels[2]->setText(statusName(m_context.cursor.CurrentFontName()));
}

SelectedPage::SelectedPage(SelectedFamiliesModel *model, FaceCache *faces, const PageContext &context)
    : ListPage(QStringLiteral("TabSheetSel"), QStringLiteral("ListViewSel1"), QStringLiteral("StatusBarSel"), model,
               faces, context)
    , m_model(model)
{
    connect(m_view, &FontListView::rowChosen, &context.cursor, &FontCursor::selectSelected);
    m_view->setAccessibleName(QStringLiteral("Selected fonts"));
    m_view->setAccessibleDescription(
        QStringLiteral("The font families kept between runs, each in its own face. Insert removes one."));
    m_panels[0]->setAccessibleDescription(QStringLiteral("Number of selected fonts"));
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &SelectedPage::showCount);
    connect(model, &QAbstractItemModel::modelReset, this, &SelectedPage::showCount);
    showCount();
}

int SelectedPage::currentRow() const
{
    return m_context.cursor.SelIndex();
}

void SelectedPage::showCount()
{
    m_panels[0]->setText(QStringLiteral("Selected %1").arg(m_model->list().count()));
}

void SelectedPage::shown()
{
    m_context.cursor.useSelected();
    if (m_model->list().count() > 0) {
        focusCurrentRow();
        return;
    }
    // Nothing to select: the focus stays where it was, unless that was on
    // the page just hidden and Qt moved it to this page's first control
    // (the sample text field). Then the list takes it, as it would with rows.
    if (QWidget *focus = window()->focusWidget(); focus && isAncestorOf(focus))
        m_view->setFocus(Qt::OtherFocusReason);
}

void SelectedPage::reflectCursor()
{
    // The panel and the row follow the Selected list's own font only: while
    // the current font comes from another list (or the opened files), the
    // panel keeps the family it last showed.
    const FontCursor &cursor = m_context.cursor;
    if (!cursor.CurrentFromSelected())
        return;
    if (cursor.hasFont()) {
        followCurrentRow();
        m_panels[2]->setText(statusName(cursor.CurrentFontName()));
    } else {
        m_panels[2]->setText(QStringLiteral(" No selected fonts"));
    }
}

} // namespace quillmere
