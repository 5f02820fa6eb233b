/*
 * Looks a pixmap up by key and, on a miss, draws it and keeps a copy, using the cache only on the
 * application object's thread.
 */
#include "gui/ui/KeptPixmaps.h"

#include <QCoreApplication>
#include <QThread>

namespace ledrovo
{

KeptPixmaps::KeptPixmaps(qsizetype kilobytes)
    : _kept(kilobytes)
{
}

QPixmap KeptPixmaps::obtain(const QString& key, const std::function<QPixmap()>& draw)
{
    const bool isWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    if (const QPixmap* kept = isWindowThread ? _kept.object(key) : nullptr)
        return *kept;
    const QPixmap drawn = draw();
    if (isWindowThread) {
        // Four bytes a pixel, at least 1: 64×64 costs 16384 / 1024 = 16.
        const qsizetype kilobytes = qMax<qsizetype>(1, qsizetype(drawn.width()) * drawn.height() * 4 / 1024);
        // The cache owns this copy and deletes it at once when its cost exceeds the bound, so the
        // caller gets `drawn` instead.
        _kept.insert(key, new QPixmap(drawn), kilobytes);
    }
    return drawn;
}

} // namespace ledrovo
