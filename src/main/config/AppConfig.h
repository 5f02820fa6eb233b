#pragma once

#include "platform/services/SecureStore.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace ledrovo
{

// The configuration singleton that start-up creates once; it holds the handle to the program's secure
// key-value store.
//
//     co_await AppConfig::initialize();       // a second call throws std::logic_error
//     AppConfig::instance().secureStore();
class AppConfig
{
public:
    static QCoro::Task<> initialize();
    static bool isInitialized();
    // Throws std::logic_error before initialize().
    static AppConfig& instance();
    // Forgets the singleton so that a test can initialise again.
    static void resetForTesting();

    std::shared_ptr<ledrovo::SecureStore> secureStore() const { return _secureStore; }

private:
    explicit AppConfig(std::shared_ptr<ledrovo::SecureStore> secureStore);

    std::shared_ptr<ledrovo::SecureStore> _secureStore;
};

} // namespace ledrovo
