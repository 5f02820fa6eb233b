/*
 * Reads the screens' arguments out of the route state and leaves what is missing empty instead of
 * failing.
 */
#include "main/routes/RouteArguments.h"

#include <QVariantMap>

#include <cmath>

namespace ledrovo
{

namespace RouteArguments
{

QString id(const RouteState& state)
{
    return state.pathParameters.value(QStringLiteral("id"));
}

std::optional<QString> invoiceType(const RouteState& state)
{
    return state.queryParameter(QStringLiteral("type"));
}

TransferVerifier transferVerifier(const RouteState& state)
{
    TransferVerifier arguments;
    // An extra value that cannot become a map leaves all three fields empty.
    if (!state.extra.canConvert<QVariantMap>())
        return arguments;
    const QVariantMap extra = state.extra.toMap();
    const auto text = [&extra](const QString& key) -> std::optional<QString> {
        const QVariant value = extra.value(key);
        if (!value.isValid() || value.isNull())
            return std::nullopt;
        return value.toString();
    };
    arguments.invoiceId = text(QStringLiteral("invoiceId"));
    arguments.debtId = text(QStringLiteral("debtId"));
    const QVariant amount = extra.value(QStringLiteral("expectedAmount"));
    bool isNumber = false;
    // Numeric text counts too: "12.5" gives 12.5, while "abc" clears isNumber and the amount stays
    // empty. Text such as "inf" does convert, so the finiteness test is still needed.
    const double value = amount.toDouble(&isNumber);
    // A non-finite amount can never match a transfer; treat it as not given.
    if (amount.isValid() && !amount.isNull() && isNumber && std::isfinite(value))
        arguments.expectedAmount = value;
    return arguments;
}

} // namespace RouteArguments

} // namespace ledrovo
