/*
 * Creates invoices, records payments and status changes on them, links them to journal entries and
 * debts, and reads them back whole, watched or summed up. Most operations come in pairs: one
 * returns a task, reads the clock and hands a copy of the repository to the database; the other
 * takes an executor and a time, does the work, and can join a transaction its caller has open. A
 * new invoice passes through line checks, totals, numbering, the inserts and the sync queue, in
 * that order. Payments and status changes update the row and queue the same changes, while the two
 * links only mark the row unsynced.
 */
#include "data/repositories/InvoiceRepository.h"

#include "data/database/AppDatabase.h"
#include "data/errors/DataError.h"
#include "data/repositories/AmountChecks.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/sync/PullRequest.h"
#include "data/sync/PushLoop.h"
#include "data/sync/QueuedRow.h"
#include "data/sync/ServerJson.h"
#include "data/sync/SyncedTables.h"
#include "data/sync/VersionedUpsert.h"
#include "platform/money/Money.h"
#include "platform/services/Clock.h"
#include "platform/text/InputLimits.h"

#include <QUuid>

#include <cmath>
#include <stdexcept>

namespace ledrovo
{

// These texts are stored in the rows and bound into the list reader's conditions, so changing one
// would stop invoices already stored under the old text from matching.
const QString InvoiceRepository::draftStatus = QStringLiteral("draft");
const QString InvoiceRepository::partialStatus = QStringLiteral("partial");
const QString InvoiceRepository::paidStatus = QStringLiteral("paid");
const QString InvoiceRepository::unpaidStatus = QStringLiteral("unpaid");

namespace
{

// Recognised when rows are read or counted, but not written by createInvoice, which stores such an
// invoice under salesType.
const QString legacySalesType = QStringLiteral("sale");
// A minimum width, not a limit: 42 becomes "00042", while 123456 keeps its six digits.
constexpr int counterDigits = 5;

// Names both invoices and their lines. The id is made here rather than by the database, so lines
// can refer to their invoice, and both can be queued, without reading a key back.
QString newInvoiceRowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The invoice totals and each stored line total both start from this conversion, so they work on
// the same figures. The order of the values must follow the fields of Money::LineFigures.
Money::LineFigures figuresOf(const InvoiceLineInput& line)
{
    return {line.quantity, line.unitPrice, line.discountPercent, line.taxPercent};
}

// Expects lines that checkLines has passed. A quantity of 10^7 at a price of 10^7 passes there,
// each being under 10^12, but its product of 10^14 is refused here.
Money::InvoiceTotals totalsOf(const QList<InvoiceLineInput>& lines, int decimals)
{
    QList<Money::LineFigures> figures;
    figures.reserve(lines.size());
    for (const InvoiceLineInput& line : lines)
        figures.append(figuresOf(line));
    const Money::InvoiceTotals totals = Money::invoiceTotals(figures, decimals);
    // Bounded lines can still multiply past the amount bound.
    if (!InputLimits::isWithinAmountBound(totals.subtotal) || !InputLimits::isWithinAmountBound(totals.tax)
        || !InputLimits::isWithinAmountBound(totals.total))
        throw InvalidInput(DataErrorKind::InvoiceTotalsTooLarge, "Invoice totals are too large");
    return totals;
}

std::string lineError(qsizetype index, const char* problem)
{
    return "Invoice line " + std::to_string(index + 1) + ": " + problem;
}

// The credit limit is no field of a line, so it shares the general text at the end with values
// outside the enum. Leaving out a default label lets a compiler that warns about unhandled
// enumerators point here when a field is added.
const char* fieldDetail(AmountField field)
{
    switch (field) {
    case AmountField::Quantity:
        return "the quantity must be a finite number, not negative, at most 10^12";
    case AmountField::UnitPrice:
        return "the unit price must be a finite number, not negative, at most 10^12";
    case AmountField::DiscountPercent:
        return "the discount must be between 0 and 100 percent";
    case AmountField::TaxPercent:
    case AmountField::TaxRate:
        return "the tax rate must be a finite number, not negative, at most 10^12";
    case AmountField::CreditLimit:
        break;
    }
    return "a number is out of its bounds";
}

} // namespace

InvoiceRepository::InvoiceRepository(AppDatabase& database, HttpClient* http)
    : _database(database)
    , _http(http)
    , _syncDao(database)
    , _invoices(database.invoices())
    , _lines(database.invoiceLines())
    , _contacts(database.contacts())
{
}

// An exact, case-sensitive match. The list totals use it too, to bring both spellings into one
// group.
bool InvoiceRepository::isSalesType(const QString& invoiceType)
{
    return invoiceType == salesType || invoiceType == legacySalesType;
}

// Works out the status for display and leaves the stored one alone. A draft with a journal entry
// and nothing paid shows as "unpaid"; without the entry it stays "draft", and "partial" or "paid"
// come back as stored. The list reader's shownStatusIs states the same rule in SQL, so the two
// must change together or the filter will disagree with the rows shown.
QString InvoiceRepository::shownStatus(const Invoice& invoice)
{
    const bool notYetPaid = invoice.status == draftStatus || invoice.status == QLatin1String("pending");
    if (notYetPaid && invoice.transactionId && invoice.paidAmount <= 0.0)
        return unpaidStatus;
    return invoice.status;
}

// Stops at the first fault, going line by line and, within a line, in the order of the array
// below. An empty list passes.
void InvoiceRepository::checkLines(const QList<InvoiceLineInput>& lines)
{
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const InvoiceLineInput& line = lines.at(index);
        const std::pair<AmountField, double> fields[] {{AmountField::Quantity, line.quantity},
                                                       {AmountField::UnitPrice, line.unitPrice},
                                                       {AmountField::DiscountPercent, line.discountPercent},
                                                       {AmountField::TaxPercent, line.taxPercent}};
        for (const auto& [field, value] : fields) {
            // Besides its English message the error carries three arguments: the line number from
            // 1, the field and the fault, the last two as enum numbers. Reordering AmountField or
            // AmountFault therefore changes what a reader of these arguments sees.
            if (const std::optional<AmountFault> fault = amountchecks::faultOf(field, value))
                throw InvalidInput(DataErrorKind::InvoiceLineInvalid,
                                   lineError(index, fieldDetail(field)),
                                   {QString::number(index + 1),
                                    QString::number(static_cast<int>(field)),
                                    QString::number(static_cast<int>(*fault))});
        }
    }
}

