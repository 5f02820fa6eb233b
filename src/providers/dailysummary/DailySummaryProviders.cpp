#include "providers/dailysummary/DailySummaryProviders.h"

#include "data/database/AppDatabase.h"
#include "providers/WatchedStream.h"

namespace ledrovo
{

Stream<DailySummaryData> DailySummaryProviders::dailySummary(Ref& ref, QDate day)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    if (!tenantId)
        return Stream<DailySummaryData>::just({});
    auto reader = std::make_shared<DailySummaryReader>(*database);
    // The reader refers to the database; the stream keeps both alive while it is watched.
    return watchedStream<DailySummaryData>(
        reader,
        [tenantId = *tenantId, day, database](
            const DailySummaryReader& source, QObject* context, auto onData, auto onError) {
            source.watchDay(tenantId, day, context, onData, onError);
        });
}

} // namespace ledrovo
