#include "data/sync/RecordSending.h"

#include "data/sync/PushAnswers.h"
#include "data/sync/RunRequest.h"
#include "platform/services/AppLogger.h"

#include <QPointer>
#include <QScopeGuard>

#include <coroutine>
#include <memory>
#include <utility>

namespace ledrovo::pushloop
{

namespace
{

// Tells a coroutine that the request it watches has gone out whole, or that its call has ended (a call can end
// before anything went). The coroutine resumes in a later turn of the thread's event loop, never inside the
// client's signal; should the loop's context go first, it is not resumed.
class RequestOnWire
{
public:
    explicit RequestOnWire(QObject* context)
        : _state(std::make_shared<State>(State {context}))
    {
    }

    // What the request calls once it is on its way (and the call once it ended); only the first call counts.
    std::function<void()> signal() const
    {
        return [state = _state] {
            if (state->isOnWire)
                return;
            state->isOnWire = true;
            if (state->waiting && state->context) {
                QMetaObject::invokeMethod(
                    state->context, [waiting = state->waiting] { waiting.resume(); }, Qt::QueuedConnection);
            }
        };
    }

    bool await_ready() const noexcept { return _state->isOnWire; }
    void await_suspend(std::coroutine_handle<> waiting) const noexcept { _state->waiting = waiting; }
    void await_resume() const noexcept { }

private:
    struct State
    {
        QPointer<QObject> context;
        std::coroutine_handle<> waiting {};
        bool isOnWire = false;
    };
    std::shared_ptr<State> _state;
};

// Sends one request of the run; `onWire` (when given) is told once the request has gone out, or its call ended.
QCoro::Task<HttpResponse>
sendWithin(HttpClient& http, SyncRun& run, PushRequest request, std::function<void()> onWire = {})
{
    HttpRequest call;
    call.method = std::move(request.method);
    call.path = std::move(request.path);
    call.body = std::move(request.body);
    call.whenSent = onWire;
    // Told again as the call ends, answered or failed: a call that failed before going out told nobody.
    const auto ended = qScopeGuard([&onWire] {
        if (onWire)
            onWire();
    });
    co_return co_await sendInRun(http, run, std::move(call));
}

} // namespace

QCoro::Task<SentRecord> sendRecord(PushPass& pass, qsizetype index, PreparedRecord& prepared)
{
    const PendingSync& record = pass.records.at(index);
    SentRecord sent {record, prepared.request->path};
    try {
        // What was prepared goes as it is, not copied: nothing below reads the request again. The next record is
        // made ready once this one has gone out whole, while the server answers: the thread is not busy while
        // the request is still being handed to the connection.
        const RequestOnWire onWire(pass.turns.get());
        QCoro::Task<HttpResponse> sending
            = sendWithin(pass.http, pass.run, std::move(*prepared.request), onWire.signal());
        co_await onWire;
        QCoro::Task<> preparing = prepareAhead(pass, index + 1);
        co_await std::move(preparing);
        sent.response = co_await std::move(sending);
    } catch (const HttpException& error) {
        sent.failure = error;
    }
    if (!sent.failure || !pass.member.updatesWhenCreateRefused || record.operation != createOperation
        || statusOf(*sent.failure) != 409 || serverHoldsTheRow(*sent.failure, record))
        co_return sent;
    sent.answered.operation = QStringLiteral("update");
    const std::optional<PushRequest> update = pass.member.requestFor(sent.answered, Json::object());
    if (!update)
        co_return sent;
    AppLogger::i(QStringLiteral("Sync: the server already has %1 %2; its values follow as an update")
                     .arg(pass.member.entityType, record.entityId));
    sent.failure.reset();
    sent.path = update->path;
    try {
        sent.response = co_await sendWithin(pass.http, pass.run, *update);
    } catch (const HttpException& error) {
        sent.failure = error;
    }
    co_return sent;
}

} // namespace ledrovo::pushloop
