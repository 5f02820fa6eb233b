#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class SecureStore;

// The configuration singleton that start-up creates once; it holds the handle to the secure key-value store.
// The store itself comes from the factory that the sign-in layer installs; without one the handle is empty.
//
//     co_await AppConfig::initialize();       // a second call throws std::logic_error
//     AppConfig::instance().secureStore();
class AppConfig
{
public:
    using SecureStoreFactory = std::function<std::shared_ptr<SecureStore>()>;

    static QCoro::Task<> initialize();
    static bool isInitialized();
    // Throws std::logic_error before initialize().
    static AppConfig& instance();

    static void setSecureStoreFactory(SecureStoreFactory factory);
    // Forgets the singleton so that a test can initialise again.
    static void resetForTesting();

    std::shared_ptr<SecureStore> secureStore() const { return _secureStore; }

private:
    explicit AppConfig(std::shared_ptr<SecureStore> secureStore);

    std::shared_ptr<SecureStore> _secureStore;
};
