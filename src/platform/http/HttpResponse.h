#pragma once

#include "platform/http/HttpHeaders.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/Json.h"

#include <QByteArray>

namespace ledrovo
{

// An answer of the server: the body decoded as JSON when it is JSON, else kept as a JSON text.
struct HttpResponse
{
    int statusCode = 0;
    HttpHeaders headers;
    Json body;
    QByteArray rawBody;
    HttpRequest request;
};

} // namespace ledrovo
