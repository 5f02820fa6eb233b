#pragma once

// What a reply has received ahead of the reader it is handed to, set aside in a temporary file once more than a
// few megabytes wait. Qt does not hold back the connection for a request sent with a body (as every request of the
// client is, an empty one included): it reads the whole answer as fast as the network brings it, and a reader that
// writes each piece to the database would otherwise see the answer gather in memory. UI thread, like the reply.

#include <QByteArray>
#include <QObject>
#include <QTemporaryFile>

#include <memory>

class QNetworkReply;

namespace ledrovo
{

class AnswerAhead
{
public:
    // Keeps at most `heldBytes` in the reply before it sets what waits aside.
    AnswerAhead(QNetworkReply* reply, qint64 heldBytes);
    AnswerAhead(const AnswerAhead&) = delete;
    AnswerAhead& operator=(const AnswerAhead&) = delete;

    // Moves what waits in the reply to the file when it holds more than the bound, a slice per turn of the event
    // loop so that the window is never held for long; called as the reply reads, from its signal, so it throws
    // nothing: when no file can be written, what waits stays in memory, as without one.
    void setAsideExcess() noexcept;
    // The next piece of the answer in its order, at most `maxBytes`: what was set aside first, then what the reply
    // holds. Empty when nothing waits. Throws std::runtime_error when what was set aside cannot be read back.
    QByteArray take(qint64 maxBytes);

private:
    QNetworkReply* _reply;
    qint64 _heldBytes;
    std::unique_ptr<QTemporaryFile> _file {};
    // Where the next piece is read in the file, and how far it was written.
    qint64 _readAt = 0;
    qint64 _writtenTo = 0;
    // What was taken from the reply when the file failed, after what the file holds; nothing is set aside after it.
    QByteArray _unwritten {};
    bool _isFileBroken = false;
    // What the next turn's slice runs under: it goes with this.
    QObject _context {};
    bool _isSliceQueued = false;
};

} // namespace ledrovo
