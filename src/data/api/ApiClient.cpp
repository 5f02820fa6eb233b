#include "data/api/ApiClient.h"

#include "data/api/ApiException.h"

#include <spdlog/spdlog.h>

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
        if (_authToken)
            request.headers.set("Authorization", "Bearer " + _authToken->toUtf8());
        spdlog::debug("API Request: {} {}", request.method.toStdString(), request.path.toStdString());
        co_return std::nullopt;
    }

    QCoro::Task<> onResponse(HttpResponse& response) override
    {
        spdlog::debug("API Response: {} {}", response.statusCode, response.request.path.toStdString());
        co_return;
    }

    QCoro::Task<std::optional<HttpResponse>> onError(const HttpException& error, HttpClient&) override
    {
        spdlog::error("API Error: {}", error.message().toStdString());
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
    _client.addInterceptor(std::make_shared<ApiClientInterceptor>(_authToken));
}

QCoro::Task<Json> ApiClient::patch(QString path, Json body)
{
    try {
        HttpResponse response = co_await _client.patch(std::move(path), std::move(body));
        co_return std::move(response.body);
    } catch (const HttpException& error) {
        throw ApiException::fromHttpFailure(error);
    }
}

} // namespace ledrovo
