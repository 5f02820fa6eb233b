// The description of each synced table against the table it describes: every column the book holds
// travels in the push body (or is named as one the server keeps no copy of), and what travels comes back
// from the server's copy as the same value.

#include "data/sync/SyncedTables.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace ledrovo
{
namespace
{

template <typename Slot>
struct SlotOf;

template <typename T>
struct SlotOf<sql::Value<T>>
{
    using type = T;
};

// A row whose every column holds a value of its own, none of them a column's default.
template <typename R>
R distinctRow()
{
    R row;
    const QList<sql::Column>& columns = R::columns();
    int index = 0;
    R::forEachField(row, [&](auto& field) {
        const sql::Column& column = columns.at(index++);
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, std::optional<QString>>)
            field = column.sqlName() + QStringLiteral("-%1").arg(index);
        else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::optional<double>>)
            field = index + 0.25;
        else if constexpr (std::is_same_v<T, qint64>)
            field = qint64(index + 7);
        else if constexpr (std::is_same_v<T, bool>)
            field = column.defaultLiteral() != QStringLiteral("1");
        else
            field = QDateTime(QDate(2026, 4, 1), QTime(8, 30, index % 60));
    });
    return row;
}

// The columns a read of the server's copy gives, in their wire form, under their SQL names.
template <typename C>
Json readColumns(const C& row)
{
    const QList<sql::Column>& columns = C::Row::columns();
    Json json = Json::object();
    int index = 0;
    C::forEachSlot(row, [&](const auto& slot) {
        const sql::Column& column = columns.at(index++);
        if (slot.isPresent())
            json[toUtf8(column.sqlName())] = wire::encode(slot.value());
    });
    return json;
}

std::string wireKeyOf(const QList<WireName>& names, const QString& column)
{
    for (const WireName& name : names) {
        if (name.column == column && name.sent)
            return name.key;
    }
    return toUtf8(column);
}

// What the description gets wrong about its table: a column that does not travel and is not named as one
// the server keeps no copy of, or one that comes back from the server's copy of the body as another value.
template <typename R>
QStringList faultsOf(const SyncedTable<R>& table, bool pulledByDescription = true)
{
    const R row = distinctRow<R>();
    const Json local = wire::rowJson(row);
    Json body = local;
    wire::toWire(table, body);
    // The server's copy: the body as it was sent, with the bookkeeping the server adds.
    Json copy = body;
    copy["tenant_id"] = local.value("tenant_id", Json("tenant"));
    copy["version"] = 2;
    const Json read
        = pulledByDescription ? readColumns(wire::readServerRow(table, copy, QStringLiteral("tenant")).row) : Json();

    QStringList faults;
    for (const sql::Column& column : R::columns()) {
        const QString& name = column.sqlName();
        if (wire::isBookkeeping(name) || table.notSent.contains(name))
            continue;
        const std::string key = toUtf8(name);
        if (!body.contains(wireKeyOf(table.wireNames, name))) {
            faults << name + QStringLiteral(" is not sent");
            continue;
        }
        if (pulledByDescription && read.value(key, Json()) != local[key])
            faults << name + QStringLiteral(" comes back as ") + fromUtf8(read.value(key, Json()).dump());
    }
    return faults;
}

struct DescriptionCase
{
    const char* table;
    QStringList (*faults)();
};

void PrintTo(const DescriptionCase& testCase, std::ostream* out)
{
    *out << testCase.table;
}

class SyncedTableTest : public ::testing::TestWithParam<DescriptionCase>
{
};

TEST_P(SyncedTableTest, everyColumnTravelsAndComesBackAsItWasSent)
{
    EXPECT_EQ(GetParam().faults(), QStringList()) << GetParam().table;
}

// Accounts, journals and entries are read from the pull's snapshot by readers of their own: only what
// their pushes send is checked.
INSTANTIATE_TEST_SUITE_P(
    EverySyncedTable,
    SyncedTableTest,
    ::testing::Values(
        DescriptionCase {"accounts", [] { return faultsOf(syncedtables::accounts(), false); }},
        DescriptionCase {"journals", [] { return faultsOf(syncedtables::journals(), false); }},
        DescriptionCase {"transactions", [] { return faultsOf(syncedtables::transactions(), false); }},
        DescriptionCase {"transaction_lines", [] { return faultsOf(syncedtables::transactionLines(), false); }},
        DescriptionCase {"contacts", [] { return faultsOf(syncedtables::contacts()); }},
        DescriptionCase {"products", [] { return faultsOf(syncedtables::products()); }},
        DescriptionCase {"invoices", [] { return faultsOf(syncedtables::invoices()); }},
        DescriptionCase {"invoice_lines", [] { return faultsOf(syncedtables::invoiceLines()); }},
        DescriptionCase {"debts", [] { return faultsOf(syncedtables::debts()); }},
        DescriptionCase {"debt_payments", [] { return faultsOf(syncedtables::debtPayments()); }},
        DescriptionCase {"exchange_rates", [] { return faultsOf(syncedtables::exchangeRates()); }},
        DescriptionCase {"warehouses", [] { return faultsOf(syncedtables::warehouses()); }},
        DescriptionCase {"inventory_categories", [] { return faultsOf(syncedtables::inventoryCategories()); }},
        DescriptionCase {"inventory_items", [] { return faultsOf(syncedtables::inventoryItems()); }}));

// The check itself sees the faults a description can have.
TEST(SyncedTableFaults, aColumnLeftOutOrChangedOnTheWayIsFound)
{
    SyncedTable<Contact> dropsNotes = syncedtables::contacts();
    dropsNotes.encode = [](Json& body) { body.erase("notes"); };
    EXPECT_EQ(faultsOf(dropsNotes), QStringList {QStringLiteral("notes is not sent")});

    // A value sent in the server's words that is not read back into this book's.
    SyncedTable<Product> encodesOneWay = syncedtables::products();
    encodesOneWay.encode = [](Json& body) { body["unit"] = "unit"; };
    EXPECT_EQ(faultsOf(encodesOneWay), QStringList {QStringLiteral("unit comes back as \"unit\"")});

    // A column sent under another name that the pull does not read under it.
    SyncedTable<InventoryItem> renamedOneWay = syncedtables::inventoryItems();
    renamedOneWay.encode = [](Json& body) {
        body["level"] = body["reorder_point"];
        body.erase("reorder_point");
    };
    EXPECT_EQ(faultsOf(renamedOneWay), QStringList {QStringLiteral("reorder_level is not sent")});

    // A pull that reads a column as another value than the one sent.
    SyncedTable<Debt> readsOtherwise = syncedtables::debts();
    readsOtherwise.decode = [](Json& object) { object["currency"] = "SDG"; };
    EXPECT_EQ(faultsOf(readsOtherwise), QStringList {QStringLiteral("currency comes back as \"SDG\"")});
}

} // namespace
} // namespace ledrovo
