/*
 * Hooks that do nothing, so a subclass overrides just those it needs; the empty results answer no
 * request and resolve no error.
 */
#include "platform/http/HttpInterceptor.h"

namespace ledrovo
{

QCoro::Task<std::optional<HttpResponse>> HttpInterceptor::onRequest(HttpRequest&)
{
    co_return std::nullopt;
}

QCoro::Task<> HttpInterceptor::onResponse(HttpResponse&)
{
    co_return;
}

QCoro::Task<std::optional<HttpResponse>> HttpInterceptor::onError(const HttpException&, HttpClient&)
{
    co_return std::nullopt;
}

} // namespace ledrovo
