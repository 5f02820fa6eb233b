#include "main/analytics/AnalyticsService.h"

namespace ledrovo
{

AnalyticsService& AnalyticsService::instance()
{
    static AnalyticsService service;
    return service;
}

void AnalyticsService::initialize()
{
    if (_isInitialized)
        return;
    _isEnabled = isPlatformSupported;
    _isInitialized = true;
}

void AnalyticsService::logScreenView(const QString&) { }

void AnalyticsService::logError(const std::exception_ptr&, const QVariantMap&)
{
    if (!_isInitialized || !_isEnabled)
        return;
    // A backend would send the error with its metadata here.
}

} // namespace ledrovo
