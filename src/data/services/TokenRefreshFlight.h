#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

namespace ledrovo
{

// Lets one token refresh run at a time. A refresh token can be used once only: when several calls are refused
// at the same moment, the first runs the refresh and the others wait for it and take its outcome, instead of
// sending the spent token again and being refused. UI thread only.
class TokenRefreshFlight : public QObject
{
    Q_OBJECT

public:
    using Refresh = std::function<QCoro::Task<bool>()>;

    // Runs `refresh` and answers its outcome; while a run is under way, waits for it and answers its outcome
    // instead. A `refresh` that throws counts as refused.
    QCoro::Task<bool> run(Refresh refresh);
    bool isRunning() const { return _running; }

Q_SIGNALS:
    void finished(bool refreshed);

private:
    bool _running = false;
};

} // namespace ledrovo
