/*
 * Holds the state of a journal-entry form and turns it into a stored entry. An edit copies the
 * state, changes the copy and publishes it with setState; edits to the entry's content also drop
 * storedDraftId, because a draft stored earlier no longer matches. save runs its checks, raises
 * isSaving and gives a snapshot to _store, which settles the journal, creates the entry and posts
 * it unless a draft was asked for. Between those steps _store writes the journal and draft ids
 * into the state, so a retry continues where a failure stopped. Both coroutines watch the notifier
 * through a QPointer, as it may be destroyed while they wait.
 */
#include "providers/transactions/TransactionFormNotifier.h"

#include "data/database/tables/TextLimits.h"
#include "data/errors/DataError.h"
#include "data/errors/ErrorMessages.h"
#include "platform/money/Money.h"
#include "platform/services/Clock.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"
#include "providers/DatabaseProviders.h"
#include "providers/RepositoryProviders.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>
#include <stdexcept>

namespace ledrovo
{

namespace
{

QString transactionFormNotifierText(const char* source)
{
    return QCoreApplication::translate("TransactionFormScreen", source);
}

// Empty text is no amount; anything else must read as a number that is not below zero.
std::optional<QString> amountError(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(typed);
    // Asked before the amount itself is looked at, so an oversized number gets its own message.
    if (reading.problem == InputLimits::AmountProblem::TooLarge)
        return InputLimits::tooLargeAmountMessage();
    const std::optional<double> amount = reading.amount;
    if (!amount)
        return transactionFormNotifierText("أدخل رقماً صحيحاً");
    if (*amount < 0)
        return transactionFormNotifierText("لا يقبل مبلغ سالب");
    return std::nullopt;
}

// The typed amount held at the ledger's unit, as the entry is saved and the field shows it once left: "100.004" is
// 100.00.
double amountOf(const QString& typed)
{
    // Unreadable, zero and negative text all give 0.0 here, without a message: "-5" counts as
    // nothing in the totals while typing, and amountError names the problem on save.
    const std::optional<Money::Amount> amount = InputLimits::readTypedMoney(typed, Money::ledgerDecimals);
    return amount && amount->isPositive() ? amount->toDouble() : 0.0;
}

// The member pointer picks the side to add up. Each value is brought to the ledger's decimals
// before it is added, because sums of plain doubles drift: 0.1 + 0.2 is not equal to 0.3.
Money::Amount sideTotal(const QList<TransactionFormLine>& lines, double TransactionFormLine::*side)
{
    Money::Amount total = Money::Amount::zero(Money::ledgerDecimals);
    for (const TransactionFormLine& line : lines)
        total += Money::held(line.*side, Money::ledgerDecimals);
    return total;
}

// Trimming only decides whether there is any text; the value goes back as typed. " rent " stays "
// rent ", while "  " becomes none.
std::optional<QString> nonEmpty(const QString& value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

} // namespace

double TransactionFormState::totalDebit() const
{
    return sideTotal(lines, &TransactionFormLine::debit).toDouble();
}

double TransactionFormState::totalCredit() const
{
    return sideTotal(lines, &TransactionFormLine::credit).toDouble();
}

bool TransactionFormState::isBalanced() const
{
    // Compares the held amounts, not the doubles that totalDebit and totalCredit return. An
    // untouched form has 0 on both sides and is still not balanced, as the debit must be positive.
    const Money::Amount debit = sideTotal(lines, &TransactionFormLine::debit);
    return debit.isPositive() && debit == sideTotal(lines, &TransactionFormLine::credit);
}

// Starts with two blank lines, the number removeLine will not go below. With a stored entry the
// refusal shows from the start, and save tests storedEntryId again, so clearing the message does
// not open the form for saving.
TransactionFormNotifier::TransactionFormNotifier(ProviderContainer& container,
                                                 std::optional<QString> storedEntryId,
                                                 QObject* parent)
    : StateNotifier(TransactionFormState {.transactionDate = Clock::now(),
                                          .lines = {{}, {}},
                                          .errorMessage
                                          = storedEntryId ? std::optional<QString>(storedEntryRefusal()) : std::nullopt,
                                          .storedEntryId = storedEntryId})
    , _container(container)
{
    setParent(parent);
}

// Static because the constructor calls it while preparing the base class's state, before this
// object's own members exist.
QString TransactionFormNotifier::storedEntryRefusal()
{
    return QCoreApplication::translate("TransactionFormScreen", "القيد محفوظ ولا يُعدَّل: يُصحَّح بقيد جديد من قائمة القيود");
}

void TransactionFormNotifier::setTransactionDate(const QDateTime& date)
{
    TransactionFormState next = state();
    next.transactionDate = date;
    // A draft stored earlier holds the old date. If its id stayed, the next save would only post
    // that draft and this change would be lost; the other content edits reset it for the same
    // reason.
    next.storedDraftId.reset();
    setState(std::move(next));
}

void TransactionFormNotifier::setDescription(const QString& value)
{
    TransactionFormState next = state();
    next.description = value;
    next.storedDraftId.reset();
    setState(std::move(next));
}

void TransactionFormNotifier::setReference(const QString& value)
{
    TransactionFormState next = state();
    next.reference = value;
    next.storedDraftId.reset();
    setState(std::move(next));
}

void TransactionFormNotifier::addLine()
{
    TransactionFormState next = state();
    next.lines.append(TransactionFormLine {});
    next.storedDraftId.reset();
    setState(std::move(next));
}

void TransactionFormNotifier::removeLine(int position)
{
    // With three lines, positions 0 to 2 can be removed; with two, none can. A refused call leaves
    // the state unpublished.
    if (state().lines.size() <= minimumLines || position < 0 || position >= state().lines.size())
        return;
    TransactionFormState next = state();
    next.lines.removeAt(position);
    next.storedDraftId.reset();
    setState(std::move(next));
}

// The shared path of the line setters. A position out of range changes nothing; otherwise the
// callback gets a reference into the copied state. It runs before this method returns, so the
// setters' lambdas may capture their locals by reference.
void TransactionFormNotifier::_editLine(int position, const std::function<void(TransactionFormLine&)>& edit)
{
    if (position < 0 || position >= state().lines.size())
        return;
    TransactionFormState next = state();
    edit(next.lines[position]);
    next.storedDraftId.reset();
    setState(std::move(next));
}

void TransactionFormNotifier::setAccount(int position, const std::optional<QString>& chosenId)
{
    // A copy: the id may live in the state that this edit replaces.
    const std::optional<QString> accountId = chosenId;
    _editLine(position, [&accountId](TransactionFormLine& line) {
        line.accountId = accountId;
        // Taking the account away leaves an existing error standing; only choosing one clears it.
        if (accountId)
            line.accountError.reset();
    });
}

// A line carries one side. Typing "50" over a credit of 20 sets the debit to 50 and empties the
// credit with its text and error; typing "0" or "abc" leaves the credit alone. The text is copied
// first because it may belong to the state being replaced.
void TransactionFormNotifier::setDebitText(int position, const QString& edited)
{
    const QString typed = edited;
    _editLine(position, [&typed](TransactionFormLine& line) {
        line.debitText = typed;
        line.debit = amountOf(typed);
        line.debitError.reset();
        if (line.debit > 0) {
            line.credit = 0.0;
            line.creditText.clear();
            line.creditError.reset();
        }
    });
}

// Mirrors setDebitText. As a positive amount on one side zeroes the other, these two setters never
// leave a line with both above zero.
void TransactionFormNotifier::setCreditText(int position, const QString& edited)
{
    const QString typed = edited;
    _editLine(position, [&typed](TransactionFormLine& line) {
        line.creditText = typed;
        line.credit = amountOf(typed);
        line.creditError.reset();
        if (line.credit > 0) {
            line.debit = 0.0;
            line.debitText.clear();
            line.debitError.reset();
        }
    });
}

void TransactionFormNotifier::setLineDescription(int position, const QString& edited)
{
    const QString value = edited;
    _editLine(position, [&value](TransactionFormLine& line) { line.description = value; });
}

// Keeps storedDraftId, since the content is unchanged: after a failed posting the message can be
// dismissed and the next save still posts the same draft.
void TransactionFormNotifier::clearError()
{
    TransactionFormState next = state();
    next.errorMessage.reset();
    setState(std::move(next));
}

// Works on the caller's copy, which save publishes when the answer is false. It does not stop at
// the first bad line, so all errors show together and old ones are replaced. An account is
// required even on a blank line, so an unused third line stops the save.
bool TransactionFormNotifier::_validate(TransactionFormState& next) const
{
    bool isValid = true;
    for (TransactionFormLine& line : next.lines) {
        line.accountError
            = line.accountId ? std::nullopt : std::optional<QString>(transactionFormNotifierText("اختر الحساب"));
        line.debitError = amountError(line.debitText);
        line.creditError = amountError(line.creditText);
        isValid = isValid && !line.accountError && !line.debitError && !line.creditError;
    }
    return isValid;
}

QCoro::Task<std::optional<QString>> TransactionFormNotifier::save(bool asDraft)
{
    if (state().isSaving)
        co_return std::nullopt;
    TransactionFormState next = state();
    // The book changes no stored entry: a save here would store a second one.
    if (next.storedEntryId) {
        next.errorMessage = storedEntryRefusal();
        setState(std::move(next));
        co_return std::nullopt;
    }
    if (!_validate(next)) {
        setState(std::move(next));
        co_return std::nullopt;
    }
    qsizetype validLines = 0;
    // A line with an account but no amount passes _validate yet is not counted here: a debit of
    // 100 beside such a line gives 1 and stops the save.
    for (const TransactionFormLine& line : next.lines)
        validLines += line.accountId && (line.debit > 0 || line.credit > 0) ? 1 : 0;
    if (validLines < 2) {
        next.errorMessage = transactionFormNotifierText("يجب إدخال سطرين على الأقل");
        setState(std::move(next));
        co_return std::nullopt;
    }
    // 100 against 60 + 40 passes, 100 against 99.99 does not. Lines without an amount add nothing
    // to either side, so leaving them out in _store keeps the balance.
    if (!next.isBalanced()) {
        next.errorMessage = transactionFormNotifierText("القيد غير متوازن. يجب أن يكون المدين = الدائن");
        setState(std::move(next));
        co_return std::nullopt;
    }
    // The texts as their columns take them, as stored: kept as typed.
    std::optional<QString> tooLong
        = InputLimits::textLengthError(next.description, textLimit<Transaction>("description"));
    if (!tooLong)
        tooLong = InputLimits::textLengthError(next.reference, textLimit<Transaction>("reference"));
    // The first text found too long supplies the message; later ones are not measured.
    for (const TransactionFormLine& line : next.lines) {
        if (!tooLong)
            tooLong = InputLimits::textLengthError(line.description, textLimit<TransactionLine>("description"));
    }
    if (tooLong) {
        next.errorMessage = *tooLong;
        setState(std::move(next));
        co_return std::nullopt;
    }
    // No co_await lies between the isSaving test at the top and this line, so a second press
    // cannot slip in between.
    next.isSaving = true;
    next.errorMessage.reset();
    // Copied, not moved: next is still needed as the snapshot for _store. Edits made while the
    // save runs do not reach the entry being stored.
    setState(next);

    QPointer<TransactionFormNotifier> self(this);
    QString storedId;
    try {
        storedId = co_await _store(next, asDraft);
    } catch (const std::exception& error) {
        if (self) {
            // Read afresh because _store may have written journalId and storedDraftId since.
            // Publishing next instead would lose them, and a retry would store a second entry.
            TransactionFormState failed = state();
            failed.isSaving = false;
            failed.errorMessage = ErrorMessages::report(QStringLiteral("Saving an entry failed"), error);
            setState(std::move(failed));
        }
        throw;
    }
    if (self) {
        TransactionFormState done = state();
        done.isSaving = false;
        // The id serves only a retry of a failed posting; left here, it would make the next save
        // take this finished entry for a pending draft.
        done.storedDraftId.reset();
        setState(std::move(done));
    }
    co_return storedId;
}

// Takes the form by value so that the coroutine owns it across its waits. What it throws reaches
// the catch in save.
QCoro::Task<QString> TransactionFormNotifier::_store(TransactionFormState form, bool asDraft)
{
    QPointer<TransactionFormNotifier> self(this);
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!tenantId)
        throw DataRefusal(DataErrorKind::NoTenant, "No tenant selected");
    // Both container reads come before the first wait, and the shared pointer keeps the repository
    // alive through the later ones.
    const std::shared_ptr<TransactionRepository> repository = _container.read(transactionRepositoryProvider);

