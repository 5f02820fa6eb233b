/*
 * Rounds the money amounts of a JSON row in place, choosing the keys and the number of decimals by
 * entity type. hold() asks decimalsOf() for the decimals of the row's currency, then has
 * holdKeys() treat the row's own figures and holdLines() the objects in its line array. Nothing is
 * kept between calls.
 */
#include "HeldMoney.h"

#include "platform/money/BookCurrency.h"
#include "platform/money/KnownCurrencies.h"

#include <QJsonArray>

#include <cmath>
#include <initializer_list>

namespace cloudserver::heldmoney
{

namespace
{

namespace Money = ledrovo::Money;

// The amounts under these keys that are numbers, each at the unit of `decimals`; anything else is left for the
// checks of the row to refuse.
void holdKeys(QJsonObject& object, std::initializer_list<const char*> keys, int decimals)
{
    for (const char* key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        // A missing key yields an undefined value, which is not a double, so rounding never adds a
        // key to the object.
        if (value.isDouble() && std::isfinite(value.toDouble()))
            object.insert(QLatin1String(key), Money::rounded(value.toDouble(), decimals));
    }
}

void holdLines(QJsonObject& body, std::initializer_list<const char*> keys, int decimals)
{
    const QString linesKey = QStringLiteral("lines");
    if (!body.value(linesKey).isArray())
        return;
    // toArray() and toObject() hand out copies, so each changed line, and then the array, has to
    // be written back.
    QJsonArray lines = body.value(linesKey).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).isObject())
            continue;
        QJsonObject line = lines.at(i).toObject();
        holdKeys(line, keys, decimals);
        lines.replace(i, line);
    }
    body.insert(linesKey, lines);
}

} // namespace

int decimalsOf(const QJsonObject& row)
{
    const QString named = row.value(QStringLiteral("currency")).toString();
    // A missing, null or non-text currency also reads as an empty string and gets the default
    // code.
    const QString code = named.isEmpty() ? QString(ledrovo::BookCurrency::defaultCode) : named;
    return Money::decimalsOf(code.toStdString(), std::nullopt);
}

void hold(const QString& entityType, QJsonObject& body)
{
    if (entityType == QLatin1String("invoice")) {
        const int decimals = decimalsOf(body);
        holdKeys(body, {"subtotal", "discount_amount", "tax_amount", "total_amount", "paid_amount"}, decimals);
        holdLines(body, {"unit_price", "line_total"}, decimals);
    } else if (entityType == QLatin1String("debt")) {
        holdKeys(body, {"original_amount", "remaining_amount"}, decimalsOf(body));
    } else if (entityType == QLatin1String("transaction")) {
        holdLines(body, {"debit", "credit"}, Money::ledgerDecimals);
    }
}

} // namespace cloudserver::heldmoney
