#pragma once

// Every request of a sync run goes through here: it waits no longer than what is left of the run's wait, and no
// shorter for a first byte or the next piece of its answer, and whatever whole answer the server gives (an error
// status too) counts as the server answering in time.

#include "data/sync/SyncRun.h"
#include "platform/http/HttpClient.h"

#include <QCoro/QCoroTask>

namespace ledrovo
{

// Sends `request` with the run's budget as its time-out; throws what the client throws.
QCoro::Task<HttpResponse> sendInRun(HttpClient& http, SyncRun& run, HttpRequest request);

} // namespace ledrovo
