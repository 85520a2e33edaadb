#pragma once

#include <QTableView>

namespace quillmere {

// A list of families (the Installed or the Selected list): whole rows, one
// selected at a time. It tells a person's choice of a row apart from the
// selection changes Qt makes by itself (model reset, row removal, focus) and
// from the program's own: only the first reach rowChosen.
class FontListView final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FontListView)

public:
    explicit FontListView(const QString &objectName, QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Letters typed into the list open a search instead of Qt's own
    // type-ahead (searchTyped); the letter goes to the search, not the list.
    void setOpensSearch(bool on) { m_opensSearch = on; }
    // Makes row the current, selected row and scrolls to it, as the
    // program's own doing (not a choice); gives the list the focus if asked.
    void showRow(int row, bool focus);
    // Qt's own type-ahead acts only in the list that opens a search; the
    // other list ignores typed letters.
    void keyboardSearch(const QString &search) override;

Q_SIGNALS:
    // A person made row the one selected row (click, keys, type-ahead).
    void rowChosen(int row);
    // A letter was typed into a list that opens a search.
    void searchTyped(const QString &letter);

protected:
    // Home and End go to the first and last row, as in any list, not along
    // the row's columns.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Runs an input handler of the base class; selections made meanwhile
    // are a person's.
    template<typename Handler>
    void asChoice(Handler handler);

    int m_userInput = 0;
    bool m_opensSearch = false;
};

} // namespace quillmere
