#pragma once

// The catalogue of goods and services: creates products with a generated code, writes partial
// updates, soft-deletes them and flips their active flag, each queued for the server in the same
// database transaction; reads one product by id or barcode, lists, watches and searches a
// tenant's products, and counts them.
//
// The table stores the type "product" or "service"; the payloads queued for the server spell
// "product" as "goods", and a type received from the server goes through mapProductType.

#include "data/database/dao/SyncDao.h"
#include "data/database/tables/Products.h"
#include "data/repositories/ProductRecords.h"
#include "data/repositories/ProductStats.h"
#include "data/sync/SyncRun.h"
#include "platform/http/Json.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;
class HttpClient;

class ProductRepository
{
public:
    // Without an HTTP client the repository works locally only.
    explicit ProductRepository(AppDatabase& database, HttpClient* http = nullptr);

    // Stores an active product and queues ("product", "create"), both or neither. Refuses a price,
    // cost, rate or quantity that is not a finite number, and a negative price or cost. A code the
    // tenant already uses, deleted products included, or a barcode one of its live products holds is
    // refused with ProductFieldTaken.
    QCoro::Task<Product> createProduct(NewProduct product);
    // Writes the given fields, updated now and not synced, and queues ("product", "update") with
    // them unless only the stock quantity (or nothing) was given. "Product not found" for an
    // unknown id. Whatever tenant the product belongs to. A code or barcode another product of that
    // tenant holds is refused as in createProduct.
    QCoro::Task<Product> updateProduct(ProductUpdate update);
    // Marks the product deleted (the row stays) and queues ("product", "delete") {"id"}.
    // "Product not found" for an unknown id.
    QCoro::Task<> deleteProduct(QString productId);
    // Flips the active flag through the update rules: the queued payload is {"is_active": ...}.
    // "Product not found" for an unknown id; a deleted product can be flipped.
    QCoro::Task<Product> toggleActive(QString productId);

    // Any tenant, deleted or not.
    QCoro::Task<std::optional<Product>> getProduct(QString productId);
    // The tenant's products that are not deleted, active or not, by name.
    QCoro::Task<QList<Product>> getProducts(QString tenantId);
    // The tenant's live product (active or not) whose barcode has the normal form of this text
    // (IdentifyingText); none for a text that is blank once normalised.
    QCoro::Task<std::optional<Product>> getProductByBarcode(QString tenantId, QString barcode);
    // The distinct non-empty categories of getProducts, sorted by character codes.
    QCoro::Task<QStringList> getCategories(QString tenantId);
    QCoro::Task<ProductStats> getProductStats(QString tenantId);

    // The tenant's active products that are not deleted, by name, of one type unless the type is
    // none or "all"; again after every change, until `context` is deleted.
    sql::Subscription* watchProducts(const QString& tenantId,
                                     const std::optional<QString>& productType,
                                     QObject* context,
                                     std::function<void(const QList<Product>&)> onData,
                                     std::function<void(const QString&)> onError = {}) const;
    // watchProducts of every type narrowed to the products whose name, Arabic name or code
    // contains the text regardless of letter case, or whose barcode contains it as typed; an
    // empty text narrows nothing. The database filters, so a long catalogue is never copied
    // whole to the caller.
    sql::Subscription* watchProductSearch(const QString& tenantId,
                                          const QString& text,
                                          QObject* context,
                                          std::function<void(const QList<Product>&)> onData,
                                          std::function<void(const QString&)> onError = {}) const;

    // The stored type of a type the server sends: "goods" and none mean a product; any other
    // text is kept.
    static QString mapProductType(const std::optional<QString>& serverType);

private:
    AppDatabase& _database;
    HttpClient* _http = nullptr;
    SyncDao _syncDao;
};

} // namespace ledrovo
