#pragma once

// Turns a repository's watched query (results delivered to callbacks until a context object is deleted) into a
// Stream that a stream provider subscribes to; cancelling the subscription deletes the context and so ends the
// query.
//
//     return watchedStream<QList<Account>>(repository, [tenantId](const AccountRepository& accounts,
//                                                                  QObject* context, auto onData, auto onError) {
//         accounts.watchAccounts(tenantId, context, onData, onError);
//     });
//
// tenantWatchedStream does the same for the current tenant's rows, and gives one empty value without a tenant:
//
//     return tenantWatchedStream<QList<Warehouse>>(ref, inventoryRepositoryProvider,
//                                                  &InventoryRepository::watchWarehouses);

#include "platform/sql/Database.h"
#include "platform/state/Stream.h"
#include "providers/DatabaseProviders.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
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

// `watch` is called as watch(repository, tenantId, context, onData, onError): a repository's watch method, or a
// callable that adds its own arguments. The builder watches the tenant and the repository before it returns, as
// every builder must while its Ref is valid.
template <typename T, typename Repository, typename Watch>
Stream<T> tenantWatchedStream(Ref& ref, const Provider<std::shared_ptr<Repository>>& repositoryProvider, Watch watch)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<Repository> repository = ref.watch(repositoryProvider);
    if (!tenantId)
        return Stream<T>::just({});
    return watchedStream<T>(
        repository,
        [tenantId = *tenantId, watch](const Repository& source, QObject* context, auto onData, auto onError) {
            std::invoke(watch, source, tenantId, context, onData, onError);
        });
}

} // namespace ledrovo
