#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace ledrovo
{

// Where the router is: the matched route and what the location carried. Page builders and shells receive it.
struct RouteState
{
    QString location; // as navigated to, query included: "/invoices/new?type=sales"
    QString path; // without the query: "/invoices/new"
    QString name; // the matched route's name; empty on the not-found page
    QString pattern; // the matched route's full pattern: "/accounts/:id/edit"
    QMap<QString, QString> pathParameters; // ":id" → "id"
    QMap<QString, QString> queryParameters; // decoded query items; absent keys are absent
    QVariant extra; // what the caller attached to the navigation; invalid when none
    QString error; // the routing error of the not-found page

    std::optional<QString> queryParameter(const QString& key) const
    {
        const auto found = queryParameters.find(key);
        return found == queryParameters.end() ? std::nullopt : std::optional<QString>(*found);
    }
};

} // namespace ledrovo
