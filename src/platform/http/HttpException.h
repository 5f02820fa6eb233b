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
};

// A failed HTTP call. `response` is set only for BadResponse.
class HttpException : public std::exception
{
public:
    HttpException(HttpFailureKind kind,
                  QString message,
                  HttpRequest request,
                  std::optional<HttpResponse> response = {});

    HttpFailureKind kind() const { return _kind; }
    const QString& message() const { return _message; }
    const HttpRequest& request() const { return _request; }
    const std::optional<HttpResponse>& response() const { return _response; }
    std::optional<int> statusCode() const;
    const char* what() const noexcept override { return _what.c_str(); }

private:
    HttpFailureKind _kind;
    QString _message;
    HttpRequest _request;
    std::optional<HttpResponse> _response;
    std::string _what;
};

} // namespace ledrovo
