/*
 * Answers a uniqueness question with an existence query: the value is normalised here, while the
 * stored side is read from the column whose name sql::formColumnName derives from `column`.
 */
#include "data/repositories/CodeChecks.h"

#include "platform/sql/Column.h"
#include "platform/text/IdentifyingText.h"

namespace ledrovo::codechecks
{

bool isTaken(sql::Executor& executor,
             const QString& table,
             const QString& column,
             const QString& tenantId,
             const QString& value,
             const QString& ownId,
             const QString& alsoWhere)
{
    QString statement = QStringLiteral("SELECT 1 FROM %1 WHERE tenant_id = ? AND %2 = ? AND id <> ?")
                            .arg(table, sql::formColumnName(column));
    if (!alsoWhere.isEmpty())
        statement += QStringLiteral(" AND ") + alsoWhere;
    // One matching row settles the answer, so the search stops there.
    statement += QStringLiteral(" LIMIT 1");
    return !executor.select(statement, sql::values(tenantId, IdentifyingText::normalForm(value), ownId)).isEmpty();
}

} // namespace ledrovo::codechecks