QCoro::Task<Invoice> InvoiceRepository::createInvoice(NewInvoice invoice)
{
    // The closure owns the input and a copy of the repository, because the work may run after this
    // call has returned. The time is that of the call, not of the moment the job gets its turn.
    return _database.transaction(
        [repository = *this, invoice = std::move(invoice), now = Clock::now()](sql::Executor& executor) {
            return repository.createInvoice(executor, invoice, now);
        });
}

Invoice InvoiceRepository::createInvoice(sql::Executor& executor, const NewInvoice& invoice, const QDateTime& now) const
{
    // Comes before any arithmetic, so the totals are worked from checked numbers only, and a
    // refused line leaves nothing written.
    checkLines(invoice.lines);
    const int decimals = CurrencyRepository::decimalsOf(executor, _database.currencies(), invoice.currency);
    const Money::InvoiceTotals totals = totalsOf(invoice.lines, decimals);
    // Only the sales spellings are brought together; any other type is stored as given.
    const QString type = isSalesType(invoice.invoiceType) ? salesType : invoice.invoiceType;
    const QString id = newInvoiceRowId();

    // Header, lines and queue entry belong to one transaction even when the caller's executor has
    // none open, so a failed line insert leaves no invoice without its lines.
    return executor.transaction([&](sql::Executor& inner) {
        // Picked in the same transaction as the insert that uses it, since the number is not
        // reserved in any other way.
        const QString number = generateInvoiceNumber(inner, invoice.tenantId, type, now);
        // The same companion is inserted and queued below, so the server is sent the values stored
        // here. An invoice starts as a draft with nothing paid, whatever its total; recordPayment
        // moves it on.
        const InvoicesCompanion header {
            .id = id,
            .tenantId = invoice.tenantId,
            .contactId = invoice.contactId,
            .invoiceNumber = number,
            .invoiceType = type,
            .invoiceDate = invoice.invoiceDate,
            .dueDate = invoice.dueDate,
            .subtotal = totals.subtotal,
            .taxAmount = totals.tax,
            .discountAmount = totals.discount,
            .totalAmount = totals.total,
            .paidAmount = 0.0,
            .currency = invoice.currency,
            .status = draftStatus,
            .notes = invoice.notes,
            .createdAt = now,
            .updatedAt = now,
        };
        inner.insert(_invoices, header);

        // Keeps the caller's order of lines, which getInvoiceWithLines sorts by when it reads them
        // back.
        qint64 lineOrder = 0;
        QList<InvoiceLinesCompanion> lines;
        for (const InvoiceLineInput& line : invoice.lines) {
            const InvoiceLinesCompanion row {
                .id = newInvoiceRowId(),
                .invoiceId = id,
                .itemId = line.itemId,
                .description = line.description,
                .quantity = line.quantity,
                // Held at the currency's unit, as every figure of the line is worked from it.
                .unitPrice = Money::rounded(line.unitPrice, decimals),
                .discountPercent = line.discountPercent,
                .taxPercent = line.taxPercent,
                .lineTotal = Money::lineAmounts(figuresOf(line), decimals).total,
                .lineOrder = lineOrder++,
                .accountId = line.accountId,
            };
            inner.insert(_lines, row);
            lines.append(row);
        }
        // Queued once the lines are gathered, so that header and lines go in together.
        queueRow(inner, _syncDao, syncedtables::invoices(), id, header, syncedtables::invoiceLines(), lines, now);
        // Read back rather than built from the companion, so the caller also gets the columns the
        // companion leaves unset.
        return readInvoice(inner, id);
    });
}

