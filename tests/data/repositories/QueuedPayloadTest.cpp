// Every local write queues the record its table's push reads: the entity type, the operation and the payload
// with exactly the keys the server takes, in the server's words. The expected records are the ones the writers
// queued before their payloads were made from the tables' descriptions; the row ids each write makes stand as
// "id1", "id2", ... in the order they first appear.

#include "RepositoryBook.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/InventoryRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/repositories/ProductRepository.h"

#include <QHash>
#include <QRegularExpression>

#include <functional>
#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

// The rows a case writes against, made before the records it checks.
struct Made
{
    // Both accounts are filled before the draft because it is entered between them. cashId is also
    // the row that accountUpdate renames, and salesId the revenue account that productCreate and
    // invoiceCreate point to.
    QString cashId;
    QString salesId;
    // The entry that entryPost posts, so it has to be entered and still unposted when a case
    // starts.
    QString draftId;
    // The whole row is kept, not just its id, because the create calls hand one back; the cases
    // read only the id of this and the rows below.
    Contact contact;
    Product product;
    Warehouse warehouse;
    Invoice invoice;
    // Made against the contact above, so the contact has to exist first.
    Debt debt;
};

// One self-contained ledger for one case: a database, the repositories that write to it and the
// rows a write may refer to. The constructor's own writes go through the same repositories as the
// case, so a caller notes the queue length after construction and hands it to recordsFrom, which
// then returns what the case itself queued.
class QueuedPayloads
{
public:
    // Each repository is built on book.database(), so book has to be initialised first. The body
    // then makes the rows in order of dependence: accounts before the draft, contact before the
    // debt.
    QueuedPayloads()
        : contacts(book.database())
        , products(book.database())
        , inventory(book.database())
        , invoices(book.database())
        , debts(book.database())
    {
        // The codes 1100 and 4100 are taken from here on; accountCreate uses 1200 and
        // accountUpdate moves this account to 1101, so neither clashes with a row made here.
        made.cashId
            = book.addAccount(tenantA, QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash")).id;
        made.salesId
            = book.addAccount(tenantA, QStringLiteral("4100"), QStringLiteral("revenue"), QStringLiteral("Sales")).id;
        // The `false` here and in the entryCreate case goes with an entry whose queued operation
        // is a create. Posting is a separate write, which entryPost makes on this id and which
        // queues just the id under the operation "post".
        made.draftId
            = book.addEntry(tenantA, RepositoryBook::now(), made.cashId, made.salesId, 10.0, false).transaction.id;
        // A customer, while contactCreate makes a vendor and expects the code VEN0001. A vendor
        // added here could shift that number.
        made.contact = RepositoryBook::wait(contacts.createContact(NewContact {
            .tenantId = tenantA, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amal")}));
        // Has its own code, T-1, whereas productCreate leaves the code out and expects a generated
        // SRV0001. The price of 12.5 is repeated by hand in invoiceCreate's first line, so
        // changing it here does not alter that case's totals.
        made.product = RepositoryBook::wait(products.createProduct(NewProduct {.tenantId = tenantA,
                                                                               .productType = QStringLiteral("goods"),
                                                                               .name = QStringLiteral("Tea"),
                                                                               .code = QStringLiteral("T-1"),
                                                                               .unitPrice = 12.5,
                                                                               .stockQuantity = 4}));
        // isDefault is left unset, which is why warehouseUpdate, which does not set it either,
        // expects "is_default": false.
        made.warehouse = RepositoryBook::wait(inventory.createWarehouse(
            NewWarehouse {.tenantId = tenantA, .code = QStringLiteral("W1"), .name = QStringLiteral("Main")}));
        // One line of 2 at 10 makes a total of 20, so the payment of 5 in invoicePayment leaves a
        // balance and its expected status is "partial". This invoice also comes before the one
        // invoiceCreate makes, whose expected number ends in 00002.
        made.invoice = RepositoryBook::wait(invoices.createInvoice(NewInvoice {
            .tenantId = tenantA,
            .invoiceType = QStringLiteral("sales"),
            .invoiceDate = RepositoryBook::now(),
            .lines = {InvoiceLineInput {.quantity = 2, .unitPrice = 10}},
        }));
        // Uses made.contact.id, so it has to follow the contact. The amount of 50 is above the 15
        // that debtPayment pays.
        made.debt = RepositoryBook::wait(debts.createDebt(NewDebt {.tenantId = tenantA,
                                                                   .contactId = made.contact.id,
                                                                   .debtType = QStringLiteral("receivable"),
                                                                   .amount = 50,
                                                                   .debtDate = RepositoryBook::now()}));
    }

    // The records queued after the first `from`, ids in their stand-in form.
    nlohmann::json recordsFrom(qsizetype from)
    {
        QHash<QString, QString> names;
        // Rewrites the value in place, walking down through objects and arrays. It is a
        // std::function because the lambda has to call itself by name. Object members are visited
        // in key order, since nlohmann::json keeps its keys sorted; numbering therefore follows
        // the alphabet and not the order in which a writer fills the payload.
        const std::function<void(nlohmann::json&)> rename = [&](nlohmann::json& value) {
            if (value.is_string()) {
                // Anchored at both ends and lower case only, so codes, dates and texts stay as
                // written and are compared literally. Static, so the pattern is built once for all
                // calls.
                static const QRegularExpression uuid(
                    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
                const QString text = QString::fromStdString(value.get<std::string>());
                if (uuid.match(text).hasMatch()) {
                    // The size is read before the insert, so the first new id becomes "id1" and
                    // the next "id2". An id seen before keeps its name.
                    if (!names.contains(text))
                        names.insert(text, QStringLiteral("id%1").arg(names.size() + 1));
                    // A string outside the pattern never gets here and keeps its value.
                    value = names.value(text).toStdString();
                }
            } else if (value.is_structured()) {
                // Iterating a json object yields its values, so keys are never renamed, only what
                // they hold.
                for (nlohmann::json& member : value)
                    rename(member);
            }
        };
        // Starts as an empty array because a default json is null: a write that queues nothing
        // gives [], which compares as an array with no records.
        nlohmann::json records = nlohmann::json::array();
        const QList<PendingSync> queued = book.pendingSyncs();
        // `from` is a count taken earlier, so it is also the index of the first new record. This
        // relies on pendingSyncs() listing records in the order they were queued. With nothing new
        // the loop does not run.
        for (qsizetype index = from; index < queued.size(); ++index) {
            // Each inner pair starts with a string, so the braces build an object. The keys match
            // those in the expected texts, and the payload is parsed into json so that it is
            // compared by content, not by spacing or key order.
            nlohmann::json record {{"entity_id", queued.at(index).entityId.toStdString()},
                                   {"entity_type", queued.at(index).entityType.toStdString()},
                                   {"operation", queued.at(index).operation.toStdString()},
                                   {"payload", RepositoryBook::payloadJson(queued.at(index).payload)}};
            // entity_id sorts before payload, so the written row of the first record is always
            // "id1" when its id is a uuid. In entryCreate the payload then gives journal_id "id2"
            // and the two lines' accounts "id3" and "id4".
            rename(record);
            records.push_back(std::move(record));
        }
        return records;
    }

    // Has to stay the first member: members are initialised in the order they are declared, and
    // the repositories below take its database. They are also destroyed in reverse, so the
    // database outlives them.
    RepositoryBook book;
    ContactRepository contacts;
    ProductRepository products;
    InventoryRepository inventory;
    InvoiceRepository invoices;
    DebtRepository debts;
    // Filled in the constructor's body, once every repository exists.
    Made made;
};

// One row of the table at the end of the file: a write and the records it must leave in the queue.
struct PayloadCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    // Gets the fixture by reference so it can use both the repositories and the rows in `made`. It
    // should make only the write under test, since every record it queues is compared.
    std::function<void(QueuedPayloads&)> write;
    const char* expected;
};

// Empty because each test builds its own QueuedPayloads; the class only ties the suite to its
// parameter type.
class QueuedPayload : public ::testing::TestWithParam<PayloadCase>
{
};

// Runs once per row of the table, each time on a newly built ledger, so no case sees another's
// writes.
TEST_P(QueuedPayload, isTheRecordThePushReads)
{
    QueuedPayloads book;
    // Has to sit between construction and the write: earlier it would let the set-up's records in,
    // later it would miss the case's own.
    const qsizetype before = book.book.pendingSyncs().size();
    GetParam().write(book);
    const nlohmann::json records = book.recordsFrom(before);
    // Compares the whole array, so a missing key, an additional key or a second queued record
    // fails the case. Numbers compare by value, so 5 and 5.0 are equal. The dump is printed on
    // failure and shows the records with ids already replaced.
    EXPECT_EQ(records, nlohmann::json::parse(GetParam().expected)) << records.dump();
}

// The last argument names each test after its case, so a failure reads as accountCreate or
// debtPayment instead of an index.
INSTANTIATE_TEST_SUITE_P(
    EveryWriter,
    QueuedPayload,
    ::testing::Values(
        PayloadCase {"accountCreate",
                     [](QueuedPayloads& b) {
                         // The fifth argument arrives as name_ar. The type "asset" is sent as
                         // account_type_id 1, and the parent and description that were not given
                         // are sent as explicit nulls.
                         b.book.addAccount(tenantA,
                                           QStringLiteral("1200"),
                                           QStringLiteral("asset"),
                                           QStringLiteral("Bank"),
                                           QStringLiteral("المصرف"));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "account", "operation": "create", "payload": {"account_type_id": 1, "code": "1200", "description": null, "id": "id1", "is_active": true, "name": "Bank", "name_ar": "المصرف", "parent_id": null}}
])"},
        PayloadCase {"accountUpdate",
                     [](QueuedPayloads& b) {
                         // An update carries just the fields that were set, plus the id: name_ar
                         // and is_active are absent, not null. nameEn travels under the key
                         // "name", and the tenant is not part of the payload.
                         RepositoryBook::wait(b.book.accounts().updateAccount(AccountUpdate {
                             .accountId = b.made.cashId,
                             .tenantId = tenantA,
                             .code = QStringLiteral("1101"),
                             .nameEn = QStringLiteral("Cash box"),
                             .description = QStringLiteral("Drawer"),
                         }));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "account", "operation": "update", "payload": {"code": "1101", "description": "Drawer", "id": "id1", "name": "Cash box"}}
])"},
        PayloadCase {"journalCreate",
                     [](QueuedPayloads& b) {
                         // Filled by position, so the order is tenant, code, name, Arabic name.
                         // is_active and is_system are not given here yet are expected in the
                         // payload.
                         RepositoryBook::wait(b.book.transactions().createJournal(NewJournal {
                             tenantA, QStringLiteral("SJ"), QStringLiteral("Sales journal"), QStringLiteral("يومية")}));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "journal", "operation": "create", "payload": {"code": "SJ", "description": null, "id": "id1", "is_active": true, "is_system": false, "name": "Sales journal", "name_ar": "يومية"}}
])"},
        PayloadCase {
            "entryCreate",
            [](QueuedPayloads& b) {
                // The one amount of 7.25 becomes two lines: a debit on the first account given and
                // a credit on the second, each with 0.0 on the other side. The set-up's draft is
                // entered at the same now(), and the expected number ends in 124 where the date
                // ends in .123, so changing that draft may change this number.
                b.book.addEntry(
                    tenantA, RepositoryBook::now(), b.made.cashId, b.made.salesId, 7.25, false, QStringLiteral("Sale"));
            },
            R"([
    {"entity_id": "id1", "entity_type": "transaction", "operation": "create", "payload": {"description": "Sale", "id": "id1", "journal_id": "id2", "lines": [{"account_id": "id3", "credit": 0.0, "debit": 7.25, "description": null}, {"account_id": "id4", "credit": 7.25, "debit": 0.0, "description": null}], "metadata": null, "reference": null, "transaction_date": "2026-03-15T10:30:00.123", "transaction_number": "TXN-1773563400124"}}
])"},
        PayloadCase {
            "entryPost",
            [](QueuedPayloads& b) { RepositoryBook::wait(b.book.transactions().postTransaction(b.made.draftId)); },
            R"([
    {"entity_id": "id1", "entity_type": "transaction", "operation": "post", "payload": {"id": "id1"}}
])"},
        PayloadCase {"contactCreate",
                     [](QueuedPayloads& b) {
                         // No code is given, so VEN0001 is generated. Unlike the account and
                         // product records, this payload has no "id"; the row is known by
                         // entity_id alone.
                         RepositoryBook::wait(b.contacts.createContact(NewContact {
                             .tenantId = tenantA,
                             .contactType = QStringLiteral("vendor"),
                             .name = QStringLiteral("Bashir"),
                             .phone = QStringLiteral("0912"),
                             .creditLimit = 300,
                         }));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "contact", "operation": "create", "payload": {"address": null, "city": null, "code": "VEN0001", "contact_type": "vendor", "country": null, "credit_limit": 300.0, "email": null, "is_active": true, "mobile": null, "name": "Bashir", "name_ar": null, "notes": null, "payable_account_id": null, "payment_term_days": 0, "phone": "0912", "receivable_account_id": null, "tax_number": null}}
])"},
        PayloadCase {"contactUpdate",
                     [](QueuedPayloads& b) {
                         // Two fields are set but three are sent: is_active goes along with its
                         // value of true. Fields left unset, such as the phone, are absent.
                         RepositoryBook::wait(b.contacts.updateContact(ContactUpdate {
                             .id = b.made.contact.id, .name = QStringLiteral("Amal B"), .creditLimit = 90}));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "contact", "operation": "update", "payload": {"credit_limit": 90.0, "is_active": true, "name": "Amal B"}}
])"},
        PayloadCase {"contactToggle",
                     [](QueuedPayloads& b) { RepositoryBook::wait(b.contacts.toggleActive(b.made.contact.id)); },
                     R"([
    {"entity_id": "id1", "entity_type": "contact", "operation": "update", "payload": {"is_active": false}}
])"},
        PayloadCase {"contactDelete",
                     [](QueuedPayloads& b) { RepositoryBook::wait(b.contacts.deleteContact(b.made.contact.id)); },
                     R"([
    {"entity_id": "id1", "entity_type": "contact", "operation": "delete", "payload": {"id": "id1"}}
])"},
        PayloadCase {"productCreate",
                     [](QueuedPayloads& b) {
                         // Leaves out the code, unit and currency to pin what is filled in:
                         // SRV0001, "piece" and "SDG". A service is expected with track_inventory
                         // false. The revenue account is "id2" because the product's own id was
                         // numbered first.
                         RepositoryBook::wait(b.products.createProduct(NewProduct {
                             .tenantId = tenantA,
                             .productType = QStringLiteral("service"),
                             .name = QStringLiteral("Delivery"),
                             .unitPrice = 3,
                             .taxRate = 15,
                             .revenueAccountId = b.made.salesId,
                         }));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "product", "operation": "create", "payload": {"barcode": null, "category": null, "code": "SRV0001", "cost_price": 0.0, "currency": "SDG", "description": null, "expense_account_id": null, "id": "id1", "image_url": null, "inventory_account_id": null, "is_active": true, "name": "Delivery", "name_ar": null, "notes": null, "product_type": "service", "reorder_level": null, "revenue_account_id": "id2", "tax_rate": 15.0, "track_inventory": false, "unit": "piece", "unit_price": 3.0}}
])"},
        PayloadCase {"productUpdate",
                     [](QueuedPayloads& b) {
                         // The stock quantity of 9 is set on purpose in the input yet has no key
                         // in the expected payload: of the three values given, only the name and
                         // price are sent.
                         RepositoryBook::wait(
                             b.products.updateProduct(ProductUpdate {.productId = b.made.product.id,
                                                                     .name = QStringLiteral("Green tea"),
                                                                     .unitPrice = 14,
                                                                     .stockQuantity = 9}));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "product", "operation": "update", "payload": {"name": "Green tea", "unit_price": 14.0}}
])"},
        PayloadCase {"productToggle",
                     [](QueuedPayloads& b) { RepositoryBook::wait(b.products.toggleActive(b.made.product.id)); },
                     R"([
    {"entity_id": "id1", "entity_type": "product", "operation": "update", "payload": {"is_active": false}}
])"},
        PayloadCase {"productDelete",
                     [](QueuedPayloads& b) { RepositoryBook::wait(b.products.deleteProduct(b.made.product.id)); },
                     R"([
    {"entity_id": "id1", "entity_type": "product", "operation": "delete", "payload": {"id": "id1"}}
])"},
        PayloadCase {"itemCreate",
                     [](QueuedPayloads& b) {
                         // reorderLevel is sent as reorder_point, unlike in the product payload,
                         // where the key is reorder_level. "id" sorts before warehouse_id, so the
                         // warehouse is "id2".
                         RepositoryBook::wait(b.inventory.createItem(NewInventoryItem {
                             .tenantId = tenantA,
                             .sku = QStringLiteral("SKU-1"),
                             .name = QStringLiteral("Sugar"),
                             .warehouseId = b.made.warehouse.id,
                             .quantity = 5,
                             .unitCost = 2,
                             .sellingPrice = 3,
                             .reorderLevel = 1,
                         }));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "inventory_item", "operation": "create", "payload": {"barcode": null, "category_id": null, "currency": "SDG", "description": null, "id": "id1", "name": "Sugar", "name_ar": null, "quantity": 5.0, "reorder_point": 1.0, "selling_price": 3.0, "sku": "SKU-1", "unit": "piece", "unit_cost": 2.0, "warehouse_id": "id2"}}
])"},
        PayloadCase {"categoryCreate",
                     [](QueuedPayloads& b) {
                         // With no parent given, parent_id is sent as null instead of being left
                         // out.
                         RepositoryBook::wait(b.inventory.createCategory(
                             NewInventoryCategory {.tenantId = tenantA, .name = QStringLiteral("Drinks")}));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "inventory_category", "operation": "create", "payload": {"description": null, "id": "id1", "name": "Drinks", "name_ar": null, "parent_id": null}}
])"},
        PayloadCase {"warehouseCreate",
                     [](QueuedPayloads& b) {
                         // Asks to be the default warehouse, and the array still holds one record:
                         // no further record is expected for the warehouse made in the set-up.
                         RepositoryBook::wait(b.inventory.createWarehouse(NewWarehouse {.tenantId = tenantA,
                                                                                        .code = QStringLiteral("W2"),
                                                                                        .name = QStringLiteral("Back"),
                                                                                        .isDefault = true}));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "warehouse", "operation": "create", "payload": {"address": null, "code": "W2", "id": "id1", "is_active": true, "is_default": true, "name": "Back", "name_ar": null, "phone": null}}
])"},
        PayloadCase {"warehouseUpdate",
                     [](QueuedPayloads& b) {
                         // Only the name is set, yet is_default is sent too, as false. The code is
                         // not sent.
                         RepositoryBook::wait(b.inventory.updateWarehouse(
                             WarehouseUpdate {.warehouseId = b.made.warehouse.id, .name = QStringLiteral("Front")}));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "warehouse", "operation": "update", "payload": {"is_default": false, "name": "Front"}}
])"},
        PayloadCase {"invoiceCreate",
                     [](QueuedPayloads& b) {
                         // The type goes in as "sale" and is expected as "sales". The lines come
                         // to 3 x 12.5 = 37.5 and 1 x 4 = 4, a subtotal of 41.5; 10 percent tax on
                         // the first line is 3.75, so the total is 45.25. In the second line the
                         // missing description is an empty string, while the missing item is null.
                         RepositoryBook::wait(b.invoices.createInvoice(NewInvoice {
                             .tenantId = tenantA,
                             .invoiceType = QStringLiteral("sale"),
                             .invoiceDate = RepositoryBook::now(),
                             .lines = {InvoiceLineInput {.itemId = b.made.product.id,
                                                         .description = QStringLiteral("Tea"),
                                                         .quantity = 3,
                                                         .unitPrice = 12.5,
                                                         .taxPercent = 10},
                                       InvoiceLineInput {.quantity = 1, .unitPrice = 4, .accountId = b.made.salesId}},
                             .contactId = b.made.contact.id,
                         }));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "invoice", "operation": "create", "payload": {"contact_id": "id2", "currency": "SDG", "discount_amount": 0.0, "due_date": null, "id": "id1", "invoice_date": "2026-03-15T10:30:00.123", "invoice_number": "INV-2026-00002", "invoice_type": "sales", "lines": [{"account_id": null, "description": "Tea", "discount_percent": 0.0, "item_id": "id3", "quantity": 3.0, "tax_percent": 10.0, "unit_price": 12.5}, {"account_id": "id4", "description": "", "discount_percent": 0.0, "item_id": null, "quantity": 1.0, "tax_percent": 0.0, "unit_price": 4.0}], "notes": null, "subtotal": 41.5, "tax_amount": 3.75, "total_amount": 45.25}}
])"},
        PayloadCase {"invoicePayment",
                     [](QueuedPayloads& b) { RepositoryBook::wait(b.invoices.recordPayment(b.made.invoice.id, 5)); },
                     R"([
    {"entity_id": "id1", "entity_type": "invoice", "operation": "update", "payload": {"paid_amount": 5.0, "status": "partial"}}
])"},
        PayloadCase {"invoiceStatus",
                     [](QueuedPayloads& b) {
                         // Only the status is sent. The payment case above sends paid_amount
                         // together with the status its payment led to.
                         RepositoryBook::wait(b.invoices.updateStatus(b.made.invoice.id, QStringLiteral("sent")));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "invoice", "operation": "update", "payload": {"status": "sent"}}
])"},
        PayloadCase {"debtCreate",
                     [](QueuedPayloads& b) {
                         // The amount is sent as original_amount, and, as with contacts, the
                         // payload has no "id" of its own.
                         RepositoryBook::wait(b.debts.createDebt(NewDebt {.tenantId = tenantA,
                                                                          .contactId = b.made.contact.id,
                                                                          .debtType = QStringLiteral("payable"),
                                                                          .amount = 20,
                                                                          .debtDate = RepositoryBook::now(),
                                                                          .description = QStringLiteral("Loan")}));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "debt", "operation": "create", "payload": {"contact_id": "id2", "currency": "SDG", "debt_date": "2026-03-15T10:30:00.123", "debt_type": "payable", "description": "Loan", "due_date": null, "original_amount": 20.0}}
])"},
        PayloadCase {"debtPayment",
                     [](QueuedPayloads& b) {
                         // entity_id is the payment's own row, "id1", and the debt it pays is
                         // "id2" through debt_id. The array has this record alone, so no separate
                         // update of the debt is expected.
                         RepositoryBook::wait(
                             b.debts.recordPayment(NewDebtPayment {.debtId = b.made.debt.id,
                                                                   .amount = 15,
                                                                   .paymentMethod = QStringLiteral("cash"),
                                                                   .paymentDate = RepositoryBook::now()}));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "debt_payment", "operation": "create", "payload": {"amount": 15.0, "debt_id": "id2", "notes": null, "payment_date": "2026-03-15T10:30:00.123", "payment_method": "cash"}}
])"},
        PayloadCase {"rateCreate",
                     [](QueuedPayloads& b) {
                         // Filled by position as from, to, rate and date, so swapping the two
                         // currencies would still compile and only show up in from_currency and
                         // to_currency. The source "manual" is not given here but is expected in
                         // the payload.
                         RepositoryBook::wait(b.book.currencies().recordRate(NewExchangeRate {
                             tenantA, QStringLiteral("USD"), QStringLiteral("SDG"), 600, RepositoryBook::now()}));
                     },
                     R"([
    {"entity_id": "id1", "entity_type": "exchange_rate", "operation": "create", "payload": {"effective_date": "2026-03-15T10:30:00.123", "from_currency": "USD", "id": "id1", "notes": null, "rate": 600.0, "source": "manual", "to_currency": "SDG"}}
])"}),
    [](const ::testing::TestParamInfo<PayloadCase>& param) { return param.param.name; });

} // namespace
} // namespace ledrovo::testing
