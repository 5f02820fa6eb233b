#pragma once

// The state and actions of the journal-entry form, without widgets: the header fields, the lines as typed, the
// totals and balance test, and the save that stores the entry (and posts it) through the transaction
// repository. Tests drive it directly; the form screen renders it.

#include "platform/state/StateNotifier.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ledrovo
{

class ProviderContainer;

struct TransactionFormLine
{
    std::optional<QString> accountId {};
    // What the user typed; empty or unreadable text counts as 0 in the totals.
    QString debitText {};
    QString creditText {};
    double debit = 0.0;
    double credit = 0.0;
    QString description {};
    // Set by a save that stopped on this line.
    std::optional<QString> accountError {};
    std::optional<QString> debitError {};
    std::optional<QString> creditError {};
};

struct TransactionFormState
{
    QDateTime transactionDate {};
    QString description {};
    QString reference {};
    QList<TransactionFormLine> lines {};
    bool isSaving = false;
    std::optional<QString> errorMessage {};
    // The journal an earlier save of this form found or created.
    std::optional<QString> journalId {};
    // A draft this form stored whose posting then failed; the next save posts it instead of storing another.
    std::optional<QString> storedDraftId {};
    // The stored entry the form was opened on: the book changes no stored entry, so such a form saves nothing.
    std::optional<QString> storedEntryId {};

    double totalDebit() const;
    double totalCredit() const;
    // Balanced when something is debited and the totals balance by the rule the save checks (Money::isBalanced at
    // the ledger's decimals).
    bool isBalanced() const;
};

class TransactionFormNotifier : public StateNotifier<TransactionFormState>
{
    Q_OBJECT

public:
    static constexpr int minimumLines = 2;

    // Opened on a stored entry, the form offers no save: saving answers none and tells storedEntryRefusal().
    explicit TransactionFormNotifier(ProviderContainer& container,
                                     std::optional<QString> storedEntryId = std::nullopt,
                                     QObject* parent = nullptr);

    static QString storedEntryRefusal();

    void setTransactionDate(const QDateTime& date);
    void setDescription(const QString& text);
    void setReference(const QString& text);
    void addLine();
    // Refused while the form has only the minimum number of lines.
    void removeLine(int position);
    void setAccount(int position, const std::optional<QString>& accountId);
    void setDebitText(int position, const QString& text);
    void setCreditText(int position, const QString& text);
    void setLineDescription(int position, const QString& text);
    void clearError();

    // Checks the form and stores the entry, posting it unless `asDraft`. Answers the stored entry's id, or none
    // when a check stopped the save (the reason is in the state, next to its field or in the error message).
    // A failure of the store sets the error message and is rethrown; what the user typed stays.
    QCoro::Task<std::optional<QString>> save(bool asDraft);

private:
    bool _validate(TransactionFormState& next) const;
    QCoro::Task<QString> _store(TransactionFormState form, bool asDraft);
    void _editLine(int position, const std::function<void(TransactionFormLine&)>& edit);

    ProviderContainer& _container;
};

} // namespace ledrovo
