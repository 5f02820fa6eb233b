/*
 * Sends JSON requests through an HttpClient whose interceptor adds the bearer token and logs the
 * traffic. patch hands back the response body or turns the client's HttpException into an
 * ApiException.
 */
#include "data/api/ApiClient.h"

#include "data/api/ApiException.h"
#include "platform/services/AppLogger.h"

namespace ledrovo
{

namespace
{

class ApiClientInterceptor : public HttpInterceptor
{
public:
    explicit ApiClientInterceptor(std::optional<QString> authToken)
        : _authToken(std::move(authToken))
    {
    }

    QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest& request) override
    {
        // With no token this leaves the headers as they are.
        if (_authToken)
            request.headers.set("Authorization", "Bearer " + _authToken->toUtf8());
        AppLogger::d(QStringLiteral("API Request: ") + QString::fromLatin1(request.method) + QLatin1Char(' ')
                     + request.path);
        co_return std::nullopt;
    }

    QCoro::Task<> onResponse(HttpResponse& response) override
    {
        AppLogger::d(QStringLiteral("API Response: ") + QString::number(response.statusCode) + QLatin1Char(' ')
                     + response.request.path);
        co_return;
    }

    QCoro::Task<std::optional<HttpResponse>> onError(const HttpException& error, HttpClient&) override
    {
        // Only logs the failure and offers no response in its place; patch does the translation
        // for the caller.
        AppLogger::e(QStringLiteral("API Error: ") + error.message(), error);
        co_return std::nullopt;
    }

private:
    std::optional<QString> _authToken;
};

} // namespace

ApiClient::ApiClient(std::optional<QString> authToken, HttpOptions options)
    : _authToken(std::move(authToken))
    , _client(std::move(options))
{
    // Reads the member, because the constructor's parameter of the same purpose has already been
    // moved from.
    _client.addInterceptor(std::make_shared<ApiClientInterceptor>(_authToken));
}

// The arguments are taken by value so that they live in the coroutine's frame, whatever happens to
// the caller's own.
QCoro::Task<Json> ApiClient::patch(QString path, Json body)
{
    try {
        HttpResponse response = co_await _client.patch(std::move(path), std::move(body));
        co_return std::move(response.body);
    } catch (const HttpException& error) {
        // Exceptions of other types pass through unchanged.
        throw ApiException::fromHttpFailure(error);
    }
}

} // namespace ledrovo
