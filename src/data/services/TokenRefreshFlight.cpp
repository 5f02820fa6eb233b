#include "data/services/TokenRefreshFlight.h"

#include "platform/services/AppLogger.h"

#include <QCoro/QCoroSignal>

#include <exception>

namespace ledrovo
{

QCoro::Task<bool> TokenRefreshFlight::run(Refresh refresh)
{
    if (_running) {
        const bool refreshed = co_await qCoro(this, &TokenRefreshFlight::finished);
        co_return refreshed;
    }
    _running = true;
    bool refreshed = false;
    try {
        QCoro::Task<bool> running = refresh();
        refreshed = co_await std::move(running);
    } catch (const std::exception& error) {
        // A throwing refresh counts as refused; the flag must still clear, or every later refusal would wait
        // for ever.
        AppLogger::e(QStringLiteral("Token refresh failed"), error);
    }
    // Cleared before the waiters resume, so that a later refusal starts a refresh of its own.
    _running = false;
    Q_EMIT finished(refreshed);
    co_return refreshed;
}

} // namespace ledrovo
