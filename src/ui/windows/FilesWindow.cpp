/*
 * Lists the opened faces, each with a caption and a sample, and turns buttons, the Open shortcut,
 * the list and dropped files into signals; opening, installing and closing are left to whoever
 * receives them. A model reset goes through takeRows(), which makes the first row current, and a
 * change of the current row refreshes the information and the buttons. m_following is shared by
 * takeRows() and showRow() to mark changes made by the program, for which faceChosen is not
 * emitted.
 */
#include "ui/windows/FilesWindow.h"

#include "platform/files/LocalPath.h"
#include "ui/windows/OpenedFacesModel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace quillmere {

namespace {
constexpr int kMargin = 4;
} // namespace

void OpenedFaceDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem caption = option;
    initStyleOption(&caption, index);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    const QColor ink = (selected ? option.palette.highlightedText() : option.palette.text()).color();
    painter->setPen(ink);
    const int captionHeight = option.fontMetrics.height();
    // Text drawn at a point stands on its baseline, so the ascent is added to the top: a row at
    // 100 with an ascent of 12 puts the caption's baseline at 100 + 4 + 12 = 116.
    painter->drawText(option.rect.adjusted(kMargin, kMargin, -kMargin, 0).topLeft() + QPoint(0, option.fontMetrics.ascent()),
                      caption.text);
    const QString sample = index.data(OpenedFacesModel::SampleRole).toString();
    const QString family = index.data(OpenedFacesModel::QtFamilyRole).toString();
    // Glyphs can reach beyond their font's ascent and descent; the clip keeps them off the
    // neighbouring rows.
    painter->setClipRect(option.rect);
    const qreal top = option.rect.top() + kMargin + captionHeight;
    if (!family.isEmpty()) {
        // By name, Qt shapes the text: joined Arabic, Indic clusters.
        QFont font(family);
        font.setPixelSize(OpenedFacesModel::kSamplePixels);
        // Characters the face lacks are not borrowed from another font, so the sample shows this
        // face alone.
        font.setStyleStrategy(QFont::NoFontMerging);
        painter->setFont(font);
        painter->drawText(QPointF(option.rect.left() + kMargin, top + QFontMetricsF(font).ascent()), sample);
    }
    painter->restore();
}

QSize OpenedFaceDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto face = index.data(OpenedFacesModel::RawFaceRole).value<QRawFont>();
    const int sample = face.isValid() ? int(std::ceil(face.ascent() + face.descent())) : 0;
    // One margin goes above the caption and the other two remain below the sample, which paint()
    // starts right under the caption. A caption of 15 and a face of 39.2, rounded up to 40, make
    // 15 + 40 + 12 = 67. A face that is not valid adds nothing.
    return {400, option.fontMetrics.height() + sample + 3 * kMargin};
}

// Gives the local files among the dropped URLs, in their order; other URLs are passed over, and
// null data gives an empty list. The fully encoded path is plain ASCII, so toLatin1() loses
// nothing, and undoing the percent signs yields the raw bytes: %E9 becomes the single byte E9,
// which alone is not valid UTF-8.
QStringList droppedPaths(const QMimeData *data)
{
    QStringList paths;
    if (data && data->hasUrls()) {
        for (const QUrl &url : data->urls()) {
            // The name's own bytes: toLocalFile() would read them as UTF-8.
            if (url.isLocalFile())
                paths << LocalPath::fromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
        }
    }
    return paths;
}

