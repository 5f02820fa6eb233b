#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QSize>
#include <QString>

namespace ledrovo
{

// Reads a picture file and scales it to fit a box, on a worker thread, so that a large photo never holds the
// window up. Answers a null image when the file is missing or not a picture.
//
//     const QImage logo = co_await ImageThumbnail::load(path, QSize(184, 184));
//     if (!self) co_return;                                  // the page may have closed meanwhile
namespace ImageThumbnail
{

QCoro::Task<QImage> load(QString path, QSize box);
// The same work, where the caller already is on a worker thread.
QImage read(const QString& path, const QSize& box);

} // namespace ImageThumbnail

} // namespace ledrovo
