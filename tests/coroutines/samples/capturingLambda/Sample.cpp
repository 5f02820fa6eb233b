/*
 * Copies a file on a pool thread; an existing target gives false.
 */
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QtConcurrent>

QCoro::Task<bool> copyFile(QString sourcePath, QString targetPath)
{
    co_return co_await QtConcurrent::run([sourcePath, targetPath] { return QFile::copy(sourcePath, targetPath); });
}