    QString entryId;
    if (form.storedDraftId) {
        // The draft is already stored: only its posting is left.
        entryId = *form.storedDraftId;
    } else {
        // The journal is the one this form already settled on, else the tenant's first, else a new
        // general journal.
        std::optional<QString> journalId = form.journalId;
        if (!journalId) {
            QString tenant = *tenantId;
            const QList<Journal> journals = co_await repository->getJournals(tenant);
            if (!journals.isEmpty())
                journalId = journals.first().id;
        }
        if (!journalId) {
            NewJournal general {.tenantId = *tenantId,
                                .code = QStringLiteral("GJ"),
                                .nameEn = QStringLiteral("General Journal"),
                                .nameAr = QStringLiteral("اليومية العامة")};
            const Journal created = co_await repository->createJournal(general);
            journalId = created.id;
        }
        // Recorded before the entry is created, so a retry after a failure there reuses this
        // journal.
        if (self) {
            TransactionFormState withJournal = state();
            withJournal.journalId = journalId;
            setState(std::move(withJournal));
        }
        NewTransaction entry {.tenantId = *tenantId,
                              .journalId = *journalId,
                              .transactionDate = form.transactionDate,
                              .description = nonEmpty(form.description),
                              .reference = nonEmpty(form.reference)};
        for (const TransactionFormLine& line : form.lines) {
            if (line.accountId && (line.debit > 0 || line.credit > 0))
                entry.lines.append(TransactionLineInput {.accountId = *line.accountId,
                                                         .debit = line.debit,
                                                         .credit = line.credit,
                                                         .description = nonEmpty(line.description)});
        }
        const TransactionWithLines stored = co_await repository->createTransaction(entry);
        entryId = stored.transaction.id;
        // Leaves before the id is recorded: a draft that was asked for is finished, not waiting to
        // be posted.
        if (asDraft)
            co_return entryId;
        // Must come before postTransaction. If posting throws, the next save finds the id, skips
        // the creation and only posts.
        if (self) {
            TransactionFormState withDraft = state();
            withDraft.storedDraftId = entryId;
            setState(std::move(withDraft));
        }
    }
    // When a draft is asked for and one is already stored, nothing is written and its id is simply
    // returned.
    if (!asDraft) {
        QString postedId = entryId;
        co_await repository->postTransaction(postedId);
    }
    co_return entryId;
}

} // namespace ledrovo
