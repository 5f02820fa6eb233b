/*
 * Turns the table descriptions into the lists a sync run works through: groups to push, groups to
 * pull from the change feed, and two snapshot pulls. Order carries the meaning, since a row has to
 * come after the rows it names. The lists hold no state and are built afresh on each call. The
 * last function uses the same members differently, joining their tenant queries into one SQL
 * expression.
 */
#include "data/sync/SyncedTables.h"

namespace ledrovo::syncedtables
{

// queueUnsyncedRows walks this list too, so a table left out is neither pushed nor requeued.
// Contacts and products name accounts, and debts name contacts, hence their places.
QList<PushGroup> pushOrder()
{
    return {
        {{syncedMember(accounts())}},
        {{syncedMember(contacts())}},
        {{syncedMember(products())}},
        {{syncedMember(warehouses()), syncedMember(inventoryCategories()), syncedMember(inventoryItems())}},
        {{syncedMember(invoices())}},
        // Payments wait for their debts: a debt the server has not got yet would refuse them.
        {{syncedMember(debts()), syncedMember(debtPayments())}},
        {{syncedMember(exchangeRates())}},
        // The entries go even when the journals stopped: each stops on its own.
        {{syncedMember(journals()), syncedMember(transactions())}, false},
    };
}

QList<PullGroup> feedPulls()
{
    // The type names come from the members, in their order: the debts group gets "debt",
    // "debt_payment".
    const auto group = [](QList<SyncedMember> members, bool typeRequired) {
        PullGroup pull {{}, typeRequired, std::move(members)};
        // Reads pull.members because `members` has just been moved from.
        for (const SyncedMember& member : pull.members)
            pull.entityTypes.append(member.entityType);
        return pull;
    };
    return {
        group({syncedMember(contacts())}, false),
        group({syncedMember(products())}, false),
        group({syncedMember(invoices())}, false),
        // Payments after their debts, warehouses and categories before the items that name them.
        group({syncedMember(debts()), syncedMember(debtPayments())}, true),
        group({syncedMember(warehouses()), syncedMember(inventoryCategories()), syncedMember(inventoryItems())}, true),
        group({syncedMember(exchangeRates())}, true),
    };
}

PullGroup accountSnapshot()
{
    return PullGroup {{QStringLiteral("account")}, true, {syncedMember(accounts())}, true};
}

PullGroup entrySnapshot()
{
    // Journals first: the entries name them.
    return PullGroup {{QStringLiteral("transaction"), QStringLiteral("journal")},
                      true,
                      {syncedMember(journals()), syncedMember(transactions())},
                      true};
}

// Both arguments are pasted in as SQL text, not bound, so they must be expressions such as column
// names, never data.
QString tenantOfRecordSql(const QString& type, const QString& id)
{
    // Stock movements are in no push group but are listed here, because the queue can still hold
    // records of them. A type missing from this list yields NULL, as the CASE has no ELSE.
    const QList<SyncedMember> members {syncedMember(accounts()),
                                       syncedMember(journals()),
                                       syncedMember(transactions()),
                                       syncedMember(contacts()),
                                       syncedMember(products()),
                                       syncedMember(invoices()),
                                       syncedMember(debts()),
                                       syncedMember(debtPayments()),
                                       syncedMember(exchangeRates()),
                                       syncedMember(warehouses()),
                                       syncedMember(inventoryCategories()),
                                       syncedMember(inventoryItems()),
                                       syncedMember(inventoryMovements())};
    QString cases;
    // With the id expression entity_id, contacts add: WHEN 'contact' THEN (their tenant query for
    // entity_id).
    for (const SyncedMember& member : members)
        cases += QStringLiteral(" WHEN '%1' THEN (%2)").arg(member.entityType, member.tenantOf(id));
    return QStringLiteral("CASE %1%2 END").arg(type, cases);
}

} // namespace ledrovo::syncedtables
