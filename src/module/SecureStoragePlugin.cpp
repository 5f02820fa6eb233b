#include "module/SecureStoragePlugin.h"

namespace ledrovo
{

SecureStoragePlugin::SecureStoragePlugin(std::shared_ptr<SecureStore> store, QObject* parent)
    : QObject(parent)
    , _store(std::move(store))
{
}

} // namespace ledrovo

void SecureStoragePluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar)
{
    // The shared store, not a new one: every user of the keyring entry must go through one map.
    ledrovo::fromRegistrarRef(registrar).publish(
        std::make_unique<ledrovo::SecureStoragePlugin>(ledrovo::SecureStore::shared()));
}
