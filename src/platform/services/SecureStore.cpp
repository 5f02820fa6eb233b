#include "platform/services/SecureStore.h"

#include "platform/services/KeychainSecureStore.h"

namespace ledrovo
{

std::shared_ptr<SecureStore> SecureStore::shared()
{
    static const std::shared_ptr<SecureStore> store = std::make_shared<KeychainSecureStore>();
    return store;
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    const auto found = _entries.constFind(key);
    if (found == _entries.constEnd())
        co_return std::nullopt;
    co_return *found;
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
