#pragma once

// Turns a repository's watched query (results delivered to callbacks until a context object is deleted) into a
// Stream that a stream provider subscribes to; cancelling the subscription deletes the context and so ends the
// query.
//
//     return watchedStream<QList<Account>>(repository, [tenantId](const AccountRepository& accounts,
//                                                                  QObject* context, auto onData, auto onError) {
//         accounts.watchAccounts(tenantId, context, onData, onError);
//     });

#include "platform/sql/Database.h"
#include "platform/state/Stream.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace ledrovo
{

template <typename T, typename Source, typename Watch>
Stream<T> watchedStream(std::shared_ptr<Source> source, Watch watch)
{
    return Stream<T>([source, watch](typename Stream<T>::Listener listener) {
        auto* context = new QObject;
        const QPointer<QObject> guard(context);
        std::function<void(const T&)> onData = [onData = listener.onData](const T& value) {
            if (onData)
                onData(value);
        };
        std::function<void(const QString&)> onError = [onError = listener.onError](const QString& message) {
            if (!onError)
                return;
            // The failure itself where the database tells it, so the error mapper can word it; the message else.
            std::exception_ptr failure = sql::watchedFailure();
            onError(failure ? failure : std::make_exception_ptr(std::runtime_error(message.toStdString())));
        };
        watch(*source, context, onData, onError);
        // The source stays alive until the query has stopped.
        return StreamSubscription([guard, source] { delete guard.data(); });
    });
}

} // namespace ledrovo
