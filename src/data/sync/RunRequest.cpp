/*
 * Caps a request's time-outs by what the run has left, sends it, and tells the run when the server
 * answered.
 */
#include "data/sync/RunRequest.h"

namespace ledrovo
{

QCoro::Task<HttpResponse> sendInRun(HttpClient& http, SyncRun& run, HttpRequest request)
{
    // Both budgets replace whatever time-outs the caller had set.
    request.totalTimeout = run.requestBudget(http.options().totalTimeout);
    request.receiveTimeout = run.receiveBudget(http.options().receiveTimeout);
    try {
        HttpResponse response = co_await http.send(std::move(request));
        run.noteAnswer();
        co_return response;
    } catch (const HttpException& failure) {
        if (failure.kind() == HttpFailureKind::BadResponse)
            run.noteAnswer();
        throw;
    }
}

} // namespace ledrovo
