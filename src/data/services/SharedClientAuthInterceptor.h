#pragma once

#include "platform/http/HttpClient.h"
#include "platform/http/HttpInterceptor.h"

#include <memory>

namespace ledrovo
{

class AuthService;

// The hooks of the repositories' shared client. While the account service holds an access token every request
// carries "Authorization" and, for a signed-in tenant, "X-Tenant-ID". A 401 asks the service for a refresh
// (shared with every call refused at the same time) and repeats the request once; when that does not succeed
// the caller sees the first error.
class SharedClientAuthInterceptor : public HttpInterceptor
{
public:
    explicit SharedClientAuthInterceptor(AuthService& service);

    QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest& request) override;
    QCoro::Task<std::optional<HttpResponse>> onError(const HttpException& error, HttpClient& client) override;

private:
    AuthService& _service;
};

// The shared client of the repositories: logging first (it sees requests before the session headers are added),
// then the session hooks over `service`.
std::unique_ptr<HttpClient> createSharedHttpClient(AuthService& service, HttpOptions options = {});

} // namespace ledrovo
