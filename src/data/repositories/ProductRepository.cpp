#include "data/repositories/ProductRepository.h"

#include "data/database/AppDatabase.h"
#include "data/database/IdentifyingForms.h"
#include "data/errors/DataError.h"
#include "data/repositories/AmountChecks.h"
#include "data/repositories/CodeChecks.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/ListSearch.h"
#include "data/repositories/LowStockRules.h"
#include "data/repositories/ProductFieldTaken.h"
#include "data/repositories/QueuedWrite.h"
#include "data/sync/PullRequest.h"
#include "data/sync/PushLoop.h"
#include "data/sync/QueuedRow.h"
#include "data/sync/ServerJson.h"
#include "data/sync/SyncedTables.h"
#include "data/sync/VersionedUpsert.h"
#include "platform/money/Money.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"
#include "platform/text/IdentifyingText.h"

#include <QUuid>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace ledrovo
{

namespace
{

const QString allProductTypes = QStringLiteral("all");
const char* const productNotFoundMessage = "Product not found";
constexpr int productCodeDigits = 4;

QString newProductRowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The server knows goods as "goods"; any type other than goods is sent as a service.
bool isAllDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar character) {
        return character >= QLatin1Char('0') && character <= QLatin1Char('9');
    });
}

// The prefix followed by one more than the highest number any code of the tenant carries after
// that prefix, at least 4 digits: PRD0001, SRV0042, PRD10000 after PRD9999. Codes are read in their normal
// form, so "PRD٠٠٠١" counts as PRD0001. Deleted products count, because the unique key of tenant and code holds
// them too; a code whose rest is not a number (a typed PRDX) takes no number. Runs inside the creating
// transaction, so two creations never compute the same code.
QString nextCode(sql::Executor& executor, const QString& tenantId, const QString& prefix)
{
    // GLOB compares case-sensitively, as the unique key does; the pattern is ours, never typed.
    const QList<sql::SqlRow> rows
        = executor.select(QStringLiteral("SELECT code_form FROM products WHERE tenant_id = ? AND code_form GLOB ?"),
                          sql::values(tenantId, prefix + QStringLiteral("[0-9]*")));
    qint64 highest = 0;
    for (const sql::SqlRow& row : rows) {
        const QString rest = row.read<QString>(QStringLiteral("code_form")).mid(prefix.size());
        if (!isAllDigits(rest))
            continue;
        bool isNumber = false;
        const qint64 number = rest.toLongLong(&isNumber);
        // A number too long to count on cannot be followed; no generated code can equal it.
        if (isNumber && number < std::numeric_limits<qint64>::max())
            highest = std::max(highest, number);
    }
    QString code = prefix + QString::number(highest + 1).rightJustified(productCodeDigits, QLatin1Char('0'));
    // A row another SQLite tool wrote has no normal form stored until the rules change: its code is compared as
    // it stands too, so that the code made is never one already held.
    const auto isHeld = [&](const QString& candidate) {
        return codechecks::isTaken(executor, QStringLiteral("products"), QStringLiteral("code"), tenantId, candidate)
            || !executor
                    .select(QStringLiteral("SELECT 1 FROM products WHERE tenant_id = ? AND code = ? LIMIT 1"),
                            sql::values(tenantId, candidate))
                    .isEmpty();
    };
    while (isHeld(code) && highest < std::numeric_limits<qint64>::max() - 1)
        code = prefix + QString::number(++highest + 1).rightJustified(productCodeDigits, QLatin1Char('0'));
    return code;
}

void checkNumbers(const NewProduct& product)
{
    amountchecks::requirePrice(product.unitPrice, "Unit price");
    amountchecks::requirePrice(product.costPrice, "Cost price");
    amountchecks::require(AmountField::TaxRate, product.taxRate, "Tax rate");
    amountchecks::requireFinite(product.stockQuantity, "Stock quantity");
    amountchecks::requireFinite(product.reorderLevel, "Reorder level");
}

void checkNumbers(const ProductUpdate& update)
{
    amountchecks::requirePrice(update.unitPrice, "Unit price");
    amountchecks::requirePrice(update.costPrice, "Cost price");
    if (update.taxRate)
        amountchecks::require(AmountField::TaxRate, *update.taxRate, "Tax rate");
    amountchecks::requireFinite(update.stockQuantity, "Stock quantity");
    if (update.reorderLevel.isPresent())
        amountchecks::requireFinite(editedValue(update.reorderLevel), "Reorder level");
}

