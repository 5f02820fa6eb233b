/*
 * Keeps the single AppConfig and the factory for its secure store in function-local statics. The
 * factory is read only while initialize() runs, so it has to be installed before that call.
 * resetForTesting() drops the object but leaves the factory in place.
 */
#include "core/config/AppConfig.h"

#include <stdexcept>

namespace
{

std::unique_ptr<AppConfig>& singleton()
{
    static std::unique_ptr<AppConfig> instance;
    return instance;
}

AppConfig::SecureStoreFactory& secureStoreFactory()
{
    static AppConfig::SecureStoreFactory factory;
    return factory;
}

} // namespace

AppConfig::AppConfig(std::shared_ptr<SecureStore> secureStore)
    : _secureStore(std::move(secureStore))
{
}

QCoro::Task<> AppConfig::initialize()
{
    // Inside a coroutine the exception is kept in the task and reaches the caller at co_await.
    if (singleton())
        throw std::logic_error("AppConfig is already initialized");
    const SecureStoreFactory& factory = secureStoreFactory();
    // Calling an empty std::function would throw, so no factory means a null store. The private
    // constructor rules out std::make_unique.
    singleton().reset(new AppConfig(factory ? factory() : nullptr));
    co_return;
}

bool AppConfig::isInitialized()
{
    return singleton() != nullptr;
}

AppConfig& AppConfig::instance()
{
    if (!singleton())
        throw std::logic_error("AppConfig is not initialized");
    return *singleton();
}

void AppConfig::setSecureStoreFactory(SecureStoreFactory factory)
{
    secureStoreFactory() = std::move(factory);
}

void AppConfig::resetForTesting()
{
    singleton().reset();
}
