#include "platform/sql/Database.h"

QCoro::Task<int> countRows(ledrovo::sql::Database& database, QString tenantId, QString kind)
{
    // The lambda's body runs over several lines; the co_await's line is the one reported.
    co_return co_await database.run([tenantId, kind](ledrovo::sql::Executor& executor) {
        const int rowsOfKind = executor.count(tenantId, kind);
        return rowsOfKind;
    });
}