// A code is the tenant's once any of its products holds it, deleted ones included (the unique key counts them
// too); a barcode only while a live product holds it, since the barcode lookup reads live products. Both compare
// normal forms (codechecks). A barcode that is blank once normalised stands for none and is never compared.
void requireFreeCodeAndBarcode(sql::Executor& executor,
                               const QString& tenantId,
                               const QString& ownId,
                               const std::optional<QString>& code,
                               const std::optional<QString>& barcode)
{
    const QString products = QStringLiteral("products");
    if (code && codechecks::isTaken(executor, products, QStringLiteral("code"), tenantId, *code, ownId))
        throw ProductFieldTaken(ProductFieldTaken::Field::Code);
    if (barcode && !IdentifyingText::normalForm(*barcode).isEmpty()
        && codechecks::isTaken(executor,
                               products,
                               QStringLiteral("barcode"),
                               tenantId,
                               *barcode,
                               ownId,
                               QStringLiteral("deleted_at IS NULL")))
        throw ProductFieldTaken(ProductFieldTaken::Field::Barcode);
}

ProductsCompanion updateColumns(const ProductUpdate& update, const QDateTime& now)
{
    ProductsCompanion changes;
    auto put = [](auto& slot, const auto& value) {
        if (value)
            slot = *value;
    };
    put(changes.name, update.name);
    applyEdit(changes.nameAr, update.nameAr);
    put(changes.productType, update.productType);
    applyEdit(changes.code, update.code);
    applyEdit(changes.description, update.description);
    applyEdit(changes.category, update.category);
    put(changes.unitPrice, update.unitPrice);
    put(changes.costPrice, update.costPrice);
    put(changes.unit, update.unit);
    put(changes.taxRate, update.taxRate);
    put(changes.currency, update.currency);
    put(changes.revenueAccountId, update.revenueAccountId);
    put(changes.expenseAccountId, update.expenseAccountId);
    put(changes.inventoryAccountId, update.inventoryAccountId);
    put(changes.trackInventory, update.trackInventory);
    put(changes.stockQuantity, update.stockQuantity);
    applyEdit(changes.reorderLevel, update.reorderLevel);
    applyEdit(changes.barcode, update.barcode);
    applyEdit(changes.notes, update.notes);
    put(changes.isActive, update.isActive);
    changes.updatedAt = now;
    changes.isSynced = false;
    return changes;
}

// Writes the update, queues it when it says anything the server keeps, and reads the row back:
// the whole of updateProduct, on the worker inside the caller's transaction.
Product applyUpdate(sql::Executor& executor,
                    const ProductsTable& products,
                    const SyncDao& sync,
                    const ProductUpdate& update,
                    const QDateTime& now)
{
    const std::optional<Product> before
        = executor.getSingleOrNull(sql::select(products).where(QStringLiteral("id = ?"), update.productId));
    ProductsCompanion changes = updateColumns(update, now);
    // Prices are held at the unit of the currency the product is priced in once the update is written.
    const int decimals = CurrencyRepository::decimalsOf(
        executor, CurrenciesTable(), update.currency.value_or(before ? before->currency : QString()));
    if (update.unitPrice)
        changes.unitPrice = Money::rounded(*update.unitPrice, decimals);
    if (update.costPrice)
        changes.costPrice = Money::rounded(*update.costPrice, decimals);
    const int changed = executor.update(products, changes, sql::where(QStringLiteral("id = ?"), update.productId));
    if (changed == 0 || !before)
        throw DataRefusal(DataErrorKind::ProductNotFound, productNotFoundMessage);
    // Only what the user changed goes out: an edit on another installation of another field stands.
    queueRow(executor, sync, syncedtables::products(), changes, EditOf<Product> {*before}, now);
    return executor.getSingle(sql::select(products).where(QStringLiteral("id = ?"), update.productId));
}

sql::Select<Product> liveProductsOf(const ProductsTable& products, const QString& tenantId)
{
    return sql::select(products).where(QStringLiteral("tenant_id = ? AND deleted_at IS NULL"), tenantId);
}

} // namespace

ProductRepository::ProductRepository(AppDatabase& database, HttpClient* http)
    : _database(database)
    , _http(http)
    , _syncDao(database)
{
}

// The checks run inside the coroutines, so their refusals reach the caller at its co_await like
// every other failure.

