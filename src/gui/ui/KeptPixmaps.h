#pragma once

#include <QCache>
#include <QPixmap>
#include <QString>

#include <functional>

namespace ledrovo
{

// Pixmaps drawn once and kept under a text naming what they show, up to a bound in kilobytes: the store for what is
// worth keeping drawn, since Qt's pixmap cache is kept empty (see StyleCaches.h). Pixmaps are the window thread's:
// drawn on another thread, a pixmap is made and not kept.
//
//     static KeptPixmaps icons(4 * 1024);
//     const QPixmap pixmap = icons.obtain(key, [&] { return drawnIcon(size); });
class KeptPixmaps
{
public:
    explicit KeptPixmaps(qsizetype kilobytes);

    // The pixmap kept under `key`, or the one `draw` makes, then kept.
    QPixmap obtain(const QString& key, const std::function<QPixmap()>& draw);

private:
    QCache<QString, QPixmap> _kept;
};

} // namespace ledrovo