// Only looks up the next free number and does not reserve it: two calls with no invoice stored in
// between return the same one.
QCoro::Task<QString> InvoiceRepository::generateInvoiceNumber(QString tenantId, QString invoiceType)
{
    return _database.run([repository = *this, tenantId, invoiceType, now = Clock::now()](sql::Executor& executor) {
        return repository.generateInvoiceNumber(executor, tenantId, invoiceType, now);
    });
}

QString InvoiceRepository::generateInvoiceNumber(sql::Executor& executor,
                                                 const QString& tenantId,
                                                 const QString& invoiceType,
                                                 const QDateTime& now) const
{
    // Every type that is not a sale gets the "BILL-" stem. The year is that of `now`, not of the
    // invoice date.
    const bool sales = isSalesType(invoiceType);
    const QString stem = (sales ? QStringLiteral("INV-") : QStringLiteral("BILL-")) + QString::number(now.date().year())
        + QLatin1Char('-');

    // Counts the type's invoices of every year, deleted ones included, so the counter does not
    // restart in January. With 7 sales invoices stored, the first try in 2026 is INV-2026-00008.
    auto sameType = sql::select(_invoices).where(QStringLiteral("tenant_id = ?"), tenantId);
    if (sales)
        sameType.where(QStringLiteral("invoice_type IN (?, ?)"), salesType, legacySalesType);
    else
        sameType.where(QStringLiteral("invoice_type = ?"), invoiceType);

    // The count alone would hand out a number again once rows came from the server or went away;
    // the counter moves on past every number the tenant already has.
    qint64 counter = executor.count(sameType) + 1;
    // If INV-2026-00008 is taken, 00009 is tried next, and so on. The check covers all the
    // tenant's invoices of any type, deleted or not, and the loop ends because those are finite in
    // number.
    for (;; ++counter) {
        const QString number = stem + QString::number(counter).rightJustified(counterDigits, QLatin1Char('0'));
        const auto taken
            = sql::select(_invoices).where(QStringLiteral("tenant_id = ? AND invoice_number = ?"), tenantId, number);
        if (executor.count(taken) == 0)
            return number;
    }
}

QCoro::Task<Invoice> InvoiceRepository::recordPayment(QString invoiceId, double amount)
{
    // The paid amount is read, raised and written back in one transaction; otherwise two payments
    // at once could both start from the same old amount and one would be lost.
    return _database.transaction([repository = *this, invoiceId, amount, now = Clock::now()](sql::Executor& executor) {
        return repository.recordPayment(executor, invoiceId, amount, now);
    });
}

