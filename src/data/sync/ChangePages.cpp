#include "data/sync/ChangePages.h"

#include "platform/services/AppLogger.h"

namespace ledrovo
{

QCoro::Task<> PulledChanges::settle()
{
    try {
        co_await written();
    } catch (const std::exception& error) {
        AppLogger::w(QStringLiteral("Sync: a page of a failed pull was not written"), error);
    }
}

} // namespace ledrovo
