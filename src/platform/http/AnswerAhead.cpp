#include "platform/http/AnswerAhead.h"

#include <QNetworkReply>
#include <QThreadPool>

#include <algorithm>
#include <stdexcept>

namespace ledrovo
{

namespace
{

// The most set aside in one turn of the event loop: copied and written well within a frame.
constexpr qint64 setAsideSlice = 1024 * 1024;
// The most a file taken whole is emptied in place. Emptying a file frees its pages in the system's cache on the
// thread that asks, for milliseconds over tens of megabytes: a larger one is let go of on a worker, and the next
// set-aside starts a new file.
constexpr qint64 mostEmptiedHere = 4 * 1024 * 1024;

} // namespace

AnswerAhead::AnswerAhead(QNetworkReply* reply, qint64 heldBytes)
    : _reply(reply)
    , _heldBytes(heldBytes)
{
}

void AnswerAhead::setAsideExcess() noexcept
{
    if (_isFileBroken || _reply->bytesAvailable() <= _heldBytes)
        return;
    if (!_file) {
        _file = std::make_unique<QTemporaryFile>();
        if (!_file->open()) {
            _isFileBroken = true;
            return;
        }
    }
    QByteArray waiting = _reply->read(setAsideSlice);
    if (!_file->seek(_writtenTo) || _file->write(waiting) != waiting.size()) {
        _isFileBroken = true;
        _unwritten = std::move(waiting);
        return;
    }
    _writtenTo += waiting.size();
    if (!_isSliceQueued && _reply->bytesAvailable() > _heldBytes) {
        _isSliceQueued = true;
        QMetaObject::invokeMethod(
            &_context,
            [this] {
                _isSliceQueued = false;
                setAsideExcess();
            },
            Qt::QueuedConnection);
    }
}

QByteArray AnswerAhead::take(qint64 maxBytes)
{
    if (_readAt < _writtenTo) {
        QByteArray piece(qsizetype(std::min(maxBytes, _writtenTo - _readAt)), Qt::Uninitialized);
        if (!_file->seek(_readAt) || _file->read(piece.data(), piece.size()) != piece.size())
            throw std::runtime_error("The answer set aside could not be read back: "
                                     + _file->errorString().toStdString());
        _readAt += piece.size();
        // All of it taken: the file starts again from its beginning, so it never holds more than what waits.
        if (_readAt == _writtenTo) {
            if (_writtenTo > mostEmptiedHere) {
                std::shared_ptr<QTemporaryFile> taken(_file.release());
                QThreadPool::globalInstance()->start([taken]() mutable { taken.reset(); });
                _readAt = 0;
                _writtenTo = 0;
            } else if (_file->resize(0)) {
                _readAt = 0;
                _writtenTo = 0;
            }
        }
        return piece;
    }
    if (!_unwritten.isEmpty()) {
        QByteArray piece = _unwritten.first(qsizetype(std::min<qint64>(maxBytes, _unwritten.size())));
        _unwritten.remove(0, piece.size());
        return piece;
    }
    return _reply->read(maxBytes);
}

} // namespace ledrovo
