// What a reply received ahead of its reader, set aside and taken back: every byte once, in the answer's order,
// also when the reader empties a large file part-way and more is set aside after.

#include "platform/http/AnswerAhead.h"

#include <QNetworkReply>

#include <cstring>
#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// A reply whose received bytes the test gives it.
class FedReply final : public QNetworkReply
{
public:
    FedReply() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

    void feed(const QByteArray& bytes) { _waiting += bytes; }
    qint64 bytesAvailable() const override { return _waiting.size() + QNetworkReply::bytesAvailable(); }
    void abort() override { }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qsizetype count = qsizetype(std::min<qint64>(maxSize, _waiting.size()));
        std::memcpy(data, _waiting.constData(), size_t(count));
        _waiting.remove(0, count);
        return count;
    }

private:
    QByteArray _waiting;
};

// `bytes` bytes of the answer from `from` on: each position holds its own value, so that a byte out of its place
// shows.
QByteArray answerBytes(qint64 from, qint64 bytes)
{
    QByteArray text(qsizetype(bytes), Qt::Uninitialized);
    for (qsizetype index = 0; index < text.size(); ++index)
        text[index] = char((from + index) * 7 % 251);
    return text;
}

TEST(AnswerAheadTest, givesBackEveryByteInOrderAcrossFilesEmptiedPartWay)
{
    constexpr qint64 held = 512 * 1024;
    constexpr qint64 piece = 256 * 1024;
    FedReply reply;
    AnswerAhead ahead(&reply, held);
    QByteArray taken;
    qint64 fed = 0;
    // Three bursts, each far more than is held: a small file emptied in place, then large ones emptied whole.
    for (const qint64 burst : {qint64(2) * 1024 * 1024, qint64(9) * 1024 * 1024, qint64(7) * 1024 * 1024 + 123}) {
        reply.feed(answerBytes(fed, burst));
        fed += burst;
        while (reply.bytesAvailable() > held)
            ahead.setAsideExcess();
        EXPECT_LE(reply.bytesAvailable(), held);
        for (QByteArray next = ahead.take(piece); !next.isEmpty(); next = ahead.take(piece))
            taken += next;
    }
    ASSERT_EQ(taken.size(), fed);
    EXPECT_TRUE(taken == answerBytes(0, fed)) << "a byte came back out of its place";
}

} // namespace
} // namespace ledrovo
