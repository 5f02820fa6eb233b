#include "platform/services/SecureStore.h"

#include "platform/services/KeychainSecureStore.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

std::shared_ptr<SecureStore>& sharedStore()
{
    static std::shared_ptr<SecureStore> store;
    return store;
}

} // namespace

std::shared_ptr<SecureStore> SecureStore::shared()
{
    auto& store = sharedStore();
    if (!store) {
        store = std::make_shared<KeychainSecureStore>();
        // The keyring store is a QObject: it must go while the application object still stands.
        qAddPostRoutine([] { sharedStore().reset(); });
    }
    return store;
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    const auto found = _entries.constFind(key);
    if (found == _entries.constEnd())
        co_return std::nullopt;
    co_return QString(*found); // a copy: QCoro 0.8 moves from an lvalue given to co_return
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value)
{
    _entries.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key)
{
    _entries.remove(key);
    co_return;
}

} // namespace ledrovo
