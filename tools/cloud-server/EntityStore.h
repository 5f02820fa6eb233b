#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

struct sqlite3;

namespace cloudserver
{

// A request the entity store refuses: the HTTP status and the text of its "detail".
class EntityError : public std::runtime_error
{
public:
    // `extra` joins "detail" in the answer's body (the row a refused create clashes with).
    EntityError(int status, const QString& detail, QJsonObject extra = {})
        : std::runtime_error(detail.toStdString())
        , _status(status)
        , _detail(detail)
        , _extra(std::move(extra))
    {
    }

    int status() const { return _status; }
    const QString& detail() const { return _detail; }
    const QJsonObject& extra() const { return _extra; }

private:
    int _status;
    QString _detail;
    QJsonObject _extra;
};

// The synced rows of every tenant, kept as JSON objects, with a version counter per tenant. Every
// write takes the tenant's next version number, and a row remembers the number of its last write:
// a pull asks for the rows written after the number it last saw. Rows of one tenant are never
// read or written under another's id.
class EntityStore
{
public:
    // Uses the server store's open connection; the caller keeps it open.
    explicit EntityStore(sqlite3* connection);

    static bool isKnownType(const QString& entityType);

    // A new invoice starts unpaid and "draft", a new product without stock, whatever the create says: the
    // way a server answers that takes those figures only through an update.
    void setOwnDefaults(bool ownDefaults) { _ownDefaults = ownDefaults; }
    // The most changes one pull answers with; 0 answers with all of them at once.
    void setPullPageRows(int rows) { _pullPageRows = rows; }

    // The stored row. A body "id" the tenant already uses for the type is a conflict (409), answered
    // with the stored row as "existing"; a body without one gets a new id. An account or journal whose
    // code another of the tenant's has is a conflict too, answered with that one as "existing"; account codes are
    // compared in their normal form, as the book compares them (IdentifyingText: "١٢٠٠" is "1200").
    QJsonObject create(const QString& tenantId, const QString& entityType, QJsonObject body);
    // Journals are sent as a create whatever changed: a known id is updated instead.
    QJsonObject createOrUpdate(const QString& tenantId, const QString& entityType, const QJsonObject& body);
    QJsonObject update(const QString& tenantId, const QString& entityType, const QString& id, QJsonObject changes);
    QJsonObject remove(const QString& tenantId, const QString& entityType, const QString& id);
    QJsonObject postTransaction(const QString& tenantId, const QString& transactionId);
    QJsonObject voidTransaction(const QString& tenantId, const QString& transactionId);
    // Stores the payment and lowers the debt's remaining amount in one database transaction.
    QJsonObject addDebtPayment(const QString& tenantId, const QString& debtId, QJsonObject body);

    // The tenant's rows of the type that are not deleted, oldest first, at most `pageSize`.
    QJsonArray list(const QString& tenantId, const QString& entityType, int pageSize);
    // What changed after `sinceVersion`, oldest first, a page at most: the snapshot arrays of the snapshot types
    // asked for, the "changes" of the others, and "current_version": the version of the last change sent when
    // more follow, the tenant's own version when none does. "server_data_id" names the tenant's data as this server
    // holds it: it changes when the data is lost, so that every installation learns of the loss, also one whose
    // version another installation's new writes have passed since. The answer comes as its compact JSON text: the
    // rows' stored text goes into it as it is, never read into objects and written out again.
    QByteArray pull(const QString& tenantId, const QStringList& entityTypes, qint64 sinceVersion);

    // Removes the rows of tenants that no longer exist.
    void purgeOrphans();
    // Forgets every row of the tenant and its version counter, the account staying: a server that lost the
    // business's data (tests only).
    void emptyTenant(const QString& tenantId);

private:
    struct Stored
    {
        QJsonObject body;
        qint64 version = 0;
        bool deleted = false;
    };

    std::optional<Stored> _find(const QString& tenantId, const QString& entityType, const QString& id);
    std::optional<QJsonObject> _findByCode(const QString& tenantId, const QString& entityType, const QString& code);
    qint64 _nextVersion(const QString& tenantId);
    // The tenant's data id, made on first use.
    QString _dataId(const QString& tenantId);
    void _write(const QString& tenantId,
                const QString& entityType,
                const QString& id,
                const QJsonObject& body,
                qint64 version,
                bool deleted,
                bool isNew);
    QJsonObject _update(const QString& tenantId,
                        const QString& entityType,
                        const QString& id,
                        const QJsonObject& changes,
                        bool markDeleted);
    void _execute(const char* sql);
    template <typename Body>
    auto _inTransaction(Body body) -> decltype(body());

    sqlite3* _connection;
    bool _ownDefaults = false;
    int _pullPageRows = 1000;
};

} // namespace cloudserver
