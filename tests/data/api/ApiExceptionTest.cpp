/*
 * Checks how ApiException::fromHttpFailure turns a transport failure into the code, message,
 * status and data that callers see, and how toString() words the result. The mapping is
 * table-driven: a FailureCase row holds the input and the expected output, failureFor() builds the
 * HttpException from it, and the one TEST_P body compares the two. A new mapping rule needs only
 * another row in the list.
 */
#include "data/api/ApiException.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// One row of the table: kind, status and body describe the failure going in, code and message are
// what must come out. With status 0 the body is ignored.
struct FailureCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits, as gtest requires.
    const char* name;
    HttpFailureKind kind;
    int status; // 0: no response
    const char* body;
    const char* code;
    const char* message;
};

HttpException failureFor(const FailureCase& failure)
{
    std::optional<HttpResponse> response;
    if (failure.status != 0) {
        response.emplace();
        response->statusCode = failure.status;
        // With exceptions switched off, text that is not JSON comes back as a discarded value
        // instead of throwing. It is then wrapped as a JSON string, so "Internal Server Error"
        // stays available as the body, while "{}" becomes an empty object.
        response->body = Json::parse(failure.body, nullptr, false);
        if (response->body.is_discarded())
            response->body = Json(failure.body);
    }
    return HttpException(failure.kind, QStringLiteral("Client message"), HttpRequest {}, response);
}

class ApiExceptionMapping : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(ApiExceptionMapping, givesTheCodeAndMessageTheUserSees)
{
    const FailureCase& failure = GetParam();

    const ApiException mapped = ApiException::fromHttpFailure(failureFor(failure));

    EXPECT_EQ(mapped.code(), QString::fromUtf8(failure.code));
    EXPECT_EQ(mapped.message(), QString::fromUtf8(failure.message));
    if (failure.status != 0) {
        EXPECT_EQ(mapped.statusCode(), failure.status);
        // The failure is built a second time just to get the parsed body, which the mapping must
        // hand on unchanged even where it replaces the message.
        EXPECT_EQ(mapped.data(), failureFor(failure).response()->body);
    } else {
        EXPECT_EQ(mapped.statusCode(), std::nullopt);
        EXPECT_EQ(mapped.data(), std::nullopt);
    }
}

// Shared by several rows to show when the server's own words count: with status 500 they pass
// through as QUOTA and "Quota exceeded", while 404 and 401 put a fixed code and message in their
// place.
const char* const detailAndCode = R"({"detail":"Quota exceeded","code":"QUOTA"})";

// Rows without a response are mapped by kind: both timeouts share one code, and a cancelled call
// keeps the client's message under UNKNOWN. Rows with a response are mapped by status. In the 422
// row "detail" is a list, not a text, and the fixed message is expected; a 500 or 502 without a
// usable detail falls back to SERVER_ERROR.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ApiExceptionMapping,
    ::testing::Values(
        FailureCase {"connectTimeout",
                     HttpFailureKind::ConnectionTimeout,
                     0,
                     "",
                     "TIMEOUT",
                     "انتهت مهلة الاتصال. يرجى المحاولة مرة أخرى."},
        FailureCase {"receiveTimeout",
                     HttpFailureKind::ReceiveTimeout,
                     0,
                     "",
                     "TIMEOUT",
                     "انتهت مهلة الاتصال. يرجى المحاولة مرة أخرى."},
        FailureCase {"connectionError",
                     HttpFailureKind::ConnectionError,
                     0,
                     "",
                     "CONNECTION_ERROR",
                     "فشل الاتصال بالخادم. تحقق من اتصالك بالإنترنت."},
        FailureCase {"cancelled", HttpFailureKind::Cancelled, 0, "", "UNKNOWN", "Client message"},
        FailureCase {
            "serverDetailAndCode", HttpFailureKind::BadResponse, 500, detailAndCode, "QUOTA", "Quota exceeded"},
        FailureCase {"notFoundReplacesBoth",
                     HttpFailureKind::BadResponse,
                     404,
                     detailAndCode,
                     "NOT_FOUND",
                     "العنصر المطلوب غير موجود."},
        FailureCase {"unauthorized",
                     HttpFailureKind::BadResponse,
                     401,
                     detailAndCode,
                     "UNAUTHORIZED",
                     "انتهت صلاحية الجلسة. يرجى تسجيل الدخول مرة أخرى."},
        FailureCase {
            "forbidden", HttpFailureKind::BadResponse, 403, "{}", "FORBIDDEN", "ليس لديك صلاحية لهذا الإجراء."},
        FailureCase {"validation",
                     HttpFailureKind::BadResponse,
                     422,
                     R"({"detail":[{"msg":"bad"}]})",
                     "VALIDATION_ERROR",
                     "بيانات غير صالحة."},
        FailureCase {"plainTextBody",
                     HttpFailureKind::BadResponse,
                     500,
                     "Internal Server Error",
                     "SERVER_ERROR",
                     "حدث خطأ في الخادم"},
        FailureCase {"objectWithoutDetail",
                     HttpFailureKind::BadResponse,
                     502,
                     R"({"error":"x"})",
                     "SERVER_ERROR",
                     "حدث خطأ في الخادم"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ApiExceptionTest, textFormNamesMessageCodeAndStatus)
{
    EXPECT_EQ(ApiException(QStringLiteral("m"), QStringLiteral("NOT_FOUND"), 404).toString(),
              QStringLiteral("ApiException: m (code: NOT_FOUND, status: 404)"));
    // Without a third argument there is no status, and the text form says "null" rather than
    // leaving the part out.
    EXPECT_EQ(ApiException(QStringLiteral("m"), QStringLiteral("TIMEOUT")).toString(),
              QStringLiteral("ApiException: m (code: TIMEOUT, status: null)"));
}

} // namespace
} // namespace ledrovo
