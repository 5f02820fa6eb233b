/*
 * Refuses a pulled journal entry whose two sides differ, with a note that quotes the entry and
 * both sums; an empty result raises no objection. Nothing is read from the database.
 */
#include "data/sync/PulledEntryFigures.h"

#include "platform/money/Money.h"

namespace ledrovo
{

PulledCheck<Transaction> checkPulledEntry(sql::Executor&,
                                          pagedecimals::Lookup&,
                                          const ServerRow<Transaction>& server,
                                          const std::optional<Transaction>& local)
{
    if (local)
        return {};
    Money::Amount debits = Money::Amount::zero(Money::ledgerDecimals);
    Money::Amount credits = Money::Amount::zero(Money::ledgerDecimals);
    for (const Json& line : serverjson::listOf(server.source, "lines")) {
        serverjson::requireObject(line, "A server line");
        // Each figure is held at the ledger's unit before it is added, so rounding happens per
        // line and not on the sum. A side the line leaves out counts as 0.0.
        debits += Money::held(serverjson::numberOr(line, "debit", 0.0), Money::ledgerDecimals);
        credits += Money::held(serverjson::numberOr(line, "credit", 0.0), Money::ledgerDecimals);
    }
    // With no lines to add, both sums stay zero and the entry passes.
    if (debits == credits)
        return {};
    const std::optional<QString> number = server.row.transactionNumber.value();
    const QString named = ErrorMessages::bounded(number ? *number : server.id, quotedValueLimit);
    return {QStringLiteral("وصل من الخادم القيد «%1» ومدينه %2 ودائنه %3؛ القيد غير متوازن فلم يُسجَّل في هذا الجهاز.")
                .arg(named, QString::fromStdString(debits.text()), QString::fromStdString(credits.text())),
            std::nullopt};
}

} // namespace ledrovo
