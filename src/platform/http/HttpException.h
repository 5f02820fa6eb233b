#pragma once

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace ledrovo
{

enum class HttpFailureKind
{
    ConnectionTimeout, // no connection within the connect time-out
    ReceiveTimeout, // connected, but no answer within the receive time-out
    BadResponse, // the server answered with a status outside 2xx
    ConnectionError, // refused, host not found, connection dropped
    BadCertificate,
    Cancelled,
    Unknown,
    AnswerTooLarge, // the answer is longer than the client's limit; none of it is kept
    AnswerCutShort, // the connection ended after the status, before the whole answer came
};

// The sizes behind an AnswerTooLarge or AnswerCutShort failure, in bytes after decompression.
struct HttpAnswerSize
{
    qint64 receivedBytes = 0;
    // The length the answer announced (its Content-Length), when it announced one.
    std::optional<qint64> announcedBytes {};
    qint64 limitBytes = 0;
};

// A failed HTTP call. `response` is set only for BadResponse, `answerSize` only for AnswerTooLarge and
// AnswerCutShort.
class HttpException : public std::exception
{
public:
    HttpException(HttpFailureKind kind,
                  QString message,
                  HttpRequest request,
                  std::optional<HttpResponse> response = {},
                  std::optional<HttpAnswerSize> answerSize = {});

    HttpFailureKind kind() const { return _kind; }
    const QString& message() const { return _message; }
    const HttpRequest& request() const { return _request; }
    const std::optional<HttpResponse>& response() const { return _response; }
    std::optional<int> statusCode() const;
    const std::optional<HttpAnswerSize>& answerSize() const { return _answerSize; }
    const char* what() const noexcept override { return _what.c_str(); }

private:
    HttpFailureKind _kind;
    QString _message;
    HttpRequest _request;
    std::optional<HttpResponse> _response;
    std::optional<HttpAnswerSize> _answerSize;
    std::string _what;
};

} // namespace ledrovo
