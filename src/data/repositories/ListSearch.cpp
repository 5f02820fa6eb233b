/*
 * Builds pieces of SQL text for list reads, keeping the values apart from the text so that they
 * can be bound. A search text becomes an escaped LIKE pattern, then one OR group over the columns;
 * allOf joins such groups with AND and drops the empty ones, so a blank search narrows nothing.
 * Placeholders and arguments are appended in step, and that order must hold.
 */
#include "data/repositories/ListSearch.h"

#include "platform/sql/Column.h"
#include "platform/text/IdentifyingText.h"

namespace ledrovo::listsearch
{

QString containsPattern(const QString& text)
{
    QString escaped = text;
    // Backslashes go first: later, this would double the ones added before '%' and '_'. "5%" ends
    // up as "%5\%%".
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

sql::Condition anyColumnContains(const QStringList& columns, const QString& text, const QStringList& codeColumns)
{
    if (text.isEmpty() || (columns.isEmpty() && codeColumns.isEmpty()))
        return {};
    QStringList parts;
    sql::SqlValues arguments;
    const auto addColumns = [&](const QStringList& names, const QString& pattern) {
        for (const QString& column : names) {
            parts << column + QStringLiteral(" LIKE ? ESCAPE '\\'");
            arguments << sql::toSql(pattern);
        }
    };
    addColumns(columns + codeColumns, containsPattern(text));
    const QString normal = IdentifyingText::normalForm(text);
    // An empty normal form would give the pattern "%%", which matches every non-null value.
    if (!normal.isEmpty()) {
        QStringList forms;
        for (const QString& column : codeColumns)
            forms << sql::formColumnName(column);
        addColumns(forms, containsPattern(normal));
    }
    // The brackets keep the ORs together when the caller adds an AND.
    return {QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')'), arguments};
}

QString jsonList(const QStringList& values)
{
    // Written by hand: a page's ids go through here on every read, and a JSON document of them costs more than
    // the read. Quotes, backslashes and control characters are escaped; every other character stands as it is.
    qsizetype length = 2;
    for (const QString& value : values)
        length += value.size() + 3;
    QString json;
    json.reserve(length);
    json += QLatin1Char('[');
    for (qsizetype index = 0; index < values.size(); ++index) {
        if (index > 0)
            json += QLatin1Char(',');
        json += QLatin1Char('"');
        for (const QChar character : values.at(index)) {
            if (character == QLatin1Char('"') || character == QLatin1Char('\\')) {
                json += QLatin1Char('\\');
                json += character;
            } else if (character.unicode() < 0x20) {
                json += QStringLiteral("\\u%1").arg(character.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                json += character;
            }
        }
        json += QLatin1Char('"');
    }
    json += QLatin1Char(']');
    return json;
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
    // A constant true condition, so the result can always stand after WHERE.
    if (parts.isEmpty())
        return {QStringLiteral("1"), {}};
    return {parts.join(QStringLiteral(" AND ")), arguments};
}

} // namespace ledrovo::listsearch
