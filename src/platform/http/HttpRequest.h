#pragma once

#include "platform/http/HttpHeaders.h"
#include "platform/http/Json.h"

#include <QByteArray>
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
};

} // namespace ledrovo
