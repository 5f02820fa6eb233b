#include "gui/ui/ImageThumbnail.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace ledrovo
{

namespace ImageThumbnail
{

namespace
{

// Qt decodes some pictures whole before scaling them (a grey, palette or 16-bit PNG), refusing any past its
// allocation limit (128 MB): a 6000×6000 picture within our own limits would be refused. The limit is raised to
// what maximumPixels takes at the widest pixel Qt decodes to (8 bytes); the pictures read here never pass
// maximumPixels, checked on their header before anything is decoded, and nothing else reads the user's files.
void allowPicturesWithinTheLimits()
{
    static const bool raised = [] {
        constexpr qint64 widestPixelBytes = 8;
        const int needed = static_cast<int>((maximumPixels * widestPixelBytes + (1 << 20) - 1) >> 20);
        QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), needed));
        return true;
    }();
    (void)raised;
}

} // namespace

Reading readChecked(const QString& path, const QSize& box)
{
    if (path.isEmpty() || box.isEmpty())
        return {{}, Problem::NotAPicture};
    const QFileInfo file(path);
    if (!file.isFile())
        return {{}, Problem::NotAPicture};
    if (file.size() > maximumFileBytes)
        return {{}, Problem::TooLarge};
    allowPicturesWithinTheLimits();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {{}, Problem::NotAPicture};
    // The header's size, read before any pixel: a small file may claim a picture that fills the memory.
    const QSize size = reader.size();
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > maximumPixels)
        return {{}, Problem::TooLarge};
    // Decoding straight to the smaller size (where the format allows it) keeps a camera photo from filling memory
    // first.
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    QImage image;
    // A file broken partway fails here rather than giving the half that decoded.
    if (!reader.read(&image) || image.isNull())
        return {{}, Problem::NotAPicture};
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return {image, Problem::None};
}

QImage read(const QString& path, const QSize& box)
{
    return readChecked(path, box).image;
}

QCoro::Task<QImage> load(QString path, QSize box)
{
    const QImage image = co_await QtConcurrent::run(&read, path, box);
    co_return image;
}

namespace
{

Encoded encode(const QString& path, const QSize& box)
{
    const Reading reading = readChecked(path, box);
    if (reading.problem != Problem::None)
        return {{}, reading.problem};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!reading.image.save(&buffer, "PNG"))
        return {{}, Problem::NotAPicture};
    return {png, Problem::None};
}

} // namespace

QCoro::Task<Encoded> encodeAsPng(QString path, QSize box)
{
    const Encoded encoded = co_await QtConcurrent::run(&encode, path, box);
    co_return encoded;
}

} // namespace ImageThumbnail

} // namespace ledrovo
