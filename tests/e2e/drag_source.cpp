// A window that drags the files named on its command line, as a file
// manager does: a press on it starts the drag of their file URLs.
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QUrl>

#include <cstdio>

namespace {

class DragSource final : public QRasterWindow
{
public:
    explicit DragSource(QList<QUrl> urls) : m_urls(std::move(urls)) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(0, 0), size()), Qt::darkGreen); }
    void mousePressEvent(QMouseEvent *) override
    {
        auto *data = new QMimeData;
        data->setUrls(m_urls);
        QDrag drag(this);
        drag.setMimeData(data);
        const Qt::DropAction done = drag.exec(Qt::CopyAction);
        std::printf("drag ended: %s\n", done == Qt::CopyAction ? "copied" : "not taken");
        std::fflush(stdout);
    }

private:
    QList<QUrl> m_urls;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString &path : QGuiApplication::arguments().mid(1))
        urls << QUrl::fromLocalFile(path);
    DragSource window(urls);
    window.setTitle(QStringLiteral("drag source"));
    window.resize(160, 120);
    window.show();
    return QGuiApplication::exec();
}
