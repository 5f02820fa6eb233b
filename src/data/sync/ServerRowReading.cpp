/*
 * Turns a column's declared SQL default into the text or number that stands in for a missing
 * server value, and words an entity type for error messages.
 */
#include "data/sync/ServerRowReading.h"

namespace ledrovo::wire::detail
{

std::optional<QString> defaultText(const sql::Column& column)
{
    const std::optional<QString> literal = column.defaultLiteral();
    // Only a quoted literal counts as text: 'it''s' gives it's, while 0 gives none. The size check
    // stops a lone quote from matching as both ends.
    if (!literal || literal->size() < 2 || !literal->startsWith(QLatin1Char('\''))
        || !literal->endsWith(QLatin1Char('\'')))
        return std::nullopt;
    QString text = literal->mid(1, literal->size() - 2);
    text.replace(QStringLiteral("''"), QStringLiteral("'"));
    return text;
}

std::optional<double> defaultNumber(const sql::Column& column)
{
    const std::optional<QString> literal = column.defaultLiteral();
    if (!literal)
        return std::nullopt;
    bool isNumber = false;
    const double value = literal->toDouble(&isNumber);
    return isNumber ? std::optional<double>(value) : std::nullopt;
}

std::string serverNoun(const QString& entityType)
{
    QString words = entityType;
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    return toUtf8(QStringLiteral("A server ") + words);
}

} // namespace ledrovo::wire::detail
