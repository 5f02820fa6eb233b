#pragma once

#include "platform/http/HttpClient.h"
#include "platform/http/Json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace ledrovo
{

// A small JSON client with a fixed bearer token and no token refresh; every failure of the HTTP client
// reaches the caller as an ApiException.
class ApiClient
{
public:
    explicit ApiClient(std::optional<QString> authToken = {}, HttpOptions options = {});

    const std::optional<QString>& authToken() const { return _authToken; }

    // Sends `body` with PATCH and answers the decoded response body.
    QCoro::Task<Json> patch(QString path, Json body);

private:
    std::optional<QString> _authToken;
    HttpClient _client;
};

} // namespace ledrovo