// Opens no transaction of its own, so a caller should pass an executor that is already inside one.
Invoice InvoiceRepository::recordPayment(sql::Executor& executor,
                                         const QString& invoiceId,
                                         double amount,
                                         const QDateTime& now) const
{
    // Refused before anything is read, because a NaN or infinity would spoil the stored paid
    // amount for every later payment.
    if (!std::isfinite(amount))
        throw InvalidInput(DataErrorKind::NumberNotFinite, "The payment amount must be a finite number");
    if (!InputLimits::isWithinAmountBound(amount))
        throw InvalidInput(DataErrorKind::AmountTooLarge, "The payment amount must be at most 10^12");
    const Invoice invoice = readInvoice(executor, invoiceId);
    const int decimals = CurrencyRepository::decimalsOf(executor, _database.currencies(), invoice.currency);
    // Both amounts are brought to the currency's decimals before they are added. As plain doubles
    // 0.1 + 0.2 gives 0.30000000000000004; held at two decimals it gives 0.30, which settles a
    // total of 0.30.
    const double paid = (Money::held(invoice.paidAmount, decimals) + Money::held(amount, decimals)).toDouble();
    // On a total of 100, a payment of 40 gives "partial" and a further 60 gives "paid". The
    // settled test must come first, as a settled invoice also has a paid amount above zero. A
    // payment of 0 on an unpaid draft leaves it a draft.
    QString status = invoice.status;
    if (Money::isSettled(invoice.totalAmount, paid, decimals))
        status = paidStatus;
    else if (paid > 0.0)
        status = partialStatus;

    // Only the fields named here are written; the other columns keep their values.
    const InvoicesCompanion changes {.paidAmount = paid, .status = status, .updatedAt = now, .isSynced = false};
    executor.update(_invoices, changes, sql::where(QStringLiteral("id = ?"), invoiceId));
    // The paid amount and status go to the server as an update, so every installation sees the payment.
    queueRow(executor, _syncDao, syncedtables::invoices(), QStringLiteral("update"), invoiceId, changes, now);
    return readInvoice(executor, invoiceId);
}

QCoro::Task<Invoice> InvoiceRepository::updateStatus(QString invoiceId, QString status)
{
    return _database.transaction([repository = *this, invoiceId, status, now = Clock::now()](sql::Executor& executor) {
        return repository.updateStatus(executor, invoiceId, status, now);
    });
}

// Stores the text as the caller gives it and leaves the paid amount as it is. A later
// recordPayment may replace the status, since it works from the amounts.
Invoice InvoiceRepository::updateStatus(sql::Executor& executor,
                                        const QString& invoiceId,
                                        const QString& status,
                                        const QDateTime& now) const
{
    const InvoicesCompanion changes {.status = status, .updatedAt = now, .isSynced = false};
    executor.update(_invoices, changes, sql::where(QStringLiteral("id = ?"), invoiceId));
    queueRow(executor, _syncDao, syncedtables::invoices(), QStringLiteral("update"), invoiceId, changes, now);
    return readInvoice(executor, invoiceId);
}

QCoro::Task<> InvoiceRepository::linkTransaction(QString invoiceId, QString transactionId)
{
    return _database.run([repository = *this, invoiceId, transactionId, now = Clock::now()](sql::Executor& executor) {
        repository.linkTransaction(executor, invoiceId, transactionId, now);
    });
}

// The stored status does not change, yet a draft with nothing paid now shows as "unpaid", because
// shownStatus looks at this link. Nothing is queued here; the row is only marked unsynced.
void InvoiceRepository::linkTransaction(sql::Executor& executor,
                                        const QString& invoiceId,
                                        const QString& transactionId,
                                        const QDateTime& now) const
{
    const InvoicesCompanion changes {.transactionId = transactionId, .updatedAt = now, .isSynced = false};
    executor.update(_invoices, changes, sql::where(QStringLiteral("id = ?"), invoiceId));
}

QCoro::Task<> InvoiceRepository::linkDebt(QString invoiceId, QString debtId)
{
    return _database.run([repository = *this, invoiceId, debtId, now = Clock::now()](sql::Executor& executor) {
        repository.linkDebt(executor, invoiceId, debtId, now);
    });
}

// Marks the row unsynced without queueing it, as linkTransaction does, but has no effect on the
// shown status.
void InvoiceRepository::linkDebt(sql::Executor& executor,
                                 const QString& invoiceId,
                                 const QString& debtId,
                                 const QDateTime& now) const
{
    const InvoicesCompanion changes {.debtId = debtId, .updatedAt = now, .isSynced = false};
    executor.update(_invoices, changes, sql::where(QStringLiteral("id = ?"), invoiceId));
}

