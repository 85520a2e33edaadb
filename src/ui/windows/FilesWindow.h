#pragma once

#include <QStyledItemDelegate>
#include <QWidget>

class QListView;
class QPlainTextEdit;
class QPushButton;

namespace quillmere {

class OpenedFacesModel;

// Paints a row of the opened faces: its name in the interface font, then
// its sample in the face, by the name Qt knows it by, so that Qt shapes the
// text.
class OpenedFaceDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The files opened but not installed, one row per face, in a window of its
// own that shows while any file is open. The main window owns the files;
// this window only asks for changes.
class FilesWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilesWindow)

public:
    explicit FilesWindow(OpenedFacesModel *model, QWidget *parent = nullptr);

    [[nodiscard]] QListView *list() const { return m_list; }
    // The file of the current row, or -1.
    [[nodiscard]] int currentFile() const;
    // Makes row current, as the main window's current face moved to it;
    // not a person's choice.
    void showRow(int row);

Q_SIGNALS:
    // A person made row current (click, keys): the main window's detail
    // tabs follow it.
    void faceChosen(int row);
    // A person asked to see row in the main window (double-click, Enter,
    // "Show").
    void faceActivated(int row);
    void openRequested();                  // "Open..." or Ctrl+O
    void pathsDropped(const QStringList &paths);
    void installRequested(int fileIndex);
    void closeRequested(int fileIndex);
    void closeAllRequested();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // A new list selects its first row, so Install always has a face to act on.
    void takeRows();
    // The buttons and the Info text follow the current row.
    void updateButtons();

    QListView *m_list = nullptr;
    QPushButton *m_show = nullptr;
    QPushButton *m_install = nullptr;
    QPushButton *m_close = nullptr;
    QPlainTextEdit *m_info = nullptr;
    bool m_following = false; // the current row moves by itself, not by a person
};

// The local files among dropped URLs.
[[nodiscard]] QStringList droppedPaths(const QMimeData *data);

} // namespace quillmere
