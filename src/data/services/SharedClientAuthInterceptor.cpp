/*
 * Puts the session's headers on outgoing requests and answers a 401 with a token refresh and one
 * repeat. onError sends the repeat through the same client, so a refused repeat can come back to
 * onError; a flag on the request ends it there. An empty result from either hook means it supplies
 * no response of its own.
 */
#include "data/services/SharedClientAuthInterceptor.h"

#include "data/services/AuthService.h"
#include "platform/http/HttpClient.h"
#include "platform/http/LoggingInterceptor.h"
#include "platform/services/AppLogger.h"

namespace ledrovo
{

namespace
{
const QString sharedRepeatedFlag = QStringLiteral("shared.repeatedAfterRefresh");
}

SharedClientAuthInterceptor::SharedClientAuthInterceptor(AuthService& service)
    : _service(service)
{
}

QCoro::Task<std::optional<HttpResponse>> SharedClientAuthInterceptor::onRequest(HttpRequest& request)
{
    // Without a held token the request goes out with neither header, the tenant's included.
    if (!_service.accessToken())
        co_return std::nullopt;
    if (const auto token = co_await _service.getAccessToken())
        request.headers.set("Authorization", "Bearer " + token->toUtf8());
    if (const auto& tenant = _service.currentTenant(); tenant && !tenant->id.isEmpty())
        request.headers.set("X-Tenant-ID", tenant->id.toUtf8());
    co_return std::nullopt;
}

QCoro::Task<std::optional<HttpResponse>> SharedClientAuthInterceptor::onError(const HttpException& error,
                                                                              HttpClient& client)
{
    // The first 401 has no flag and goes on to the refresh; a 401 for the repeat carries it and
    // stops here. Without the flag, a server that refuses the new token too could keep the two
    // going round.
    if (error.statusCode() != 401 || error.request().flags.contains(sharedRepeatedFlag))
        co_return std::nullopt;
    // Calls refused together share one refresh; a call refused for a token that has been replaced since is
    // repeated with the new one.
    std::optional<QString> rejectedToken = AuthService::bearerTokenOf(error.request());
    if (!co_await _service.refreshAfterRejection(std::move(rejectedToken)))
        co_return std::nullopt;

    // A copy, since the error's request is const; it still carries the rejected token until the
    // header is set below.
    HttpRequest repeated = error.request();
    repeated.flags.insert(sharedRepeatedFlag);
    if (const auto token = co_await _service.getAccessToken())
        repeated.headers.set("Authorization", "Bearer " + token->toUtf8());
    try {
        // Awaited inside the try, so that a failed repeat is caught here and the caller gets the
        // first error.
        co_return co_await client.send(std::move(repeated));
    } catch (const HttpException& repeatError) {
        AppLogger::e(QStringLiteral("Repeated request failed after a token refresh"), repeatError);
    }
    co_return std::nullopt;
}

std::unique_ptr<HttpClient> createSharedHttpClient(AuthService& service, HttpOptions options)
{
    auto client = std::make_unique<HttpClient>(std::move(options));
    client->addInterceptor(std::make_shared<LoggingInterceptor>());
    // The interceptor keeps a reference, so `service` must outlive the client.
    client->addInterceptor(std::make_shared<SharedClientAuthInterceptor>(service));
    return client;
}

} // namespace ledrovo
