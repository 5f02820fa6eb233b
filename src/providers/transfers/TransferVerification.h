#pragma once

// The check of a customer's bank transfer typed in by hand: the operation number and the amount are
// checked, a number the tenant recorded before, however it is typed (other digits, blanks, invisible characters:
// IdentifyingText), is refused as a possible fraud, and otherwise the transfer is stored as verified by hand, as
// typed. The screen only shows the outcome.
//
//     const TransferVerification::Outcome outcome = co_await TransferVerification::verify(container, typed);
//     if (outcome.kind == TransferVerification::Kind::Stored) showSuccess(*outcome.transfer);

#include "data/database/tables/BankTransactions.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace ledrovo
{
class ProviderContainer;
} // namespace ledrovo

namespace ledrovo::TransferVerification
{

// Operation numbers shorter than this in their normal form are refused; any characters but blanks and invisible
// ones count.
inline constexpr int minimumReferenceLength = 9;

struct TypedTransfer
{
    QString referenceText {};
    QString amountText {};
    QString notesText {};
    std::optional<QString> invoiceId {};
    std::optional<QString> debtId {};
};

enum class Kind
{
    InvalidReference,
    InvalidAmount,
    // No tenant, or the duplicate check itself failed: nothing is said and nothing stored.
    NothingDone,
    Duplicate,
    Stored,
    Failed,
};

struct Outcome
{
    Kind kind = Kind::NothingDone;
    std::optional<BankTransaction> transfer {}; // with Stored
    QString errorText {}; // with Failed
};

QCoro::Task<Outcome> verify(ProviderContainer& container, TypedTransfer typed);

} // namespace ledrovo::TransferVerification
