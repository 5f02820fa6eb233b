#include "platform/http/LoggingInterceptor.h"

#include "platform/http/HttpClient.h"
#include "platform/services/AppLogger.h"

#include <QStringList>

#include <array>

namespace ledrovo
{

namespace
{

const QString redactionMark = QStringLiteral("<redacted>");

bool isSecretHeader(const QByteArray& name)
{
    static const std::array<QByteArray, 3> secretHeaders {"Authorization", "Cookie", "Set-Cookie"};
    for (const auto& secret : secretHeaders) {
        if (name.compare(secret, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isSecretKey(const std::string& key)
{
    const QString lowered = fromUtf8(key).toLower();
    return lowered.contains(QLatin1String("password")) || lowered.endsWith(QLatin1String("token"))
        || lowered.contains(QLatin1String("secret"));
}

// A body goes to the log in its first few thousand characters: a server can send megabytes, and one such
// line would stall the program while it is written.
constexpr qsizetype loggedBodyLimit = 4000;

QString bodyText(const Json& body)
{
    if (body.is_null())
        return QStringLiteral("-");
    const QString text = fromUtf8(LoggingInterceptor::redactedBody(body).dump());
    if (text.size() <= loggedBodyLimit)
        return text;
    return text.left(loggedBodyLimit) + QStringLiteral("… (%1 characters)").arg(text.size());
}

} // namespace

LoggingInterceptor::LoggingInterceptor(Sink sink)
    : _sink(std::move(sink))
{
    if (!_sink)
        _sink = [](const QString& line) { AppLogger::d(line); };
}

QString LoggingInterceptor::redactedHeaders(const HttpHeaders& headers)
{
    QStringList parts;
    for (const auto& [name, value] : headers.entries()) {
        const QString shown = isSecretHeader(name) ? redactionMark : QString::fromUtf8(value);
        parts << QString::fromUtf8(name) + QStringLiteral(": ") + shown;
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

Json LoggingInterceptor::redactedBody(const Json& body)
{
    if (body.is_object()) {
        Json copy = Json::object();
        for (const auto& [key, value] : body.items())
            copy[key] = isSecretKey(key) && !value.is_null() ? Json(redactionMark.toStdString()) : redactedBody(value);
        return copy;
    }
    if (body.is_array()) {
        Json copy = Json::array();
        for (const auto& item : body)
            copy.push_back(redactedBody(item));
        return copy;
    }
    return body;
}

QCoro::Task<std::optional<HttpResponse>> LoggingInterceptor::onRequest(HttpRequest& request)
{
    _sink(QStringLiteral("HTTP request: %1 %2 headers=%3 body=%4")
              .arg(QString::fromLatin1(request.method),
                   request.path,
                   redactedHeaders(request.headers),
                   request.body ? bodyText(*request.body) : QStringLiteral("-")));
    co_return std::nullopt;
}

QCoro::Task<> LoggingInterceptor::onResponse(HttpResponse& response)
{
    _sink(QStringLiteral("HTTP response: %1 %2 headers=%3 body=%4")
              .arg(QString::number(response.statusCode),
                   response.request.path,
                   redactedHeaders(response.headers),
                   bodyText(response.body)));
    co_return;
}

QCoro::Task<std::optional<HttpResponse>> LoggingInterceptor::onError(const HttpException& error, HttpClient&)
{
    const auto& response = error.response();
    _sink(QStringLiteral("HTTP error: %1 %2: %3 status=%4 body=%5")
              .arg(QString::fromLatin1(error.request().method),
                   error.request().path,
                   error.message(),
                   response ? QString::number(response->statusCode) : QStringLiteral("-"),
                   response ? bodyText(response->body) : QStringLiteral("-")));
    co_return std::nullopt;
}

} // namespace ledrovo
