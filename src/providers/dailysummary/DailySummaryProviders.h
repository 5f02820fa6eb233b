#pragma once

// The day sheet of the current tenant for one day, re-emitted after every write to the entries, accounts, debt
// payments or exchange rates it reads. Without a tenant it is one empty day (all zero).
//
//     container.listen(dailySummaryProvider(QDate(2025, 7, 3)), this, [this](const auto& day) { show(day); }, true);

#include "data/repositories/DailySummaryReader.h"
#include "providers/RepositoryProviders.h"

#include <QDate>

namespace ledrovo
{

namespace DailySummaryProviders
{

Stream<DailySummaryData> dailySummary(Ref& ref, QDate day);

} // namespace DailySummaryProviders

inline const StreamProviderFamily<DailySummaryData, QDate> dailySummaryProvider(&DailySummaryProviders::dailySummary);

} // namespace ledrovo
