#pragma once

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace ledrovo
{

// A small key-value store for secrets (tokens, the signed-in user, the device id).
class SecureStore
{
public:
    virtual ~SecureStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;

    // The one store of the running program. Every user must share it: the keyring keeps all entries as one
    // map, and two stores over the same map would overwrite each other's changes.
    static std::shared_ptr<SecureStore> shared();
};

// Raised when the platform store cannot be reached or refuses a change.
class SecureStoreException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Keeps the entries in memory only; for tests and for callers that must not touch the keyring.
class MemorySecureStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    const QMap<QString, QString>& entries() const { return _entries; }

private:
    QMap<QString, QString> _entries;
};

} // namespace ledrovo
