#pragma once

#include "platform/http/HttpInterceptor.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace ledrovo
{

// Writes each request, response and error to the debug log, with passwords, tokens and the
// "Authorization" header replaced by a mark: no log line ever carries a secret. It only reads what it
// logs: an answer is logged by the first bytes of its body as they came (never its whole, never
// written out again from its JSON), and nothing at all is done while the log's level is off. Whatever
// a server sends, logging never changes how a call ends.
class LoggingInterceptor : public HttpInterceptor
{
public:
    using Sink = std::function<void(const QString& line)>;
    using IsEnabled = std::function<bool()>;

    // The default sink logs at debug level, which release builds filter out; with it the interceptor asks the
    // logger whether that level is on. A sink of the caller's own is always on unless `isEnabled` says not.
    explicit LoggingInterceptor(Sink sink = {}, IsEnabled isEnabled = {});

    QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest& request) override;
    QCoro::Task<> onResponse(HttpResponse& response) override;
    QCoro::Task<std::optional<HttpResponse>> onError(const HttpException& error, HttpClient& client) override;

    static QString redactedHeaders(const HttpHeaders& headers);
    // The first `limitBytes` of a body as loggable text: the values of secret keys masked, a byte that is not
    // part of UTF-8 written as \xNN and control characters escaped, so one line stays one line; a cut body
    // says how long it was.
    static QString bodyPrefix(const QByteArray& body, qsizetype limitBytes = loggedBodyLimit);

    // A body goes to the log in its first few thousand bytes: a server can send megabytes, and one such
    // line would stall the program while it is written.
    static constexpr qsizetype loggedBodyLimit = 4000;

private:
    Sink _sink;
    IsEnabled _isEnabled;
};

} // namespace ledrovo
