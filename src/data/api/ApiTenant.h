#pragma once

#include "platform/http/Json.h"
#include "platform/money/BookCurrency.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

// The signed-in business (tenant).
struct ApiTenant
{
    QString id;
    QString name;
    std::optional<QString> nameAr;
    QString currencyCode = QString(BookCurrency::defaultCode);
    bool isActive = true;
    QDateTime createdAt;

    // `now` stands in for a missing or unreadable "created_at".
    static ApiTenant fromJson(const Json& json, const QDateTime& now);
    Json toJson() const;

    bool operator==(const ApiTenant&) const = default;
};

} // namespace ledrovo
