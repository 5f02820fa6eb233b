/*
 * Keeps the message a second time as a std::string, so that what() can return a pointer that stays
 * valid as long as the exception does.
 */
#include "platform/http/HttpException.h"

namespace ledrovo
{

// `_what` is built from `_message`, which is declared before it; the parameter has been moved from
// by then.
HttpException::HttpException(HttpFailureKind kind,
                             QString message,
                             HttpRequest request,
                             std::optional<HttpResponse> response,
                             std::optional<HttpAnswerSize> answerSize)
    : _kind(kind)
    , _message(std::move(message))
    , _request(std::move(request))
    , _response(std::move(response))
    , _answerSize(answerSize)
    , _what(_message.toStdString())
{
}

std::optional<int> HttpException::statusCode() const
{
    if (_response)
        return _response->statusCode;
    return std::nullopt;
}

} // namespace ledrovo
