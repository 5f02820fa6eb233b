#include "data/repositories/ContactRepository.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent>

// Every shape below keeps the rule; a few look like breaking it.
QCoro::Task<> keepsTheRule(ledrovo::ContactRepository& contacts, QString id, QStringList ids, int index)
{
    // co_await run([id] { return id; });  (comments do not count)
    const char* text = "co_await run([id] { return id; }); {";
    const char brace = '{';
    constexpr long long many = 1'000'000;
    /* co_await f(Draft {}); a block comment, over
       two lines { */
    const auto contact = co_await contacts.getContact(id);
    co_await contacts.getContact(QString::number(index));
    co_await contacts.getContact(ids[index]);
    const QString& fallback = ids.constFirst();
    co_await contacts.getContact(index > 0 ? id : fallback);
    auto copy = [id] { return id; };
    const QString copied = co_await QtConcurrent::run(copy);
    ledrovo::ContactDraft draft {.name = id, .phone = {}};
    co_await contacts.createContact(draft);
    if (co_await contacts.exists(id)) {
        ledrovo::ContactDraft other {.name = id, .phone = {}};
    }
    while (!co_await contacts.exists(id)) {
        ids.append(id);
    }
    for (const auto& found : co_await contacts.getContacts()) {
        ids.append(found.id);
    }
    for (const QString key : {id, fallback})
        co_await contacts.getContact(key);
    auto load = [&contacts, id]() -> QCoro::Task<> { co_await contacts.getContact(id); };
    co_await load();
    const bool is_co_awaited = text && brace && many;
}
