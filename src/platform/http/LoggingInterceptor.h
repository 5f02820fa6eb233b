#pragma once

#include "platform/http/HttpInterceptor.h"

#include <QString>

#include <functional>

namespace ledrovo
{

// Writes each request, response and error to the debug log, with passwords, tokens and the
// "Authorization" header replaced by a mark: no log line ever carries a secret.
class LoggingInterceptor : public HttpInterceptor
{
public:
    using Sink = std::function<void(const QString& line)>;

    // The default sink logs at debug level, which release builds filter out.
    explicit LoggingInterceptor(Sink sink = {});

    QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest& request) override;
    QCoro::Task<> onResponse(HttpResponse& response) override;
    QCoro::Task<std::optional<HttpResponse>> onError(const HttpException& error, HttpClient& client) override;

    static QString redactedHeaders(const HttpHeaders& headers);
    static Json redactedBody(const Json& body);

private:
    Sink _sink;
};

} // namespace ledrovo
