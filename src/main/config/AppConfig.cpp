/*
 * Keeps one configuration object in a function-local static pointer: initialize() fills it,
 * instance() requires it filled, and resetForTesting() empties it.
 */
#include "main/config/AppConfig.h"

#include <stdexcept>

namespace ledrovo
{

namespace
{

std::unique_ptr<AppConfig>& singleton()
{
    static std::unique_ptr<AppConfig> instance;
    return instance;
}

} // namespace

AppConfig::AppConfig(std::shared_ptr<ledrovo::SecureStore> secureStore)
    : _secureStore(std::move(secureStore))
{
}

QCoro::Task<> AppConfig::initialize()
{
    // Thrown inside a coroutine, the error reaches the caller through the awaited task.
    if (singleton())
        throw std::logic_error("AppConfig is already initialized");
    // The constructor is private, so std::make_unique could not call it.
    singleton().reset(new AppConfig(ledrovo::SecureStore::shared()));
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

void AppConfig::resetForTesting()
{
    singleton().reset();
}

} // namespace ledrovo
