#pragma once

#include <QString>
#include <QVariantMap>

#include <exception>

namespace ledrovo
{

// The analytics facade. No analytics backend is active on any platform, so every call is without effect;
// the calls stay where they are so that a backend can be added in one place.
//
//     AnalyticsService::instance().initialize();
//     AnalyticsService::instance().logScreenView(QStringLiteral("account-details"));
class AnalyticsService
{
public:
    static AnalyticsService& instance();

    // Only the first call does anything: it records whether the platform supports analytics (none does).
    void initialize();
    void logScreenView(const QString& screenName);
    void logError(const std::exception_ptr& error, const QVariantMap& metadata = {});

    bool isInitialized() const { return _isInitialized; }
    bool isEnabled() const { return _isEnabled; }

private:
    AnalyticsService() = default;

    static constexpr bool isPlatformSupported = false;

    bool _isInitialized = false;
    bool _isEnabled = false;
};

} // namespace ledrovo
