#pragma once

#include "platform/http/HttpHeaders.h"
#include "platform/http/Json.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <optional>

namespace ledrovo
{

// One call as the interceptors see it; the client fills in its defaults before the first interceptor runs.
struct HttpRequest
{
    QByteArray method = "GET";
    QString path; // relative to the client's base URL, or a full URL
    QUrlQuery query;
    HttpHeaders headers;
    std::optional<Json> body;
    std::chrono::milliseconds connectTimeout {0};
    std::chrono::milliseconds receiveTimeout {0};
    std::chrono::milliseconds totalTimeout {0};
    // Marks interceptors leave on a call (for example "already repeated after a refresh").
    QSet<QString> flags;
    // Called on the client's thread each time the request has gone out whole (its body included), before its
    // answer: a caller can do other work while the server answers. Never called for a send that fails before.
    std::function<void()> whenSent;
    // When set, the body of a successful answer is handed here piece by piece as it arrives, each piece taken
    // before the next is read, and is not kept in the response: an answer of any size is read in bounded memory,
    // at the pace the reader takes it. The size limit does not apply to it, nor the total time-out once the body
    // has begun: the reader bounds what it keeps and how long it waits for progress, and throws to end the call.
    // Any other answer (an error status) is read whole as usual.
    std::function<QCoro::Task<>(QByteArray piece)> readBody;
};

} // namespace ledrovo
