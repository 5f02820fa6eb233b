// Rows put in their wire form from the stored values (as the push reads them) are what the rows read from those
// values give, for every synced table: every column, nulls, and times on both sides of a change of the local zone's
// offset.

#include "data/sync/SyncedTables.h"
#include "platform/services/LocalZoneRules.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>
#include <optional>
#include <type_traits>

namespace ledrovo
{
namespace
{

// Khartoum was three hours ahead of UTC until 2017-11-01 00:00 local time and two since.
constexpr qint64 zoneChange = 1509483600;
const qint64 moments[] = {zoneChange - 1, zoneChange, zoneChange - 3600, zoneChange + 86400 * 400, 0};

enum class Nulls
{
    None,
    Every
};

// The stored values of a row whose columns hold values of their own (or NULL wherever a column may), under the
// names a select of the table reads.
template <typename R>
sql::SqlRow storedRow(Nulls nulls)
{
    R row;
    QStringList names;
    sql::SqlValues values;
    const QList<sql::Column>& columns = R::columns();
    int index = 0;
    R::forEachField(row, [&](auto& field) {
        const sql::Column& column = columns.at(index++);
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, std::optional<QString>>)
            field = column.sqlName() + QStringLiteral("-%1").arg(index);
        else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::optional<double>>)
            field = index + 0.25;
        else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, std::optional<qint64>>)
            field = qint64(index + 7);
        else if constexpr (std::is_same_v<T, bool>)
            field = index % 2 == 0;
        else
            field = QDateTime::fromSecsSinceEpoch(moments[index % std::size(moments)]);
        names.append(column.sqlName());
        values.append(nulls == Nulls::Every && column.isNullable() ? sql::SqlValue {} : sql::toSql(field));
    });
    return sql::SqlRow(std::make_shared<sql::ResultColumns>(names), values);
}

template <typename R>
void expectStoredAsRead(const sql::Table<R>& table)
{
    for (const Nulls nulls : {Nulls::None, Nulls::Every}) {
        const sql::SqlRow stored = storedRow<R>(nulls);
        const QList<Json> fromStored = wire::storedRowsJson(sql::select(table), {stored});
        ASSERT_EQ(fromStored.size(), 1);
        EXPECT_EQ(fromStored.first(), wire::rowJson(table.map(stored)))
            << table.tableName().toStdString() << (nulls == Nulls::Every ? " with nulls" : "");
    }
}

struct TableCase
{
    const char* table;
    void (*expect)();
};

void PrintTo(const TableCase& testCase, std::ostream* out)
{
    *out << testCase.table;
}

class StoredWireRows : public ::testing::TestWithParam<TableCase>
{
protected:
    void SetUp() override
    {
        _zone.emplace("Africa/Khartoum");
        LocalZoneRules::recheckNow();
    }

    void TearDown() override
    {
        _zone.reset();
        LocalZoneRules::recheckNow();
    }

private:
    std::optional<testsupport::TimeZoneScope> _zone;
};

TEST_P(StoredWireRows, areTheRowsReadFromTheSameValues)
{
    GetParam().expect();
}

template <typename R>
TableCase tableCase(const char* name)
{
    return {name, [] { expectStoredAsRead(sql::Table<R>()); }};
}

INSTANTIATE_TEST_SUITE_P(EverySyncedTable,
                         StoredWireRows,
                         ::testing::Values(tableCase<Account>("accounts"),
                                           tableCase<Journal>("journals"),
                                           tableCase<Transaction>("transactions"),
                                           tableCase<TransactionLine>("transaction_lines"),
                                           tableCase<Contact>("contacts"),
                                           tableCase<Product>("products"),
                                           tableCase<Invoice>("invoices"),
                                           tableCase<InvoiceLine>("invoice_lines"),
                                           tableCase<Debt>("debts"),
                                           tableCase<DebtPayment>("debt_payments"),
                                           tableCase<ExchangeRate>("exchange_rates"),
                                           tableCase<Warehouse>("warehouses"),
                                           tableCase<InventoryCategory>("inventory_categories"),
                                           tableCase<InventoryItem>("inventory_items")));

} // namespace
} // namespace ledrovo