sql::Subscription* InvoiceRepository::watchInvoices(const QString& tenantId,
                                                    QObject* context,
                                                    std::function<void(const QList<InvoiceWithDetails>&)> onData,
                                                    std::function<void(const QString&)> onError) const
{
    // The outer join keeps invoices that have no contact, or whose contact row is absent. The
    // whole list is loaded on each read, unlike the pages of InvoiceListReader.
    auto query = sql::select(_invoices)
                     .leftOuterJoin(_contacts, QStringLiteral("contacts.id = invoices.contact_id"))
                     .where(QStringLiteral("invoices.tenant_id = ? AND invoices.deleted_at IS NULL"), tenantId)
                     .orderBy(QStringLiteral("invoices.invoice_date DESC, invoices.invoice_number DESC"));
    // The read runs again after this call has returned, so it holds its own copies of the query
    // and the tables.
    auto read = [query, invoices = _invoices, contacts = _contacts](sql::Executor& executor) {
        QList<InvoiceWithDetails> rows;
        for (const sql::JoinedRow& row : executor.getJoined(query))
            rows.append(InvoiceWithDetails {row.read(invoices), row.readOrNull(contacts)});
        return rows;
    };
    return _database.watchJob<QList<InvoiceWithDetails>>(read, context, std::move(onData), std::move(onError));
}

QCoro::Task<std::optional<InvoiceWithLines>> InvoiceRepository::getInvoiceWithLines(QString invoiceId)
{
    return _database.run([repository = *this, invoiceId](sql::Executor& executor) {
        return repository.getInvoiceWithLines(executor, invoiceId);
    });
}

// Gives none for an unknown id, while a deleted invoice is still returned. The contact stays empty
// when the invoice names none or its row is not found; neither case is an error.
std::optional<InvoiceWithLines> InvoiceRepository::getInvoiceWithLines(sql::Executor& executor,
                                                                       const QString& invoiceId) const
{
    std::optional<Invoice> invoice
        = executor.getSingleOrNull(sql::select(_invoices).where(QStringLiteral("id = ?"), invoiceId));
    if (!invoice)
        return std::nullopt;
    QList<InvoiceLine> lines = executor.get(sql::select(_lines)
                                                .where(QStringLiteral("invoice_id = ?"), invoiceId)
                                                .orderBy(QStringLiteral("line_order ASC")));
    std::optional<Contact> contact;
    if (invoice->contactId)
        contact = executor.getSingleOrNull(sql::select(_contacts).where(QStringLiteral("id = ?"), *invoice->contactId));
    // Must come before the return below, which moves the invoice and its currency away.
    const int decimals = CurrencyRepository::decimalsOf(executor, CurrenciesTable(), invoice->currency);
    return InvoiceWithLines {std::move(*invoice), std::move(lines), std::move(contact), decimals};
}

QCoro::Task<InvoiceStats> InvoiceRepository::getStats(QString tenantId)
{
    return _database.run([invoices = _invoices, tenantId](sql::Executor& executor) {
        InvoiceStats stats;
        const auto query
            = sql::select(invoices).where(QStringLiteral("tenant_id = ? AND deleted_at IS NULL"), tenantId);
        // Drafts count as well, since the status is not looked at. A sale of 100 with 40 paid and
        // another of 50 fully paid give total sales of 150 and 60 outstanding.
        for (const Invoice& invoice : executor.get(query)) {
            // Worked at the largest number of decimals, so that no currency's smaller units are
            // rounded off.
            const double outstanding
                = Money::remaining(invoice.totalAmount, invoice.paidAmount, Money::largestDecimals);
            const auto add = [](double& sum, double amount) { sum = Money::plus(sum, amount, Money::largestDecimals); };
            if (isSalesType(invoice.invoiceType)) {
                add(stats.totalSales, invoice.totalAmount);
                add(stats.salesOutstanding, outstanding);
            } else {
                add(stats.totalPurchases, invoice.totalAmount);
                add(stats.purchasesOutstanding, outstanding);
            }
        }
        return stats;
    });
}

// For callers that need the row to exist; getInvoiceWithLines is the read that allows for a
// missing one. Deleted invoices are found too.
Invoice InvoiceRepository::readInvoice(sql::Executor& executor, const QString& invoiceId) const
{
    return executor.getSingle(sql::select(_invoices).where(QStringLiteral("id = ?"), invoiceId));
}

} // namespace ledrovo
