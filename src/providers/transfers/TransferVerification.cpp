/*
 * Takes a hand-typed bank transfer through a row of checks and stores it if none objects,
 * answering with one Outcome. The text checks come first, so the repository is not asked about
 * input that would be refused anyway. Duplicate can come from two places: the lookup before the
 * store, and the store itself.
 */
#include "providers/transfers/TransferVerification.h"

#include "data/database/tables/TextLimits.h"
#include "data/errors/DataError.h"
#include "data/errors/ErrorMessages.h"
#include "platform/services/AppLogger.h"
#include "platform/text/Formatters.h"
#include "platform/text/IdentifyingText.h"
#include "platform/text/InputLimits.h"
#include "providers/RepositoryProviders.h"

#include <exception>

namespace ledrovo::TransferVerification
{

QCoro::Task<Outcome> verify(ProviderContainer& container, TypedTransfer typed)
{
    // The trimmed text is what gets measured, looked up and stored.
    const QString reference = typed.referenceText.trimmed();
    // Counted as compared: a blank or an invisible character is no character of the number.
    if (IdentifyingText::normalForm(reference).size() < minimumReferenceLength)
        co_return Outcome {.kind = Kind::InvalidReference};
    const std::optional<double> amount = Formatters::parseTypedAmount(typed.amountText);
    // Unreadable text, "0" and "-5" all end here.
    if (!amount || *amount <= 0.0)
        co_return Outcome {.kind = Kind::InvalidAmount};
    std::optional<QString> tooLong
        = InputLimits::textLengthError(reference, textLimit<BankTransaction>("referenceNumber"));
    if (!tooLong)
        tooLong = InputLimits::textLengthError(typed.notesText, textLimit<BankTransaction>("notes"));
    if (tooLong)
        co_return Outcome {.kind = Kind::Failed, .errorText = *tooLong};
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    if (!tenantId)
        co_return Outcome {};
    std::shared_ptr<BankTransactionRepository> transfers = container.read(bankTransactionRepositoryProvider);

    try {
        // Copies to be moved from, since the tenant and the reference are needed again for the
        // record below.
        QString tenant = *tenantId;
        QString checked = reference;
        if (co_await transfers->isReferenceUsed(std::move(tenant), std::move(checked)))
            co_return Outcome {.kind = Kind::Duplicate};
    } catch (const std::exception& error) {
        // Only logged. Without an answer on duplicates nothing may be stored, so the default
        // Outcome, NothingDone, goes back.
        AppLogger::e(QStringLiteral("Transfer reference check failed"), error);
        co_return Outcome {};
    }

    // Notes are kept untrimmed, and only completely empty text becomes none.
    NewBankTransaction transfer {
        .tenantId = *tenantId,
        .amount = *amount,
        .referenceNumber = reference,
        .invoiceId = typed.invoiceId,
        .debtId = typed.debtId,
        .notes = typed.notesText.isEmpty() ? std::nullopt : std::optional<QString>(typed.notesText),
    };
    // Kept apart from the lookup's try because a failure here is told to the user through
    // errorText.
    try {
        const BankTransaction stored = co_await transfers->createTransaction(std::move(transfer));
        co_return Outcome {.kind = Kind::Stored, .transfer = stored};
    } catch (const std::exception& error) {
        // The same number stored by a press that ran alongside this one since the check.
        if (const DataErrorInfo* refusal = dataErrorOf(error);
            refusal && refusal->kind() == DataErrorKind::TransferReferenceUsed)
            co_return Outcome {.kind = Kind::Duplicate};
        // Any other failure gives the reported message instead of an exception.
        co_return Outcome {.kind = Kind::Failed,
                           .errorText
                           = ErrorMessages::report(QStringLiteral("Storing a verified transfer failed"), error)};
    }
}

} // namespace ledrovo::TransferVerification