QCoro::Task<Product> ProductRepository::createProduct(NewProduct product)
{
    checkNumbers(product);
    const QString id = newProductRowId();
    const QDateTime now = Clock::now();
    auto write = [products = _database.products(), sync = _syncDao, product, id, now](sql::Executor& executor) {
        const QString prefix
            = product.productType == producttype::goods ? QStringLiteral("PRD") : QStringLiteral("SRV");
        requireFreeCodeAndBarcode(executor, product.tenantId, id, product.code, product.barcode);
        const QString code = product.code ? *product.code : nextCode(executor, product.tenantId, prefix);
        const int decimals = CurrencyRepository::decimalsOf(executor, CurrenciesTable(), product.currency);
        const ProductsCompanion row {
            .id = id,
            .tenantId = product.tenantId,
            .productType = product.productType,
            .code = std::optional<QString>(code),
            .name = product.name,
            .nameAr = product.nameAr,
            .description = product.description,
            .category = product.category,
            .unitPrice = Money::rounded(product.unitPrice, decimals),
            .costPrice = Money::rounded(product.costPrice, decimals),
            .unit = product.unit,
            .taxRate = product.taxRate,
            .currency = product.currency,
            .revenueAccountId = product.revenueAccountId,
            .expenseAccountId = product.expenseAccountId,
            .inventoryAccountId = product.inventoryAccountId,
            .trackInventory = product.trackInventory,
            .stockQuantity = product.stockQuantity,
            .reorderLevel = product.reorderLevel,
            .barcode = product.barcode,
            .imageUrl = std::optional<QString>(),
            .notes = product.notes,
            .isActive = true,
            .createdAt = now,
            .updatedAt = now,
        };
        executor.insert(products, row);
        queueRow(executor, sync, syncedtables::products(), QStringLiteral("create"), id, row, now);
        return executor.getSingle(sql::select(products).where(QStringLiteral("id = ?"), id));
    };
    QCoro::Task<Product> stored = _database.transaction(std::move(write));
    co_return co_await std::move(stored);
}

QCoro::Task<Product> ProductRepository::updateProduct(ProductUpdate update)
{
    checkNumbers(update);
    const QDateTime now = Clock::now();
    auto write = [products = _database.products(), sync = _syncDao, update, now](sql::Executor& executor) {
        if (update.code.isPresent() || update.barcode.isPresent()) {
            const QList<sql::SqlRow> owner = executor.select(
                QStringLiteral("SELECT tenant_id FROM products WHERE id = ?"), sql::values(update.productId));
            if (owner.isEmpty())
                throw DataRefusal(DataErrorKind::ProductNotFound, productNotFoundMessage);
            requireFreeCodeAndBarcode(executor,
                                      owner.first().read<QString>(QStringLiteral("tenant_id")),
                                      update.productId,
                                      editedValue(update.code),
                                      editedValue(update.barcode));
        }
        return applyUpdate(executor, products, sync, update, now);
    };
    QCoro::Task<Product> updated = _database.transaction(std::move(write));
    co_return co_await std::move(updated);
}

QCoro::Task<> ProductRepository::deleteProduct(QString productId)
{
    const QDateTime now = Clock::now();
    return _database.transaction(
        [products = _database.products(), sync = _syncDao, productId, now](sql::Executor& executor) {
            const ProductsCompanion deleted {.deletedAt = std::optional<QDateTime>(now), .isSynced = false};
            if (executor.update(products, deleted, sql::where(QStringLiteral("id = ?"), productId)) == 0)
                throw DataRefusal(DataErrorKind::ProductNotFound, productNotFoundMessage);
            queueRow(executor, sync, syncedtables::products(), QStringLiteral("delete"), productId, {}, now);
        });
}

QCoro::Task<Product> ProductRepository::toggleActive(QString productId)
{
    const QDateTime now = Clock::now();
    // Read and flip in one transaction, so two quick toggles never both write the same value.
    return _database.transaction(
        [products = _database.products(), sync = _syncDao, productId, now](sql::Executor& executor) {
            const std::optional<Product> stored
                = executor.getSingleOrNull(sql::select(products).where(QStringLiteral("id = ?"), productId));
            if (!stored)
                throw DataRefusal(DataErrorKind::ProductNotFound, productNotFoundMessage);
            ProductUpdate update;
            update.productId = productId;
            update.isActive = !stored->isActive;
            return applyUpdate(executor, products, sync, update, now);
        });
}

QCoro::Task<std::optional<Product>> ProductRepository::getProduct(QString productId)
{
    return _database.getSingleOrNull(sql::select(_database.products()).where(QStringLiteral("id = ?"), productId));
}

