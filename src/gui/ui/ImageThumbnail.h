#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QSize>
#include <QString>

namespace ledrovo
{

// Reads a picture file and scales it to fit a box, on a worker thread, so that a large photo never holds the
// window up. A file that is missing or not a picture, or too large to decode safely (past maximumFileBytes on
// disk or maximumPixels as its header states them, checked before anything is decoded), gives a null image. Any
// picture within both is read, whatever its kind of pixels.
//
//     const QImage logo = co_await ImageThumbnail::load(path, QSize(184, 184));
//     if (!self) co_return;                                  // the page may have closed meanwhile
//     const ImageThumbnail::Encoded png = co_await ImageThumbnail::encodeAsPng(picked, QSize(512, 512));
//     if (png.problem != ImageThumbnail::Problem::None) ...  // refused: say why
namespace ImageThumbnail
{

// A phone's photo fits easily; a file beyond either is refused before it is decoded.
inline constexpr qint64 maximumFileBytes = 32LL * 1024 * 1024;
inline constexpr qint64 maximumPixels = 50'000'000;

enum class Problem
{
    None,
    // Missing, unreadable, not a picture, or broken partway.
    NotAPicture,
    // Past maximumFileBytes or maximumPixels.
    TooLarge,
};

struct Reading
{
    // Null unless problem is None.
    QImage image;
    Problem problem = Problem::None;
};

struct Encoded
{
    // The scaled picture as PNG; empty unless problem is None.
    QByteArray png;
    Problem problem = Problem::None;
};

QCoro::Task<QImage> load(QString path, QSize box);
// The picture scaled to fit the box and written as PNG, on a worker.
QCoro::Task<Encoded> encodeAsPng(QString path, QSize box);
// The same reading, where the caller already is on a worker thread.
Reading readChecked(const QString& path, const QSize& box);
QImage read(const QString& path, const QSize& box);

} // namespace ImageThumbnail

} // namespace ledrovo
