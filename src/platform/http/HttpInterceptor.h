#pragma once

#include "platform/http/HttpException.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace ledrovo
{

class HttpClient;

// A hook in a client's chain. Interceptors run in the order they were added, for requests, responses and errors.
class HttpInterceptor
{
public:
    virtual ~HttpInterceptor() = default;

    // May change the request. Returning a response answers the call without sending it; throwing an
    // HttpException fails it (the error interceptors then see that failure).
    virtual QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest& request);
    virtual QCoro::Task<> onResponse(HttpResponse& response);
    // Returning a response resolves the failed call with it (for example after repeating it through `client`);
    // returning nothing passes the error on to the next interceptor.
    virtual QCoro::Task<std::optional<HttpResponse>> onError(const HttpException& error, HttpClient& client);
};

} // namespace ledrovo
