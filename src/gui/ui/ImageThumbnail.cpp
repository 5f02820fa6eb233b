#include "gui/ui/ImageThumbnail.h"

#include <QCoro/QCoroFuture>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace ledrovo
{

namespace ImageThumbnail
{

QImage read(const QString& path, const QSize& box)
{
    if (path.isEmpty() || box.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Decoding straight to the smaller size keeps a camera photo from filling memory first.
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QCoro::Task<QImage> load(QString path, QSize box)
{
    const QImage image = co_await QtConcurrent::run(&read, path, box);
    co_return image;
}

} // namespace ImageThumbnail

} // namespace ledrovo
