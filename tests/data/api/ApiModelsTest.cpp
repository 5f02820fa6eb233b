/*
 * Pins down how the API models read JSON: which defaults stand in for absent keys, which bad
 * values are errors, and what a user looks like when written out. The tenant and user readers take
 * the current time as an argument, so the fallback for a date can be checked exactly.
 */
#include "data/api/ApiTenant.h"
#include "data/api/ApiToken.h"
#include "data/api/ApiUser.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace ledrovo
{
namespace
{

// Handed to fromJson as the fallback date. Being fixed, it can be compared with equality, which
// the real clock would not allow.
const QDateTime now(QDate(2025, 3, 1), QTime(9, 30));

TEST(ApiTokenTest, fillsDefaultsAndTruncatesTheLifetime)
{
    const ApiToken empty = ApiToken::fromJson(Json::object());
    EXPECT_EQ(empty, (ApiToken {QString(), QString(), QStringLiteral("bearer"), 3600}));

    const ApiToken fractional = ApiToken::fromJson(Json::parse(R"({"access_token":"a","expires_in":1799.9})"));
    EXPECT_EQ(fractional.accessToken, QStringLiteral("a"));
    // Cut, not rounded: 1799.9 gives 1799, where rounding would give 1800.
    EXPECT_EQ(fractional.expiresInSeconds, 1799);
}

// An absent key takes its default, but a key that is present with the wrong type throws, and so
// does a document that is not an object.
TEST(ApiTokenTest, valueOfAnotherTypeIsAnError)
{
    EXPECT_THROW(ApiToken::fromJson(Json::parse(R"({"access_token":42})")), std::invalid_argument);
    EXPECT_THROW(ApiToken::fromJson(Json::parse(R"({"expires_in":"soon"})")), std::invalid_argument);
    EXPECT_THROW(ApiToken::fromJson(Json::array()), std::invalid_argument);
}

TEST(ApiTenantTest, missingCurrencyIsSdgAndAnUnreadableDateIsNow)
{
    const ApiTenant tenant = ApiTenant::fromJson(Json::parse(R"({"id":"t1","name":"Shop","created_at":"soon"})"), now);

    EXPECT_EQ(tenant.currencyCode, QStringLiteral("SDG"));
    // Unlike a token's wrong type, the unreadable text "soon" is no error here; the date falls
    // back to the time passed in.
    EXPECT_EQ(tenant.createdAt, now);
    EXPECT_EQ(tenant.nameAr, std::nullopt);
    EXPECT_TRUE(tenant.isActive);
}

TEST(ApiUserTest, jsonFormReadsBackToTheSameUserWithKeysInOrder)
{
    ApiUser user;
    user.id = QStringLiteral("u1");
    user.tenantId = QStringLiteral("t1");
    user.email = QStringLiteral("amna@example.com");
    user.fullName = QStringLiteral("آمنة");
    user.phone = QStringLiteral("0912345678");
    user.role = QStringLiteral("owner");
    user.isVerified = true;
    user.createdAt = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58, 125));

    const Json json = user.toJson();
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());

    // The expected order is not alphabetical, so this fails if Json is changed to a type that
    // sorts its keys.
    EXPECT_EQ(keys,
              (std::vector<std::string> {
                  "id", "tenant_id", "email", "full_name", "phone", "role", "is_active", "is_verified", "created_at"}));
    // Milliseconds are kept and no zone suffix is written. If they were dropped, the comparison of
    // the whole user below would fail too.
    EXPECT_EQ(json.at("created_at"), "2024-12-31T23:59:58.125");
    EXPECT_EQ(ApiUser::fromJson(json, now), user);
}

TEST(ApiUserTest, absentKeysTakeTheirDefaults)
{
    const ApiUser user = ApiUser::fromJson(Json::object(), now);

    EXPECT_EQ(user.role, QStringLiteral("user"));
    EXPECT_TRUE(user.isActive);
    EXPECT_FALSE(user.isVerified);
    EXPECT_EQ(user.phone, std::nullopt);
    EXPECT_EQ(user.createdAt, now);
}

} // namespace
} // namespace ledrovo
