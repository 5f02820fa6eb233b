// The description of each synced table against the table it describes: every column the book holds
// travels in the push body (or is named as one the server keeps no copy of), and what travels comes back
// from the server's copy as the same value.

#include "data/sync/SyncedChildLines.h"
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
        if (name.column == column && name.sent && !name.queuedOnly)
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

// ---- Queued payloads, made by the descriptions ----

// A queued payload as a value whose keys compare in any order: the order is not what the server reads.
nlohmann::json unordered(const Json& payload)
{
    return nlohmann::json::parse(payload.dump());
}

struct QueuedCase
{
    const char* name;
    Json (*payload)();
    const char* expected;
};

void PrintTo(const QueuedCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class QueuedPayload : public ::testing::TestWithParam<QueuedCase>
{
};

TEST_P(QueuedPayload, carriesTheColumnsUnderTheServersNamesAndWords)
{
    EXPECT_EQ(unordered(GetParam().payload()), nlohmann::json::parse(GetParam().expected));
}

Product storedProduct()
{
    Product product;
    product.id = QStringLiteral("p-1");
    product.tenantId = QStringLiteral("t-1");
    product.productType = QStringLiteral("product");
    product.code = QStringLiteral("PRD0001");
    product.name = QStringLiteral("Sugar");
    product.unitPrice = 12.5;
    product.stockQuantity = 40.0;
    return product;
}

Account storedAccount()
{
    Account account;
    account.id = QStringLiteral("a-1");
    account.tenantId = QStringLiteral("t-1");
    account.code = QStringLiteral("1110");
    account.nameEn = QStringLiteral("Cash");
    account.isActive = true;
    return account;
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    QueuedPayload,
    ::testing::Values(
        // The type in the server's word; the count and the tenant never queued; the code under its own name.
        QueuedCase {"productCreate",
                    [] {
                        return wire::queuedCreate(
                            syncedtables::products(),
                            ProductsCompanion {.id = QStringLiteral("p-1"),
                                               .tenantId = QStringLiteral("t-1"),
                                               .productType = QStringLiteral("product"),
                                               .code = std::optional<QString>(QStringLiteral("C")),
                                               .name = QStringLiteral("Sugar"),
                                               .stockQuantity = 40.0,
                                               .createdAt = QDateTime::currentDateTime()});
                    },
                    R"({"id":"p-1","product_type":"product","code":"C","name":"Sugar"})"},
        QueuedCase {"contactCreateWithoutId",
                    [] {
                        return wire::queuedCreate(syncedtables::contacts(),
                                                  ContactsCompanion {.id = QStringLiteral("c-1"),
                                                                     .tenantId = QStringLiteral("t-1"),
                                                                     .name = QStringLiteral("Amna"),
                                                                     .city = std::optional<QString>()});
                    },
                    R"({"name":"Amna","city":null})"},
        // The reorder level as the server's reorder point; no account ids, which the server keeps none of.
        QueuedCase {"itemCreate",
                    [] {
                        return wire::queuedCreate(
                            syncedtables::inventoryItems(),
                            InventoryItemsCompanion {.id = QStringLiteral("i-1"),
                                                     .sku = QStringLiteral("S"),
                                                     .reorderLevel = std::optional<double>(2.0),
                                                     .inventoryAccountId = std::optional<QString>()});
                    },
                    R"({"id":"i-1","sku":"S","reorder_point":2.0})"},
        QueuedCase {"accountCreate",
                    [] {
                        return wire::queuedCreate(syncedtables::accounts(),
                                                  AccountsCompanion {.id = QStringLiteral("a-1"),
                                                                     .tenantId = QStringLiteral("t-1"),
                                                                     .code = QStringLiteral("1110"),
                                                                     .nameEn = QStringLiteral("Cash")});
                    },
                    R"({"id":"a-1","code":"1110","name":"Cash"})"},
        // The lines under the invoice, without what joins them as they are sent; the paid amount never.
        QueuedCase {"invoiceCreateWithLines",
                    [] {
                        return wire::queuedCreate(
                            syncedtables::invoices(),
                            InvoicesCompanion {.id = QStringLiteral("v-1"),
                                               .invoiceType = QStringLiteral("sales"),
                                               .paidAmount = 0.0,
                                               .status = QStringLiteral("draft")},
                            syncedtables::invoiceLines(),
                            QList<InvoiceLinesCompanion> {InvoiceLinesCompanion {.id = QStringLiteral("l-1"),
                                                                                 .invoiceId = QStringLiteral("v-1"),
                                                                                 .quantity = 2.0,
                                                                                 .lineTotal = 100.0,
                                                                                 .lineOrder = qint64(0)}});
                    },
                    R"({"id":"v-1","invoice_type":"sales","lines":[{"quantity":2.0}]})"},
        // An edit sends what differs from the stored row, compared in the server's words: a product saved as
        // the type it has leaves the type out.
        QueuedCase {"productEditOfThePrice",
                    [] {
                        return wire::queuedEdit(syncedtables::products(),
                                                ProductsCompanion {.productType = QStringLiteral("product"),
                                                                   .name = QStringLiteral("Sugar"),
                                                                   .unitPrice = 9.5,
                                                                   .stockQuantity = 3.0},
                                                storedProduct());
                    },
                    R"({"unit_price":9.5})"},
        QueuedCase {"productBecomesAService",
                    [] {
                        return wire::queuedEdit(syncedtables::products(),
                                                ProductsCompanion {.productType = QStringLiteral("service"),
                                                                   .name = QStringLiteral("Sugar")},
                                                storedProduct());
                    },
                    R"({"product_type":"service"})"},
        QueuedCase {"accountRenamedKeepsItsId",
                    [] {
                        return wire::queuedEdit(syncedtables::accounts(),
                                                AccountsCompanion {.id = QStringLiteral("a-1"),
                                                                   .code = QStringLiteral("1110"),
                                                                   .nameEn = QStringLiteral("Till"),
                                                                   .isActive = true},
                                                storedAccount(),
                                                {QStringLiteral("id")});
                    },
                    R"({"id":"a-1","name":"Till"})"},
        // A write that is not a user's edit sends what it sets.
        QueuedCase {"invoiceStatus",
                    [] {
                        return wire::queuedUpdate(syncedtables::invoices(),
                                                  InvoicesCompanion {.paidAmount = 5.0,
                                                                     .status = QStringLiteral("partial"),
                                                                     .isSynced = false});
                    },
                    R"({"paid_amount":5.0,"status":"partial"})"}),
    [](const auto& row) { return std::string(row.param.name); });

// The push keeps the English name of an account under its own name as well: a create completed with the
// row carries both.
TEST(QueuedPayloadPush, aNameOnlyQueuedUnderTheServersKeyStaysUnderItsOwnInThePush)
{
    Json body = wire::rowJson(storedAccount());
    wire::toWire(syncedtables::accounts(), body);
    EXPECT_EQ(body.value("name_en", Json()), Json("Cash"));
    EXPECT_FALSE(body.contains("name"));
}

// A line whose id an earlier line of the same list has is written over it, never inserted a second time: each list
// length, short ones compared line by line and long ones through a set.
TEST(PulledLineList, marksEachLineWhoseIdALineBeforeItHas)
{
    QStringList many;
    for (int index = 0; index < 20; ++index)
        many << QStringLiteral("L%1").arg(index);
    const struct
    {
        const char* name;
        QStringList ids;
        std::vector<bool> repeated;
    } cases[] = {
        {"none", {}, {}},
        {"distinct", {QStringLiteral("a"), QStringLiteral("b")}, {false, false}},
        {"twice and thrice",
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("a")},
         {false, false, true, true}},
        {"a long list",
         many + QStringList {QStringLiteral("L3")},
         [] {
             std::vector<bool> marks(21, false);
             marks.back() = true;
             return marks;
         }()},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<PulledLine> lines;
        for (const QString& id : each.ids)
            lines.push_back(PulledLine {.id = id});
        markRepeated(lines);
        std::vector<bool> marks;
        for (const PulledLine& line : lines)
            marks.push_back(line.repeated);
        EXPECT_EQ(marks, each.repeated);
    }
}

} // namespace
} // namespace ledrovo