QCoro::Task<QList<Product>> ProductRepository::getProducts(QString tenantId)
{
    return _database.get(liveProductsOf(_database.products(), tenantId).orderBy(QStringLiteral("name ASC")));
}

QCoro::Task<std::optional<Product>> ProductRepository::getProductByBarcode(QString tenantId, QString barcode)
{
    const QString normal = IdentifyingText::normalForm(barcode);
    if (normal.isEmpty())
        co_return std::nullopt;
    QCoro::Task<QList<Product>> reading = _database.get(
        liveProductsOf(_database.products(), tenantId)
            .where(IdentifyingForms::keyOf(QStringLiteral("products"), QStringLiteral("barcode"))->sameForm(barcode)));
    const QList<Product> found = co_await std::move(reading);
    // One at most: live barcodes are unique in their normal form (IdentifyingForms).
    co_return found.isEmpty() ? std::nullopt : std::optional<Product>(found.first());
}

QCoro::Task<QStringList> ProductRepository::getCategories(QString tenantId)
{
    return _database.run([tenantId](sql::Executor& executor) {
        const QList<sql::SqlRow> rows = executor.select(
            QStringLiteral("SELECT DISTINCT category FROM products WHERE tenant_id = ? AND deleted_at IS NULL "
                           "AND category IS NOT NULL AND category <> ''"),
            sql::values(tenantId));
        QStringList categories;
        for (const sql::SqlRow& row : rows)
            categories.append(row.read<QString>(QStringLiteral("category")));
        // By UTF-16 code units, whatever collation the database would use.
        std::sort(categories.begin(), categories.end());
        return categories;
    });
}

QCoro::Task<ProductStats> ProductRepository::getProductStats(QString tenantId)
{
    return _database.run([products = _database.products(), tenantId](sql::Executor& executor) {
        auto live = [&] { return liveProductsOf(products, tenantId); };
        ProductStats stats;
        stats.products = executor.count(live().where(QStringLiteral("product_type = ?"), producttype::goods));
        stats.services = executor.count(live().where(QStringLiteral("product_type = ?"), producttype::service));
        stats.active = executor.count(live().where(QStringLiteral("is_active = ?"), true));
        stats.lowStock = executor.count(live().where(lowStockProductCondition()));
        return stats;
    });
}

sql::Subscription* ProductRepository::watchProducts(const QString& tenantId,
                                                    const std::optional<QString>& productType,
                                                    QObject* context,
                                                    std::function<void(const QList<Product>&)> onData,
                                                    std::function<void(const QString&)> onError) const
{
    auto query = liveProductsOf(_database.products(), tenantId).where(QStringLiteral("is_active = ?"), true);
    if (productType && *productType != allProductTypes)
        query.where(QStringLiteral("product_type = ?"), *productType);
    query.orderBy(QStringLiteral("name ASC"));
    return _database.watch(query, context, std::move(onData), std::move(onError));
}

sql::Subscription* ProductRepository::watchProductSearch(const QString& tenantId,
                                                         const QString& text,
                                                         QObject* context,
                                                         std::function<void(const QList<Product>&)> onData,
                                                         std::function<void(const QString&)> onError) const
{
    auto query = liveProductsOf(_database.products(), tenantId).where(QStringLiteral("is_active = ?"), true);
    if (!text.isEmpty()) {
        // LIKE ignores the case of ASCII letters; a barcode is matched as stored against the
        // lower-cased text, as the cashier's scanner types it. Codes and barcodes are matched in their normal form
        // too (IdentifyingText): "٦٢٨" finds 628….
        const QString lowered = text.toLower();
        const QString pattern = listsearch::containsPattern(lowered);
        const QString normal = IdentifyingText::normalForm(text);
        query.where(QStringLiteral("(name LIKE ? ESCAPE '\\' OR name_ar LIKE ? ESCAPE '\\' "
                                   "OR code LIKE ? ESCAPE '\\' OR instr(barcode, ?) > 0 "
                                   "OR (? <> '' AND (code_form LIKE ? ESCAPE '\\' OR instr(barcode_form, ?) > 0)))"),
                    pattern,
                    pattern,
                    pattern,
                    lowered,
                    normal,
                    listsearch::containsPattern(normal),
                    normal);
    }
    query.orderBy(QStringLiteral("name ASC"));
    return _database.watch(query, context, std::move(onData), std::move(onError));
}

QString ProductRepository::mapProductType(const std::optional<QString>& serverType)
{
    if (!serverType || *serverType == QStringLiteral("goods"))
        return producttype::goods;
    return *serverType;
}

} // namespace ledrovo