FilesWindow::FilesWindow(OpenedFacesModel *model, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormFiles"));
    setWindowTitle(QStringLiteral("Files"));
    setAccessibleName(QStringLiteral("Opened font files"));
    setAcceptDrops(true);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("ListFiles"));
    m_list->setAccessibleName(QStringLiteral("Opened faces"));
    // Has to precede the selectionModel() connection below, because setModel() gives the view a
    // new selection model.
    m_list->setModel(model);
    // The view does not own its delegate; the list as parent deletes it.
    m_list->setItemDelegate(new OpenedFaceDelegate(m_list));
    m_list->setUniformItemSizes(false);
    m_show = new QPushButton(QStringLiteral("Show"));
    m_show->setObjectName(QStringLiteral("ButtonShowFace"));
    m_show->setToolTip(QStringLiteral("Show the face in the main window's Zoom, CharMap, Info and Characters tabs"));
    auto *open = new QPushButton(QStringLiteral("Open..."));
    open->setObjectName(QStringLiteral("ButtonOpen"));
    m_install = new QPushButton(QStringLiteral("Install"));
    m_install->setObjectName(QStringLiteral("ButtonInstall"));
    m_close = new QPushButton(QStringLiteral("Close"));
    m_close->setObjectName(QStringLiteral("ButtonCloseFile"));
    auto *closeAll = new QPushButton(QStringLiteral("Close all"));
    closeAll->setObjectName(QStringLiteral("ButtonCloseAll"));

    // What the name reader finds in the current face's file, and where it is.
    m_info = new QPlainTextEdit;
    m_info->setObjectName(QStringLiteral("MemoFileInfo"));
    m_info->setAccessibleName(QStringLiteral("Font file information"));
    m_info->setReadOnly(true);
    m_info->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_show, open, m_install, m_close, closeAll})
        buttons->addWidget(button);
    buttons->addStretch(1);
    // The widgets above were made without a parent; the layouts give them to this window, which
    // then deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 2);
    layout->addWidget(m_info, 1);
    layout->addLayout(buttons);
    resize(640, 560);

    connect(open, &QPushButton::clicked, this, &FilesWindow::openRequested);
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, &FilesWindow::openRequested);
    connect(m_install, &QPushButton::clicked, this, [this] {
        // Install and Close send the file's index, whereas the faceActivated and faceChosen
        // signals send the row in the list.
        if (currentFile() >= 0)
            Q_EMIT installRequested(currentFile());
    });
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (currentFile() >= 0)
            Q_EMIT closeRequested(currentFile());
    });
    connect(closeAll, &QPushButton::clicked, this, &FilesWindow::closeAllRequested);
    connect(m_show, &QPushButton::clicked, this, [this] {
        if (m_list->currentIndex().isValid())
            Q_EMIT faceActivated(m_list->currentIndex().row());
    });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) { Q_EMIT faceActivated(index.row()); });
    // A reset clears the current index without emitting currentChanged, so takeRows() refreshes
    // the buttons itself.
    connect(model, &QAbstractItemModel::modelReset, this, &FilesWindow::takeRows);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        updateButtons();
        if (!m_following && current.isValid())
            Q_EMIT faceChosen(current.row());
    });
    // Takes in the rows the model already holds, for which no reset will come.
    takeRows();
}

void FilesWindow::takeRows()
{
    if (m_list->model()->rowCount() > 0) {
        // setCurrentIndex() emits currentChanged before it returns, so the flag need only last for
        // this block. Without it each reset would emit faceChosen for row 0 as if a person had
        // picked it.
        const QScopedValueRollback following(m_following, true);
        m_list->setCurrentIndex(m_list->model()->index(0, 0));
    }
    updateButtons();
    setWindowTitle(QStringLiteral("Files (%1)").arg(m_list->model()->rowCount()));
}

int FilesWindow::currentFile() const
{
    // With no current row the answer is -1, which the callers test before they act.
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? current.data(OpenedFacesModel::FileIndexRole).toInt() : -1;
}

// Makes a row current on the program's behalf, without faceChosen being sent back. A row outside
// the model gives an invalid index and changes nothing.
void FilesWindow::showRow(int row)
{
    const QModelIndex index = m_list->model()->index(row, 0);
    if (!index.isValid() || index == m_list->currentIndex())
        return;
    const QScopedValueRollback following(m_following, true);
    m_list->setCurrentIndex(index);
}

void FilesWindow::updateButtons()
{
    // With no current row, data() of the invalid index is empty, which clears the text left by the
    // previous face.
    m_info->setPlainText(m_list->currentIndex().data(OpenedFacesModel::InfoRole).toString());
    m_show->setEnabled(currentFile() >= 0);
    m_install->setEnabled(currentFile() >= 0);
    m_close->setEnabled(currentFile() >= 0);
}

void FilesWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers the drop only if the drag was accepted on entering, so a drag without local
    // files is turned away here.
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void FilesWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT pathsDropped(paths);
}

} // namespace quillmere
