#include "data/repositories/ListSearch.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ledrovo::listsearch
{

QString containsPattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

sql::Condition anyColumnContains(const QStringList& columns, const QString& text)
{
    if (text.isEmpty() || columns.isEmpty())
        return {};
    const QString pattern = containsPattern(text);
    QStringList parts;
    sql::SqlValues arguments;
    for (const QString& column : columns) {
        parts << column + QStringLiteral(" LIKE ? ESCAPE '\\'");
        arguments << sql::toSql(pattern);
    }
    return {QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')'), arguments};
}

QString jsonList(const QStringList& values)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

sql::Condition allOf(const QList<sql::Condition>& conditions)
{
    QStringList parts;
    sql::SqlValues arguments;
    for (const sql::Condition& condition : conditions) {
        if (condition.isEmpty())
            continue;
        parts << QLatin1Char('(') + condition.text + QLatin1Char(')');
        arguments += condition.arguments;
    }
    if (parts.isEmpty())
        return {QStringLiteral("1"), {}};
    return {parts.join(QStringLiteral(" AND ")), arguments};
}

} // namespace ledrovo::listsearch
