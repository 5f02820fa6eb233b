#pragma once

#include "platform/http/HttpException.h"
#include "platform/http/Json.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace ledrovo
{

// A failed API call, with a code ("TIMEOUT", "SERVER_ERROR", "UNAUTHORIZED", "FORBIDDEN", "NOT_FOUND",
// "VALIDATION_ERROR", "CONNECTION_ERROR", "ANSWER_TOO_LARGE", "ANSWER_CUT_SHORT", "UNKNOWN" or the server's own)
// and the message shown to the user.
class ApiException : public std::exception
{
public:
    ApiException(QString message, QString code, std::optional<int> statusCode = {}, std::optional<Json> data = {});

    // Maps a failure of the HTTP client to the code and Arabic message the user sees.
    static ApiException fromHttpFailure(const HttpException& failure);

    const QString& message() const { return _message; }
    const QString& code() const { return _code; }
    const std::optional<int>& statusCode() const { return _statusCode; }
    const std::optional<Json>& data() const { return _data; }
    QString toString() const;
    const char* what() const noexcept override { return _what.c_str(); }

private:
    QString _message;
    QString _code;
    std::optional<int> _statusCode;
    std::optional<Json> _data;
    std::string _what;
};

} // namespace ledrovo
