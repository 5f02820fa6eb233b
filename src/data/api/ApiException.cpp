/*
 * Turns failures of the HTTP client into exceptions with a stable code and a message for the user.
 * fromHttpFailure chooses by the kind of failure and passes a response that came with an error to
 * fromResponse, which weighs the body against the status. Only that path fills in the status code
 * and data.
 */
#include "data/api/ApiException.h"

namespace ledrovo
{

namespace
{

const QString serverErrorMessage = QStringLiteral("حدث خطأ في الخادم");

ApiException fromResponse(const HttpResponse& response)
{
    // These defaults stand when the body is not an object or lacks the fields; a null field counts
    // as lacking.
    QString message = serverErrorMessage;
    QString code = QStringLiteral("SERVER_ERROR");
    if (response.body.is_object()) {
        if (const auto detail = response.body.find("detail"); detail != response.body.end() && !detail->is_null())
            message = jsonText(*detail);
        if (const auto serverCode = response.body.find("code");
            serverCode != response.body.end() && !serverCode->is_null())
            code = jsonText(*serverCode);
    }
    // Runs after the body is read, so these statuses override the server's wording. A body with
    // detail "X" and code "DUP" gives "X" and "DUP" under status 409, but the fixed text and
    // NOT_FOUND under 404.
    switch (response.statusCode) {
    case 401:
        code = QStringLiteral("UNAUTHORIZED");
        message = QStringLiteral("انتهت صلاحية الجلسة. يرجى تسجيل الدخول مرة أخرى.");
        break;
    case 403:
        code = QStringLiteral("FORBIDDEN");
        message = QStringLiteral("ليس لديك صلاحية لهذا الإجراء.");
        break;
    case 404:
        code = QStringLiteral("NOT_FOUND");
        message = QStringLiteral("العنصر المطلوب غير موجود.");
        break;
    case 422:
        code = QStringLiteral("VALIDATION_ERROR");
        message = QStringLiteral("بيانات غير صالحة.");
        break;
    default:
        break;
    }
    // The whole body goes along as data, even where its message and code were replaced.
    return ApiException(message, code, response.statusCode, response.body);
}

} // namespace

// toString() reads the message, code and status, so _what must stay declared after them. It holds
// the text because what() returns a pointer into it.
ApiException::ApiException(QString message, QString code, std::optional<int> statusCode, std::optional<Json> data)
    : _message(std::move(message))
    , _code(std::move(code))
    , _statusCode(statusCode)
    , _data(std::move(data))
    , _what(toString().toStdString())
{
}

ApiException ApiException::fromHttpFailure(const HttpException& failure)
{
    switch (failure.kind()) {
    case HttpFailureKind::ConnectionTimeout:
    case HttpFailureKind::ReceiveTimeout:
        return ApiException(QStringLiteral("انتهت مهلة الاتصال. يرجى المحاولة مرة أخرى."), QStringLiteral("TIMEOUT"));
    case HttpFailureKind::BadResponse:
        // A bad response that carries no response object falls through to the UNKNOWN result at
        // the end.
        if (failure.response())
            return fromResponse(*failure.response());
        break;
    case HttpFailureKind::ConnectionError:
        return ApiException(QStringLiteral("فشل الاتصال بالخادم. تحقق من اتصالك بالإنترنت."),
                            QStringLiteral("CONNECTION_ERROR"));
    case HttpFailureKind::AnswerTooLarge:
        return ApiException(QStringLiteral("ردّ الخادم أكبر من الحد المسموح به، ولم يُحفظ منه شيء."),
                            QStringLiteral("ANSWER_TOO_LARGE"));
    case HttpFailureKind::AnswerCutShort:
        return ApiException(QStringLiteral("انقطع ردّ الخادم قبل اكتماله، ولم يُحفظ منه شيء. يرجى المحاولة مرة أخرى."),
                            QStringLiteral("ANSWER_CUT_SHORT"));
    case HttpFailureKind::BadCertificate:
    case HttpFailureKind::Cancelled:
    case HttpFailureKind::Unknown:
        break;
    }
    const QString message = failure.message().isEmpty() ? QStringLiteral("حدث خطأ غير متوقع") : failure.message();
    return ApiException(message, QStringLiteral("UNKNOWN"));
}

QString ApiException::toString() const
{
    // The three texts are filled in by one arg() call, so a "%2" inside a server's message is not
    // taken for a placeholder. A timeout ends in "(code: TIMEOUT, status: null)".
    return QStringLiteral("ApiException: %1 (code: %2, status: %3)")
        .arg(_message, _code, _statusCode ? QString::number(*_statusCode) : QStringLiteral("null"));
}

} // namespace ledrovo
