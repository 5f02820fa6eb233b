#pragma once

#include "platform/http/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

// The signed-in user as the cloud account describes it.
struct ApiUser
{
    QString id;
    QString tenantId;
    QString email;
    QString fullName;
    std::optional<QString> phone;
    QString role = QStringLiteral("user");
    bool isActive = true;
    bool isVerified = false;
    QDateTime createdAt;

    // `now` stands in for a missing or unreadable "created_at".
    static ApiUser fromJson(const Json& json, const QDateTime& now);
    Json toJson() const;

    bool operator==(const ApiUser&) const = default;
};

} // namespace ledrovo
