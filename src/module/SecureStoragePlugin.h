#pragma once

// The secure-storage plug-in: publishes the program's one secure store under "secure_storage".

#include "platform/services/PluginRegistry.h"
#include "platform/services/SecureStore.h"

#include <QObject>

#include <memory>

namespace ledrovo
{

class SecureStoragePlugin : public QObject
{
    Q_OBJECT

public:
    explicit SecureStoragePlugin(std::shared_ptr<SecureStore> store, QObject* parent = nullptr);

    const std::shared_ptr<SecureStore>& store() const { return _store; }

private:
    std::shared_ptr<SecureStore> _store;
};

} // namespace ledrovo

extern "C" {
void SecureStoragePluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar);
}
